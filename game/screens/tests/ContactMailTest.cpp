// The feedback mail's text: the four fact lines are always there, in order, each ending
// with a line break, also when a fact is unknown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/screens/ContactMail.h"

namespace vorbel {
namespace {

TEST(ContactMailTest, BodyCarriesEveryFactLine) {
    struct Case {
        DeviceFacts facts;
        const char* tail;
    } cases[] = {
        {{"1.2.0", "English", "GB", "ThinkPad"},
         "Please don't delete the important info below!\nVersion=1.2.0\nLanguage=English\nRegion=GB\n"
         "Model=ThinkPad\n"},
        {{"1.2.0", "German", "", "Linux desktop"},
         "Please don't delete the important info below!\nVersion=1.2.0\nLanguage=German\nRegion=\n"
         "Model=Linux desktop\n"},
    };
    for (const Case& c : cases) {
        std::string body = ContactBody(c.facts);
        EXPECT_EQ(body.rfind("My problem/suggestion is:" + std::string(10, '\n'), 0), 0u) << body;
        ASSERT_GE(body.size(), std::string(c.tail).size());
        EXPECT_EQ(body.substr(body.size() - std::string(c.tail).size()), c.tail);
        EXPECT_EQ(body.size(),
                  std::string("My problem/suggestion is:").size() + 10 + std::string(c.tail).size());
    }
    EXPECT_EQ(ContactSubject("Vorbel", "Feedback"), "Vorbel Feedback");
}

// Language and region come from the locale in the environment, LC_ALL first.
TEST(ContactMailTest, FactsFollowTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* language;
        const char* region;
    } cases[] = {
        {"", "de_AT.UTF-8", "German", "AT"},
        {"fr_CA@euro", "de_AT.UTF-8", "French", "CA"},
        {"", "C", "English", ""},
        {"", "", "English", ""},
    };
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LC_MESSAGES", "", 1);
        ::setenv("LANG", c.lang, 1);
        DeviceFacts f = ReadDeviceFacts("1.0");
        EXPECT_EQ(f.language, c.language) << c.lcAll << " " << c.lang;
        EXPECT_EQ(f.region, c.region) << c.lcAll << " " << c.lang;
        EXPECT_FALSE(f.model.empty());
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
}

}  // namespace
}  // namespace vorbel
