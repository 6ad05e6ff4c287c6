/*
 * Loads one JSON catalogue into a list of entries, checking each row in turn and stopping at the
 * first bad one. Strictness varies by field: id, image and both colours are required, while a
 * missing name or type is accepted as empty or 0. On failure out may already hold the earlier
 * rows, so use it only after a true result.
 */
#include "SkinTable.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace artgen {

bool loadSkinTable(const std::string& path, std::vector<SkinEntry>& out, std::string& error) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns exceptions off; a syntax error yields a discarded value instead,
    // which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = path + ": not a JSON array";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& row = doc[i];
        std::string where = path + ": entry " + std::to_string(i + 1);
        if (!row.is_object()) {
            error = where + " is not an object";
            return false;
        }
        // A missing key and a value that is not a string both come back empty, so later checks
        // treat them alike.
        auto text_of = [&](const char* key) {
            auto it = row.find(key);
            return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        SkinEntry e;
        auto id = row.find("id");
        e.id = id != row.end() && id->is_number_integer() ? id->get<int>() : 0;
        auto type = row.find("type");
        e.type = type != row.end() && type->is_number_integer() ? type->get<int>() : 0;
        e.image = text_of("image");
        e.name = text_of("name");
        auto color = parseSkinColor(text_of("color"));
        auto tail = parseSkinColor(text_of("tailColor"));
        // A missing or non-integer id was set to 0 above and fails here too, since the first row
        // already needs 1.
        if (e.id != int(i) + 1) {
            error = where + ": id must be " + std::to_string(i + 1);
            return false;
        }
        if (e.image.empty()) {
            error = where + ": missing image";
            return false;
        }
        if (!color || !tail) {
            error = where + ": color and tailColor must be \"r#g#b\"";
            return false;
        }
        e.color = *color;
        e.tail = *tail;
        out.push_back(std::move(e));
    }
    if (out.empty()) {
        error = path + ": no entries";
        return false;
    }
    return true;
}

}  // namespace artgen
