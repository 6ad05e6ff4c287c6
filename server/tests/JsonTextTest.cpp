/*
 * Feeds byte strings to AppendJsonString, has nlohmann::json parse the result and compares what
 * comes back, so the writer is judged by an independent reader rather than by its exact output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/JsonText.h"

namespace vorbel::server {
namespace {

TEST(JsonText, StringsReadBackAsWrittenAndBadUtf8BecomesReplacement) {
    struct Case {
        const char* name;
        std::string text;
        std::string readBack;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Each rejected byte gets a replacement of its own: the cut-off \xE2\x82 gives two, the
    // surrogate's three bytes give three.
    const Case cases[] = {
        {"plain", "level 7", "level 7"},
        {"level content", R"({"elements":[{"id":0}],"hints":null})",
         R"({"elements":[{"id":0}],"hints":null})"},
        {"escapes", "a\"b\\c\n\r\t\b\f", "a\"b\\c\n\r\t\b\f"},
        {"control bytes", std::string("x\x01\x1F\0y", 5), std::string("x\x01\x1F\0y", 5)},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x88", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x88"},
        {"lone continuation", "a\x80z", "a" + fffd + "z"},
        {"overlong", "\xC0\xAF", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut at end", "ok\xE2\x82", "ok" + fffd + fffd},
    };
    for (const Case& c : cases) {
        std::string out = "[";
        AppendJsonString(out, c.text);
        out += "]";
        // With false, bad JSON yields a discarded value instead of an exception, so the failing
        // case can be named.
        const auto parsed = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << c.name << ": " << out;
        EXPECT_EQ(parsed[0].get<std::string>(), c.readBack) << c.name;
    }
}

}  // namespace
}  // namespace vorbel::server
