/*
 * Turns JSON text into level records and stops at the first problem it meets. ParseLevelContent
 * owns the result and the reason text; ReadStorageData checks length, syntax and root shape, then
 * passes each list entry to ReadElement and the optional hint list to ReadHints. They share one
 * FieldReader, which writes the failure reason through a pointer to ParseLevelContent's string.
 * Records may be half filled when a step fails, so ParseLevelContent drops them before it returns.
 */
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {
namespace {

using nlohmann::json;

// Reads fields with strict types. A missing or null field keeps its default; any
// other mismatch fails with a reason that names the field.
class FieldReader {
public:
    // The string is borrowed, not owned, and must outlive the reader.
    explicit FieldReader(std::string* reason) : reason_(reason) {}

    // Returns false so that a caller can set the reason and give up in one return statement.
    bool Fail(std::string why) {
        *reason_ = std::move(why);
        return false;
    }

    // Gives the same null pointer for a missing key and an explicit null, which is why "size":null
    // reads as no size. The pointer otherwise refers into `object` and lasts only as long as the
    // parsed tree.
    static const json* Find(const json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    bool Int32(const json& object, const char* key, const std::string& where, int32_t& out) {
        const json* v = Find(object, key);
        if (!v) return true;
        // The parser stores a non-negative literal as unsigned, and is_number_integer is true for
        // that kind too, so this test has to come first. Read as int64_t, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (v->is_number_unsigned()) {
            if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                return Fail(where + key + ": integer out of range");
            }
            out = static_cast<int32_t>(v->get<uint64_t>());
            return true;
        }
        if (v->is_number_integer()) {
            const int64_t n = v->get<int64_t>();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
                return Fail(where + key + ": integer out of range");
            }
            out = static_cast<int32_t>(n);
            return true;
        }
        // Other writers may put a whole number as 2.0; a real fraction is still refused.
        if (v->is_number_float()) {
            const double d = v->get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) return Fail(where + key + ": expected an integer");
            // The range is checked before the cast, because converting an out-of-range double to
            // an integer is undefined. 3e9 is a whole number and gets this far, then fails here.
            if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
                return Fail(where + key + ": integer out of range");
            }
            out = static_cast<int32_t>(d);
            return true;
        }
        return Fail(where + key + ": expected an integer");
    }

    bool Number(const json& v, const std::string& what, float& out) {
        if (!v.is_number()) return Fail(what + ": expected a number");
        // Checked as a double, before narrowing: 1e300 does not fit a float. The limit itself is
        // accepted, so 1e6 passes and 1e7 fails. Integers are welcome, as is_number covers them.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxContentMagnitude) {
            return Fail(what + ": number out of range");
        }
        out = static_cast<float>(d);
        return true;
    }

    // An absent field is a success that leaves `out` alone, so the default set in ElementData
    // stands.
    bool Float(const json& object, const char* key, const std::string& where, float& out) {
        const json* v = Find(object, key);
        return !v || Number(*v, where + key, out);
    }

    bool Bool(const json& object, const char* key, const std::string& where, bool& out) {
        const json* v = Find(object, key);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(where + key + ": expected true or false");
        out = v->get<bool>();
        return true;
    }

    // Exactly two numbers; `present` tells whether the field was there at all.
    bool Pair(const json& object, const char* key, const std::string& where, ContentPair& out,
              bool& present) {
        const json* v = Find(object, key);
        present = v != nullptr;
        if (!v) return true;
        if (!v->is_array() || v->size() != 2) return Fail(where + key + ": expected a list of 2 numbers");
        return Number((*v)[0], where + key + "[0]", out[0]) && Number((*v)[1], where + key + "[1]", out[1]);
    }

private:
    std::string* reason_;
};

