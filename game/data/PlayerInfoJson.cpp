/*
 * Turns a player profile into one line of JSON text and back. Writing walks the members by hand
 * through a small text builder, which places commas and quotes itself. Reading parses the text
 * into a tree and runs a table of named readers over it, each filling one member. The two sides
 * meet only in the member names, so a member needs both a write call and a table entry under the
 * same name, or it is lost over a save and load. Names the table does not know are ignored and so
 * vanish at the next write.
 */
#include "game/data/PlayerInfoJson.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/JsonRead.h"

namespace vorbel {

namespace {

using nlohmann::json;

// Appends compact JSON text directly: members go out in the order written, and long
// maps cost no per-key lookups.
class TextWriter {
public:
    // Complete only once the outermost bracket is closed; pairing Begin with End is up to the
    // caller.
    std::string text;

    // Setting fresh_ after the colon lets the value follow without a comma. Begin('{'),
    // Key("level"), Value(3), Key("rated") gives {"level":3,"rated": so far.
    void Key(std::string_view name) {
        Separator();
        AppendString(name);
        text += ':';
        fresh_ = true;
    }
    // An int32_t converts equally well to int64_t and to bool, so callers cast it first; without
    // the cast the call would be ambiguous and not compile.
    void Value(int64_t v) {
        Separator();
        text += std::to_string(v);
    }
    void Value(bool v) {
        Separator();
        text += v ? "true" : "false";
    }
    // Pass a std::string here, not a literal: a char pointer converts to bool by a built-in
    // conversion, so the bool overload would win and write true.
    void Value(const std::string& v) {
        Separator();
        AppendString(v);
    }
    void Value(const std::optional<std::string>& v) {
        if (v) {
            // This call does its own Separator. A shared one ahead of the branch would run twice
            // and put a comma between the key and its value.
            Value(*v);
        } else {
            Separator();
            text += "null";
        }
    }
    void Begin(char bracket) {
        Separator();
        text += bracket;
        fresh_ = true;
    }
    // No Separator here, so an empty container closes as {} or []. Clearing fresh_ makes the next
    // sibling start with a comma.
    void End(char bracket) {
        text += bracket;
        fresh_ = false;
    }

    template <class V>
    void IdMap(const std::map<int32_t, V>& m) {
        Begin('{');
        // std::map hands the ids out in ascending order, so equal maps always give the same text.
        for (const auto& [id, v] : m) {
            Key(std::to_string(id));
            Write(v);
        }
        End('}');
    }
    template <class V>
    void ItemMap(const std::map<ItemType, V>& m) {
        Begin('{');
        for (const auto& [type, v] : m) {
            std::string_view name = ItemTypeName(type);
            // A type without a name could not be turned back into a key when read, so its entry is
            // left out.
            if (name.empty()) continue;
            Key(name);
            Write(v);
        }
        End('}');
    }

private:
    void Write(bool v) { Value(v); }
    void Write(int32_t v) { Value(static_cast<int64_t>(v)); }
    void Write(int64_t v) { Value(v); }
    // Lets the two map writers nest: ItemMap over allSkinMap lands here for each type, and IdMap
    // then writes the inner flags, as in {"1":true,"2":true}.
    template <class V>
    void Write(const std::map<int32_t, V>& m) {
        IdMap(m);
    }

    // Called before every key, value and opening bracket. A comma is due unless the last thing
    // written was an opening bracket or a key's colon, which is what fresh_ records.
    void Separator() {
        if (!fresh_ && !text.empty()) text += ',';
        fresh_ = false;
    }
    // Plain ASCII is copied; anything else goes through the JSON library, which
    // escapes it and replaces bytes that are not UTF-8 (a name from outside).
    void AppendString(std::string_view s) {
        bool plain = true;
        for (char c : s) {
            // Where char is signed, bytes from 0x80 up are negative and already fall under the
            // first test; the cast catches them where char is unsigned, and 0x7F on both.
            if (c < 0x20 || c == '"' || c == '\\' || static_cast<unsigned char>(c) >= 0x7F) {
                plain = false;
                break;
            }
        }
        if (plain) {
            text += '"';
            text += s;
            text += '"';
            return;
        }
        // The replace handler matters: by default dump throws on a byte that is not valid UTF-8,
        // and one bad name would then stop the whole profile from being written. Valid non-ASCII
        // text stays as it is, since the third argument is false.
        text += json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
    }

