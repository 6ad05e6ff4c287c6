#pragma once
// One JSON table per language ("<asset prefix>Localization/<lang>.json", an object of
// key -> text; the prefix is the program's, engine/core/Settings.h). A missing key
// yields the key itself and a log line.
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization {
public:
    static Localization& Get();
    bool SetLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    const std::string& Text(const std::string& key) const;
    // Text with {0}, {1}, ... replaced by the arguments.
    std::string Format(const std::string& key, const std::vector<std::string>& args) const;
    void AddEntry(const std::string& key, const std::string& text) { table_[key] = text; }

private:
    std::string language_;
    std::unordered_map<std::string, std::string> table_;
    mutable std::unordered_map<std::string, std::string> missing_;
};

// Replaces {0}, {1}, ... in pattern.
std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& args);

}  // namespace engine
