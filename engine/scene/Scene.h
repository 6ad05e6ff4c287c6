#pragma once
// Scenes by name. A scene owns its root nodes; loading another scene destroys them,
// except the nodes kept across loads (they live in the persistent scene).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    Node* AddRoot(std::unique_ptr<Node> node);
    bool loaded() const { return loaded_; }
    // First node with that name, searched depth first through the roots (inactive included).
    Node* FindNode(std::string_view name) const;

private:
    friend class Node;
    friend class SceneManager;
    std::unique_ptr<Node> TakeRoot(Node* node);
    void DestroyAll();

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    bool loaded_ = true;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load. The scene is built when the load completes;
// with allowSceneActivation false it stops at 0.9 and waits.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // A scene is built by a registered builder, or else from the node template
    // "Scenes/<name>" when one exists.
    void Register(const std::string& name, SceneBuilder builder);
    bool Has(const std::string& name) const;
    // Every scene that can be loaded (registered builders and scene templates), sorted.
    std::vector<std::string> Names() const;

    // Replaces the active scene at the end of the current frame.
    void LoadScene(const std::string& name);
    // The scene LoadScene will open at the end of this frame; "" when none.
    const std::string& pendingScene() const { return pending_; }
    // Replaces the active scene now (start-up, tools, tests).
    bool LoadSceneNow(const std::string& name);
    // Loads over the next frames, reporting progress.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

    Scene* active() const { return active_.get(); }
    Scene& persistent() { return *persistent_; }
    // Keeps a root node alive across scene loads.
    void DontDestroyOnLoad(Node* node);
    // First node with that name in the active or the persistent scene.
    Node* FindNode(std::string_view name) const;

    // Called after a scene has been built and activated.
    std::function<void(const std::string&)> onSceneLoaded;
    std::function<void(const std::string&)> onSceneUnloading;

    // Engine hooks.
    void ProcessPending();
    void Clear();

private:
    bool Build(const std::string& name);

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    std::shared_ptr<SceneLoad> pendingAsync_;
};

}  // namespace engine