    bool fresh_ = true;
};

void Problem(const std::string& what) {
    engine::Log::Warning("PlayerInfo: " + what + "; skipped");
}

// Reads an object member by member; a null or missing object reads as empty.
template <class Key, class Value>
void ReadMap(const json& v, const std::string& member, std::map<Key, Value>& out,
             const std::function<std::optional<Key>(const std::string&)>& key,
             const std::function<bool(const json&, Value&)>& value) {
    // Cleared before the type is checked, so null and a value of the wrong type both leave an
    // empty map, never the previous content.
    out.clear();
    if (v.is_null()) return;
    if (!v.is_object()) {
        Problem("\"" + member + "\" is not an object");
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::optional<Key> k = key(it.key());
        // A new value for each entry, so nothing from a refused entry can carry over into the next
        // one.
        Value val{};
        if (!k) {
            Problem("\"" + member + "\" has the unknown key \"" + it.key() + "\"");
        } else if (!value(it.value(), val)) {
            Problem("\"" + member + "\" entry \"" + it.key() + "\" has a bad value");
        } else {
            // Two spellings of one id, such as "01" and "1", meet in the same slot. The later one
            // in the library's sorted key order wins, here "1".
            out[*k] = std::move(val);
        }
    }
}

std::optional<int32_t> IdKeyOf(const std::string& s) {
    return json_read::IdKey(s);
}
std::optional<ItemType> ItemKeyOf(const std::string& s) {
    return ItemTypeFromName(s);
}
std::optional<ABTestType> ABKeyOf(const std::string& s) {
    return ABTestTypeFromName(s);
}

// Reads the inner map of an entry for ReadMap. A bad inner entry costs only itself, while a value
// that is not an object, null included, returns false and makes ReadMap skip the whole outer
// entry.
template <class V>
bool ReadIdMapValue(const json& v, std::map<int32_t, V>& out, bool (*read)(const json&, V&)) {
    if (!v.is_object()) return false;
    out.clear();
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::optional<int32_t> k = json_read::IdKey(it.key());
        V val{};
        if (k && read(it.value(), val))
            out[*k] = val;
        else
            Problem("an inner map entry \"" + it.key() + "\" has a bad key or value");
    }
    return true;
}

bool ReadBoolIdMap(const json& v, std::map<int32_t, bool>& out) {
    return ReadIdMapValue(v, out, json_read::Bool);
}
bool ReadInt64IdMap(const json& v, std::map<int32_t, int64_t>& out) {
    return ReadIdMapValue(v, out, json_read::Int64);
}

using MemberReader = std::function<bool(const json&, PlayerInfo&)>;

// Builds the table that ReadPlayerInfo walks. A reader returning false must leave its member in a
// usable state, because loading goes on with whatever is there.
std::vector<std::pair<const char*, MemberReader>> MakeReaders() {
    using namespace json_read;
    std::vector<std::pair<const char*, MemberReader>> r;
    // The factories turn a pointer to member into a reader. The inner lambda copies f, because it
    // outlives the factory call that made it.
    auto int32 = [](int32_t PlayerInfo::*f) {
        return [f](const json& v, PlayerInfo& p) { return Int32(v, p.*f); };
    };
    auto int64 = [](int64_t PlayerInfo::*f) {
        return [f](const json& v, PlayerInfo& p) { return Int64(v, p.*f); };
    };
    auto boolean = [](bool PlayerInfo::*f) {
        return [f](const json& v, PlayerInfo& p) { return Bool(v, p.*f); };
    };
    auto optString = [](std::optional<std::string> PlayerInfo::*f) {
        return [f](const json& v, PlayerInfo& p) { return OptionalString(v, p.*f); };
    };
    // Maps read entry by entry; they never reject the whole member.
    auto boolIdMap = [](std::map<int32_t, bool> PlayerInfo::*f, const char* name) {
        // Only the pointer in name is copied, and the table is kept for the whole run, so pass
        // string literals.
        return [f, name](const json& v, PlayerInfo& p) {
            // The template arguments are spelled out because they cannot be deduced from plain
            // functions passed where a std::function is expected.
            ReadMap<int32_t, bool>(v, name, p.*f, IdKeyOf, json_read::Bool);
            return true;
        };
    };
    auto itemBoolMaps = [](std::map<ItemType, std::map<int32_t, bool>> PlayerInfo::*f, const char* name) {
        return [f, name](const json& v, PlayerInfo& p) {
            ReadMap<ItemType, std::map<int32_t, bool>>(v, name, p.*f, ItemKeyOf, ReadBoolIdMap);
            return true;
        };
    };
    auto itemInt32Map = [](std::map<ItemType, int32_t> PlayerInfo::*f, const char* name) {
        return [f, name](const json& v, PlayerInfo& p) {
            ReadMap<ItemType, int32_t>(v, name, p.*f, ItemKeyOf, json_read::Int32);
            return true;
        };
    };

    r.emplace_back("level", [](const json& v, PlayerInfo& p) {
        // Read into a local first: a level of 0 is a valid Int32, and reading it straight into
        // p.level would store it before the range test. Refused, it leaves the construction value
        // 1.
        int32_t level = 0;
        // Level ids start at 1; anything lower would index before the first level.
        if (!Int32(v, level) || level < 1) return false;
        p.level = level;
        return true;
    });
    r.emplace_back("diamonds", int32(&PlayerInfo::diamonds));
    r.emplace_back("interstitialAdCount", int32(&PlayerInfo::interstitialAdCount));
    r.emplace_back("rewardedAdCount", int32(&PlayerInfo::rewardedAdCount));
    r.emplace_back("createDt", int64(&PlayerInfo::createDt));
    r.emplace_back("currentKeyCount", int32(&PlayerInfo::currentKeyCount));
    r.emplace_back("keyCollectedMap", boolIdMap(&PlayerInfo::keyCollectedMap, "keyCollectedMap"));
    r.emplace_back("itemMap", itemInt32Map(&PlayerInfo::itemMap, "itemMap"));
    r.emplace_back("randomSkinCount", int32(&PlayerInfo::randomSkinCount));
    r.emplace_back("randomSkin2Count", int32(&PlayerInfo::randomSkin2Count));
    r.emplace_back("skinGuided", boolean(&PlayerInfo::skinGuided));
    r.emplace_back("lastWheelTime", int32(&PlayerInfo::lastWheelTime));
    r.emplace_back("allSkinMap", itemBoolMaps(&PlayerInfo::allSkinMap, "allSkinMap"));
    r.emplace_back("skinTimeMap", [](const json& v, PlayerInfo& p) {
        ReadMap<ItemType, std::map<int32_t, int64_t>>(v, "skinTimeMap", p.skinTimeMap, ItemKeyOf,
                                                      ReadInt64IdMap);
        return true;
    });
    r.emplace_back("currentSkinMap", itemInt32Map(&PlayerInfo::currentSkinMap, "currentSkinMap"));
    r.emplace_back("levelCountMap", [](const json& v, PlayerInfo& p) {
        ReadMap<int32_t, int32_t>(v, "levelCountMap", p.levelCountMap, IdKeyOf, json_read::Int32);
        return true;
    });
    r.emplace_back("clickedSkin", boolean(&PlayerInfo::clickedSkin));
    r.emplace_back("clickedEggSkin", boolean(&PlayerInfo::clickedEggSkin));
    r.emplace_back("abTestGroup", [](const json& v, PlayerInfo& p) {
        ReadMap<ABTestType, std::string>(v, "abTestGroup", p.abTestGroup, ABKeyOf, json_read::String);
        return true;
    });
    r.emplace_back("rated", boolean(&PlayerInfo::rated));
    r.emplace_back("playerName", optString(&PlayerInfo::playerName));
    r.emplace_back("playerEmail", optString(&PlayerInfo::playerEmail));
    r.emplace_back("playerId", int32(&PlayerInfo::playerId));
    r.emplace_back("token", optString(&PlayerInfo::token));
    r.emplace_back("fbId", optString(&PlayerInfo::fbId));
    r.emplace_back("likedMap", boolIdMap(&PlayerInfo::likedMap, "likedMap"));
    r.emplace_back("playedChallengeList", [](const json& v, PlayerInfo& p) {
        // Null gives an empty list and counts as success. Any other value that is not an array
        // also leaves the list empty, but is reported by the caller.
        p.playedChallengeList.clear();
        if (v.is_null()) return true;
        if (!v.is_array()) return false;
        for (const json& e : v) {
            int32_t id = 0;
            // Entries are judged one by one and keep their order: [3,"x",5] loads as 3, 5.
            // Repeated ids are kept as stored.
            if (Int32(e, id))
                p.playedChallengeList.push_back(id);
            else
                Problem("\"playedChallengeList\" has an entry that is not a 32-bit id");
        }
        return true;
    });
    r.emplace_back("clamedBindFBReward", boolean(&PlayerInfo::clamedBindFBReward));
    r.emplace_back("darkMode", boolean(&PlayerInfo::darkMode));
    r.emplace_back("itemUseDict", itemBoolMaps(&PlayerInfo::itemUseDict, "itemUseDict"));
    r.emplace_back("clickedBalloonSkin", boolean(&PlayerInfo::clickedBalloonSkin));
    r.emplace_back("lastClaimDailyBonusId", int32(&PlayerInfo::lastClaimDailyBonusId));
    r.emplace_back("lastClaimDailyBonusTime", int64(&PlayerInfo::lastClaimDailyBonusTime));
    // A text without this member leaves the map empty, which means nothing is owed; this matches
    // the writer, which omits an empty map.
    r.emplace_back("owedMap", itemInt32Map(&PlayerInfo::owedMap, "owedMap"));
    return r;
}

}  // namespace

