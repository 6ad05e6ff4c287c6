/*
 * Maps tag text to small ids and back through one mutex-guarded table, where an id is the index of
 * its text in names and ids holds the reverse.
 */
#include "engine/scene/Tag.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::Tags {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, TagId> ids{{"Untagged", 0}};
    std::vector<std::string> names{"Untagged"};
};

Table& GetTable() {
    static Table t;
    return t;
}

}  // namespace

TagId Intern(std::string_view name) {
    if (name.empty()) return 0;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The size before the append is the new index: with only "Untagged" stored, the first new tag
    // gets 1.
    TagId id = static_cast<TagId>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Name(TagId id) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    // Ids outside the table read as "Untagged".
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return t.names[0];
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine::Tags
