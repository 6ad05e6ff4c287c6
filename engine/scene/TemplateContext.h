#pragma once
// What a node template is built in: the root its node references resolve against, the
// references waiting for the whole tree, and the errors met on the way.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Resolves node references once the whole tree is built.
class TemplateContext {
public:
    explicit TemplateContext(Node* root) : root_(root) {}
    Node* root() const { return root_; }
    void SetRoot(Node* root) { root_ = root; }
    void Defer(std::function<void(Node* root)> fn) { deferred_.push_back(std::move(fn)); }
    void ResolveAll();
    // Errors are collected rather than thrown: one bad field does not lose the template.
    void Error(const std::string& message);
    const std::string& source() const { return source_; }
    void SetSource(std::string s) { source_ = std::move(s); }

private:
    Node* root_;
    std::vector<std::function<void(Node*)>> deferred_;
    std::string source_;
};

}  // namespace engine