std::string WritePlayerInfo(const PlayerInfo& p, bool withToken) {
    TextWriter w;
    // A starting capacity to spare early regrowth, not a limit.
    w.text.reserve(1024);
    // The decayed type picks out the int32_t members for the cast that Value needs; bool, int64_t
    // and optional strings go to their own overloads.
    auto member = [&w](std::string_view name, const auto& value) {
        w.Key(name);
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>)
            w.Value(static_cast<int64_t>(value));
        else
            w.Value(value);
    };
    w.Begin('{');
    member("level", p.level);
    member("diamonds", p.diamonds);
    member("interstitialAdCount", p.interstitialAdCount);
    member("rewardedAdCount", p.rewardedAdCount);
    member("createDt", p.createDt);
    member("currentKeyCount", p.currentKeyCount);
    w.Key("keyCollectedMap");
    w.IdMap(p.keyCollectedMap);
    w.Key("itemMap");
    w.ItemMap(p.itemMap);
    member("randomSkinCount", p.randomSkinCount);
    member("randomSkin2Count", p.randomSkin2Count);
    member("skinGuided", p.skinGuided);
    member("lastWheelTime", p.lastWheelTime);
    w.Key("allSkinMap");
    w.ItemMap(p.allSkinMap);
    w.Key("skinTimeMap");
    w.ItemMap(p.skinTimeMap);
    w.Key("currentSkinMap");
    w.ItemMap(p.currentSkinMap);
    w.Key("levelCountMap");
    w.IdMap(p.levelCountMap);
    member("clickedSkin", p.clickedSkin);
    member("clickedEggSkin", p.clickedEggSkin);
    w.Key("abTestGroup");
    w.Begin('{');
    // Written by hand because these keys come from ABTestTypeName, while ItemMap asks
    // ItemTypeName.
    for (const auto& [type, group] : p.abTestGroup) {
        w.Key(ABTestTypeName(type));
        w.Value(group);
    }
    w.End('}');
    member("rated", p.rated);
    member("playerName", p.playerName);
    member("playerEmail", p.playerEmail);
    member("playerId", p.playerId);
    // `token` belongs here in member order; it lives in the credential store instead,
    // unless that store could not take it yet.
    if (withToken && p.token) member("token", p.token);
    member("fbId", p.fbId);
    w.Key("likedMap");
    w.IdMap(p.likedMap);
    w.Key("playedChallengeList");
    w.Begin('[');
    for (int32_t id : p.playedChallengeList) w.Value(static_cast<int64_t>(id));
    w.End(']');
    member("clamedBindFBReward", p.clamedBindFBReward);
    member("darkMode", p.darkMode);
    w.Key("itemUseDict");
    w.ItemMap(p.itemUseDict);
    member("clickedBalloonSkin", p.clickedBalloonSkin);
    member("lastClaimDailyBonusId", p.lastClaimDailyBonusId);
    member("lastClaimDailyBonusTime", p.lastClaimDailyBonusTime);
    // Written only while something is owed, so a profile with nothing owed keeps its text.
    if (!p.owedMap.empty()) {
        w.Key("owedMap");
        w.ItemMap(p.owedMap);
    }
    w.End('}');
    // text is a member of a local object, which a plain return would copy, so it is moved out
    // explicitly.
    return std::move(w.text);
}

