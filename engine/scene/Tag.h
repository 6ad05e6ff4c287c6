#pragma once
// Tags are interned: nodes store a small id, and hot paths compare ids, not text.
#include <string>
#include <string_view>

namespace engine {

using TagId = int;  // 0 is "Untagged"

namespace Tags {
TagId Intern(std::string_view name);
const std::string& Name(TagId id);
}  // namespace Tags

}  // namespace engine