// Expects a default-constructed `e`, since absent fields are left as they are. The chain of reads
// short-circuits, so the reason names the first bad field in the order listed here, and a wrong
// type is reported before a missing pos or scale.
bool ReadElement(FieldReader& r, const json& v, size_t index, ElementData& e) {
    const std::string where = "elements[" + std::to_string(index) + "].";
    if (!v.is_object()) return r.Fail("elements[" + std::to_string(index) + "]: expected an object");
    bool hasPos = false, hasScale = false, hasSize = false;
    // Read into a local because e.size is optional: only a field that was present sets it, which
    // keeps "no size" apart from a size of [0,0].
    ContentPair size{0, 0};
    int32_t direction = 0;
    if (!r.Int32(v, "id", where, e.id) || !r.Pair(v, "pos", where, e.pos, hasPos) ||
        !r.Float(v, "rotation", where, e.rotation) || !r.Pair(v, "scale", where, e.scale, hasScale) ||
        !r.Pair(v, "size", where, size, hasSize) || !r.Float(v, "rotationSpeed", where, e.rotationSpeed) ||
        !r.Int32(v, "moveDirection", where, direction) ||
        !r.Float(v, "moveDistance", where, e.moveDistance) || !r.Float(v, "moveSpeed", where, e.moveSpeed) ||
        !r.Bool(v, "gravity", where, e.gravity)) {
        return false;
    }
    // Every element, the start player included, is placed by its position and scale.
    if (!hasPos) return r.Fail(where + "pos: missing");
    if (!hasScale) return r.Fail(where + "scale: missing");
    // A value outside Left..Down is kept as read: the generator gives it a mover that stays put.
    e.moveDirection = static_cast<Direction>(direction);
    if (hasSize) e.size = size;
    return true;
}

// A missing or null list leaves data.hints as none, while an empty list gives a present, empty
// vector. The writer keeps that difference as null and [].
bool ReadHints(FieldReader& r, const json& root, StorageData& data) {
    const json* hints = FieldReader::Find(root, "hints");
    if (!hints) return true;
    if (!hints->is_array()) return r.Fail("hints: expected a list");
    // Checked before the resize, so the text cannot make the vector grow past the limit.
    if (hints->size() > kMaxContentHintPoints) return r.Fail("hints: too many points");
    auto& points = data.hints.emplace();
    points.resize(hints->size());
    for (size_t i = 0; i < hints->size(); ++i) {
        const json& p = (*hints)[i];
        const std::string where = "hints[" + std::to_string(i) + "].";
        if (!p.is_object()) return r.Fail("hints[" + std::to_string(i) + "]: expected an object");
        if (!r.Int32(p, "x", where, points[i].x) || !r.Int32(p, "y", where, points[i].y)) return false;
    }
    return true;
}

bool ReadStorageData(std::string_view text, StorageData& data, std::string& reason) {
    FieldReader r(&reason);
    // Comes before parsing, so the work and memory spent on a text are bounded by its length.
    if (text.size() > kMaxContentTextBytes) return r.Fail("text too long");
    // With exceptions off, a syntax error gives a discarded value instead of a throw. A number too
    // big for a double, such as 1e999, ends the same way.
    const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return r.Fail("not JSON");
    if (!root.is_object()) return r.Fail("expected an object");
    const json* elements = FieldReader::Find(root, "elements");
    if (!elements) return r.Fail("elements: null");
    if (!elements->is_array()) return r.Fail("elements: expected a list");
    if (elements->size() < kMinLevelElements) return r.Fail("elements: fewer than 2 entries");
    if (elements->size() > kMaxContentElements) return r.Fail("elements: too many entries");
    data.elements.resize(elements->size());
    for (size_t i = 0; i < elements->size(); ++i) {
        if (!ReadElement(r, (*elements)[i], i, data.elements[i])) return false;
    }
    return ReadHints(r, root, data);
}

}  // namespace

// `whyNot` is written only on failure; after a success it holds whatever the caller had in it.
std::optional<StorageData> ParseLevelContent(std::string_view text, std::string* whyNot) {
    std::string reason;
    std::optional<StorageData> data;
    try {
        data.emplace();
        if (!ReadStorageData(text, *data, reason)) data.reset();
    } catch (const std::exception& e) {  // e.g. out of memory on a hostile text
        data.reset();
        reason = e.what();
    }
    if (!data) {
        if (whyNot) {
            *whyNot = std::move(reason);
        } else {
            engine::Log::Warning("Level content rejected: " + reason);
        }
    }
    return data;
}

}  // namespace vorbel