// Returns the profile as stored, without repairs; FixPlayer is a separate step for the caller.
std::optional<PlayerInfo> ReadPlayerInfo(std::string_view text, std::string* whyNot) {
    bool cut = false;
    json root = json_read::ParseBounded(text, kMaxProfileDepth, &cut);
    // Depth 8 leaves room to spare: the deepest members, such as allSkinMap, reach depth 2 with
    // their inner maps. The flag is looked at before the result, so this may be logged for text
    // that then proves not to be JSON.
    if (cut) Problem("values nested deeper than " + std::to_string(kMaxProfileDepth) + " are left out");
    if (root.is_discarded() || !root.is_object()) {
        if (whyNot) *whyNot = root.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    // Built at the first call and then shared, as the table does not depend on the profile being
    // read.
    static const auto readers = MakeReaders();
    // Members absent from the text keep these construction values, which differ from a new
    // profile's: without "diamonds" the result has 100, while CreateDefault gives 0.
    PlayerInfo p;
    for (const auto& [name, read] : readers) {
        auto it = root.find(name);
        if (it == root.end()) continue;
        // One bad member does not stop the loop: {"level":"7","diamonds":40} gives level 1 and 40
        // diamonds.
        if (!read(*it, p)) Problem(std::string("\"") + name + "\" has the wrong type or is out of range");
    }
    return p;
}

}  // namespace vorbel
