/*
 * Turns a StorageData record into compact JSON by appending to one string, with no document tree
 * in between. WriteLevelContent writes the elements, handing each to WriteElement, and then the
 * hints. Braces, commas and keys are placed by hand, so the order of the calls is the order of the
 * fields in the text. Numbers that JSON cannot hold are replaced and counted on the way, and
 * Finish reports the count and gives up the text.
 */
#include <charconv>
#include <cmath>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {
namespace {

class ContentWriter {
public:
    // Moves the text out, so a writer serves one level. However many numbers were replaced, there
    // is a single warning.
    std::string Finish() {
        if (nonFinite_ > 0) {
            engine::Log::Warning("Level content: " + std::to_string(nonFinite_) +
                                 " non-finite number(s) written as 0.0");
        }
        return std::move(out_);
    }

    void Raw(std::string_view text) { out_ += text; }

    // The key goes in unescaped, so it must hold no quote, backslash or control character; the
    // callers pass literals.
    void Key(std::string_view key) {
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }

    void Int(int64_t value) {
        // The longest int64_t takes 20 characters with its sign. to_chars adds no terminator, so
        // the length comes from result.ptr.
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }

    void Bool(bool value) { out_ += value ? "true" : "false"; }

    // Shortest fixed-notation text that reads back to the same float, plus ".0"
    // when it has no fraction; JSON has no form for NaN or infinities.
    void Float(float value) {
        if (!std::isfinite(value)) {
            ++nonFinite_;
            value = 0;
        }
        const std::string text = engine::ShortestFixedFloat(value);
        out_ += text;
        if (text.find('.') == std::string::npos) out_ += ".0";
    }

    void Pair(const ContentPair& pair) {
        out_ += '[';
        Float(pair[0]);
        out_ += ',';
        Float(pair[1]);
        out_ += ']';
    }

private:
    std::string out_;
    int nonFinite_ = 0;
};

void WriteElement(ContentWriter& w, const ElementData& e) {
    w.Raw("{");
    w.Key("id");
    w.Int(e.id);
    w.Raw(",");
    w.Key("pos");
    w.Pair(e.pos);
    w.Raw(",");
    w.Key("rotation");
    w.Float(e.rotation);
    w.Raw(",");
    w.Key("scale");
    w.Pair(e.scale);
    w.Raw(",");
    w.Key("size");
    if (e.size) {
        w.Pair(*e.size);
    } else {
        w.Raw("null");
    }
    w.Raw(",");
    w.Key("rotationSpeed");
    w.Float(e.rotationSpeed);
    w.Raw(",");
    w.Key("moveDirection");
    // Goes out as the bare number, so a value outside the four named directions is kept as it is.
    w.Int(static_cast<int32_t>(e.moveDirection));
    w.Raw(",");
    w.Key("moveDistance");
    w.Float(e.moveDistance);
    w.Raw(",");
    w.Key("moveSpeed");
    w.Float(e.moveSpeed);
    w.Raw(",");
    w.Key("gravity");
    w.Bool(e.gravity);
    w.Raw("}");
}

}  // namespace

std::string WriteLevelContent(const StorageData& data) {
    ContentWriter w;
    w.Raw("{");
    w.Key("elements");
    w.Raw("[");
    for (size_t i = 0; i < data.elements.size(); ++i) {
        if (i > 0) w.Raw(",");
        WriteElement(w, data.elements[i]);
    }
    w.Raw("],");
    w.Key("hints");
    // An empty list becomes [] and stays distinct from no list, which becomes null.
    if (data.hints) {
        w.Raw("[");
        for (size_t i = 0; i < data.hints->size(); ++i) {
            const PointConfig& p = (*data.hints)[i];
            if (i > 0) w.Raw(",");
            w.Raw("{");
            w.Key("x");
            w.Int(p.x);
            w.Raw(",");
            w.Key("y");
            w.Int(p.y);
            w.Raw("}");
        }
        w.Raw("]");
    } else {
        w.Raw("null");
    }
    w.Raw("}");
    return w.Finish();
}

}  // namespace vorbel
