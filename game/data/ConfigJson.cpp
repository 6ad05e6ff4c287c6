/*
 * Turns the text of the configuration tables into records and writes one level back as JSON. Each
 * array reader gives ReadList a function that names the members of its record; ReadList walks the
 * array and wraps each object in a Members, which copies the values that are present and well
 * typed. The server endpoints form a single object and take their own path through ReadEndpoint,
 * using the same Members.
 */
#include "game/data/ConfigJson.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/JsonRead.h"

namespace vorbel {

namespace {

using nlohmann::json;

// Reads the members of one record; missing or null members keep their value.
class Members {
public:
    // Keeps a reference to the JSON object, so the parsed document must outlive this reader. The
    // where text is the prefix of its warnings.
    Members(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    template <class T, class Read>
    void Get(const char* key, T& out, Read read) {
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return;
        // The reader works on a copy, so one that fails halfway leaves the record's field
        // untouched.
        T value = out;
        if (read(*it, value))
            out = std::move(value);
        else
            engine::Log::Warning(where_ + "." + key + " has the wrong type; using its default");
    }
    void Int(const char* key, int32_t& out) { Get(key, out, json_read::Int32); }
    void Bool(const char* key, bool& out) { Get(key, out, json_read::Bool); }
    void Float(const char* key, float& out) { Get(key, out, json_read::Float); }
    void String(const char* key, std::string& out) { Get(key, out, json_read::String); }
    template <class E>
    void Enum(const char* key, E& out) {
        // The tables hold enums as integers. The number is cast without being matched against the
        // enumerators.
        Get(key, out, [](const json& v, E& e) {
            int32_t n = 0;
            if (!json_read::Int32(v, n)) return false;
            e = static_cast<E>(n);
            return true;
        });
    }
    // All or nothing: [1, "x"] is rejected as a whole and the field keeps its value. An empty
    // array is accepted and gives a present but empty list, which differs from an unset one.
    void Floats(const char* key, std::optional<std::vector<float>>& out) {
        Get(key, out, [](const json& v, std::optional<std::vector<float>>& list) {
            if (!v.is_array()) return false;
            std::vector<float> values;
            for (const json& e : v) {
                float f = 0;
                if (!json_read::Float(e, f)) return false;
                values.push_back(f);
            }
            list = std::move(values);
            return true;
        });
    }

private:
    const json& object_;
    std::string where_;
};

// Parses a table that must be a JSON array of objects and reads each object.
template <class T>
std::vector<T> ReadList(std::string_view text, const std::string& table,
                        const std::function<void(Members&, T&)>& read) {
    std::vector<T> out;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested below.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_array()) {
        engine::Log::Error("ConfigMan: " + table + " is not a JSON array; the table is empty");
        return out;
    }
    for (size_t i = 0; i < root.size(); ++i) {
        // The index is zero-based and counts skipped entries too, so it points at the place in the
        // file.
        const std::string where = table + "[" + std::to_string(i) + "]";
        if (!root[i].is_object()) {
            engine::Log::Error("ConfigMan: " + where + " is not an object; skipped");
            // Later records move up: if entry 1 of three is skipped, entry 2 lands at index 1.
            // This matters to ConfigMan, which finds levels and skins by position.
            continue;
        }
        T record{};
        Members m(root[i], where);
        read(m, record);
        out.push_back(std::move(record));
    }
    return out;
}

// One bad point rejects the whole list: with [{"x":3},{"y":"a"}] the result is false and out is
// unchanged. A missing or null coordinate is no error and keeps the default of PointConfig.
bool ReadPoints(const json& v, std::vector<PointConfig>& out) {
    if (!v.is_array()) return false;
    std::vector<PointConfig> points;
    for (const json& e : v) {
        if (!e.is_object()) return false;
        PointConfig p;
        auto x = e.find("x"), y = e.find("y");
        // The end test has to come first, because a missing member has no iterator to read from.
        if (x != e.end() && !x->is_null() && !json_read::Int32(*x, p.x)) return false;
        if (y != e.end() && !y->is_null() && !json_read::Int32(*y, p.y)) return false;
        points.push_back(p);
    }
    out = std::move(points);
    return true;
}

// An endpoint that is missing or null is skipped without a log entry, while one of another type is
// logged. In both cases out keeps the values it had.
void ReadEndpoint(const json& root, const char* key, const std::string& table, ServerHttpConfig& out) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return;
    if (!it->is_object()) {
        engine::Log::Error("ConfigMan: " + table + "." + key + " is not an object");
        return;
    }
    Members m(*it, table + "." + key);
    m.String("url", out.url);
    m.String("port", out.port);
    m.String("secret", out.secret);
}

}  // namespace

std::vector<LevelConfig> ReadLevelConfigs(std::string_view text, const std::string& table) {
    return ReadList<LevelConfig>(text, table, [](Members& m, LevelConfig& c) {
        m.Int("id", c.id);
        // ReadPoints serves as the reader here, so a bad list is reported with the same warning as
        // a bad plain member.
        m.Get("hintLines", c.hintLines, ReadPoints);
    });
}

std::vector<SkinConfig> ReadSkinConfigs(std::string_view text, const std::string& table) {
    return ReadList<SkinConfig>(text, table, [](Members& m, SkinConfig& c) {
        m.Int("id", c.id);
        m.String("image", c.image);
        m.Enum("type", c.type);
        m.String("name", c.name);
        m.String("enName", c.enName);
        m.Enum("itemType", c.itemType);
        m.String("tailColor", c.tailColor);
        m.String("color", c.color);
    });
}

std::vector<DailyBonusConfig> ReadDailyBonusConfigs(std::string_view text, const std::string& table) {
    return ReadList<DailyBonusConfig>(text, table, [](Members& m, DailyBonusConfig& c) {
        m.Int("id", c.id);
        m.Enum("type", c.type);
        m.Int("count", c.count);
        m.Int("extra", c.extra);
        m.String("image", c.image);
    });
}

std::vector<ElementConfig> ReadElementConfigs(std::string_view text, const std::string& table) {
    return ReadList<ElementConfig>(text, table, [](Members& m, ElementConfig& c) {
        m.Int("id", c.id);
        m.String("image", c.image);
        m.String("prefab", c.prefab);
        m.Bool("color", c.color);
        m.Floats("listScale", c.listScale);
        m.Floats("startScale", c.startScale);
        m.Enum("type", c.type);
        m.Bool("sliced", c.sliced);
        m.Bool("copyAlign", c.copyAlign);
        m.Float("maxScale", c.maxScale);
    });
}

// The endpoints are independent: one that is malformed does not keep the others from being read.
ServerConfig ReadServerConfig(std::string_view text, const std::string& table) {
    ServerConfig out;
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("ConfigMan: " + table + " is not a JSON object; no level-server endpoints");
        return out;
    }
    ReadEndpoint(root, "debug", table, out.debug);
    ReadEndpoint(root, "release", table, out.release);
    ReadEndpoint(root, "local", table, out.local);
    ReadEndpoint(root, "localprod", table, out.localprod);
    return out;
}

std::string WriteLevelConfig(const LevelConfig& level) {
    // ordered_json keeps insertion order. The plain json type sorts its keys, which would put
    // hintLines before id.
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Each inner pair starts with a string, so the library builds an object with x and y, not an
    // array of arrays.
    for (const PointConfig& p : level.hintLines) points.push_back({{"x", p.x}, {"y", p.y}});
    nlohmann::ordered_json o;
    o["id"] = level.id;
    o["hintLines"] = std::move(points);
    return o.dump();
}

}  // namespace vorbel
