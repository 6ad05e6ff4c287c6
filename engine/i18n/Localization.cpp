/*
 * Loads one language's texts and looks them up by key, filling numbered placeholders on request.
 * SetLanguage checks the whole file before it touches the table, so a failed load leaves the
 * previous language in use. Text falls back to missing_, which it may extend although it is const,
 * and Format passes its result to FormatPlaceholders.
 */
#include "engine/i18n/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace engine {

Localization& Localization::Get() {
    static Localization l;
    return l;
}

bool Localization::SetLanguage(const std::string& language) {
    auto file = Paths::FindAsset(Settings::Get().assetPrefix + "Localization/" + language + ".json");
    if (!file) {
        Log::Error("no localisation table for " + language);
        return false;
    }
    auto text = Paths::ReadFile(*file);
    // With exceptions off, malformed JSON comes back as a discarded value; an unreadable file is
    // parsed as "" and ends the same way.
    auto j = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("localisation table for " + language + " is not a JSON object");
        return false;
    }
    // This also drops texts added through AddEntry.
    table_.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) table_[it.key()] = it->get<std::string>();
    language_ = language;
    return true;
}

const std::string& Localization::Text(const std::string& key) const {
    if (auto it = table_.find(key); it != table_.end()) return it->second;
    // The map owns the returned string, so the reference does not depend on the caller's key, and
    // the warning is logged only on the first insertion.
    auto [it, inserted] = missing_.emplace(key, key);
    if (inserted) Log::Warning("no text for key " + key);
    return it->second;
}

std::string Localization::Format(const std::string& key, const std::vector<std::string>& args) const {
    return FormatPlaceholders(Text(key), args);
}

std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            // Allows one to three digits, which keeps the number small enough for stoul. With one
            // argument "A", "{0}/{1}" gives "A/{1}": an index without an argument is copied as it
            // stands.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k)
                    digits = digits && std::isdigit(static_cast<unsigned char>(pattern[k]));
                if (digits) {
                    size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
                    if (index < args.size()) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
