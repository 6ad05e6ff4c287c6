// The level service's address: the table's entry unless --server or $VORBEL_SERVER_URL
// names another.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "game/online/ServerAddress.h"

namespace vorbel {
namespace {

// Each row pairs an address with the parts it must split into. The port stays out of url and is
// filled in from the scheme when the address names none: 80 for http, 443 for https. One trailing
// slash is dropped, but a path with a query, a user part, another scheme, no scheme, an empty
// host, an empty port or a port beyond 65535 refuses the whole address.
TEST(ServerAddressTest, OnlyPlainHttpAddressesAreTaken) {
    struct Case {
        const char* address;
        const char* url;  // null: refused
        const char* port;
    } cases[] = {
        {"http://127.0.0.1:8642", "http://127.0.0.1", "8642"},
        {"http://127.0.0.1:8642/", "http://127.0.0.1", "8642"},
        {"https://levels.example.org", "https://levels.example.org", "443"},
        {"http://localhost", "http://localhost", "80"},
        {"ftp://127.0.0.1:21", nullptr, nullptr},
        {"127.0.0.1:8642", nullptr, nullptr},
        {"http://127.0.0.1:8642/level?x=1", nullptr, nullptr},
        {"http://user@127.0.0.1:8642", nullptr, nullptr},
        {"http://127.0.0.1:99999", nullptr, nullptr},
        {"http://127.0.0.1:", nullptr, nullptr},
        {"http://", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto parsed = ParseServerUrl(c.address);
        // ASSERT_EQ leaves the test at a mismatch, so parsed is not dereferenced below when a row
        // expected a url and got none.
        ASSERT_EQ(parsed.has_value(), c.url != nullptr);
        if (!parsed) continue;
        EXPECT_EQ(parsed->url, c.url);
        EXPECT_EQ(parsed->port, c.port);
    }
}

TEST(ServerAddressTest, TheFlagBeatsTheEnvironmentWhichBeatsTheTable) {
    const ServerHttpConfig table{"http://10.0.0.1", "8642", "app-secret"};
    ::unsetenv("VORBEL_SERVER_URL");
    // An empty override counts as no flag, which lets the environment be consulted again. Both
    // sources outlive a single call, so each step sets or clears them explicitly.
    SetServerUrlOverride("");
    EXPECT_EQ(ServiceEndpoint(table).Address(), "http://10.0.0.1:8642");

    ::setenv("VORBEL_SERVER_URL", "http://127.0.0.1:9001", 1);
    EXPECT_EQ(ServiceEndpoint(table).Address(), "http://127.0.0.1:9001");
    // The application secret is the table's: only the address is replaced.
    EXPECT_EQ(ServiceEndpoint(table).secret, "app-secret");

    SetServerUrlOverride("http://127.0.0.1:9002");
    EXPECT_EQ(ServiceEndpoint(table).Address(), "http://127.0.0.1:9002");

    // An address that does not parse leaves the table's.
    SetServerUrlOverride("");
    ::setenv("VORBEL_SERVER_URL", "not an address", 1);
    EXPECT_EQ(ServiceEndpoint(table).Address(), "http://10.0.0.1:8642");
    ::unsetenv("VORBEL_SERVER_URL");
}

}  // namespace
}  // namespace vorbel
