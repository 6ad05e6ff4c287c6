#pragma once
// Strict reading of a request body's fields. A missing or null field keeps its
// default, as the protocol's readers do; a field of another type is an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorbel::server {

class RequestFields {
public:
    // None when the body is not a JSON object; `problem` then says why.
    static std::optional<RequestFields> Parse(std::string_view body, std::string* problem = nullptr);

    // Each returns false on a type mismatch; Problem() then names the field.
    bool String(const char* key, std::string& out);
    // Integers must fit the protocol's 32-bit fields.
    bool Int(const char* key, int64_t& out);
    bool Bool(const char* key, bool& out);
    bool IntList(const char* key, std::vector<int64_t>& out);

    const std::string& Problem() const { return problem_; }

private:
    explicit RequestFields(nlohmann::json root) : root_(std::move(root)) {}
    const nlohmann::json* Find(const char* key) const;
    bool Fail(const char* key, const char* expected);
    // Empty on success, else what is wrong with the value.
    static const char* ToInt(const nlohmann::json& v, int64_t& out);

    nlohmann::json root_;
    std::string problem_;
};

}  // namespace vorbel::server
