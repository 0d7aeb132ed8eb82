/*
 * Runs a table of URLs through the host reader and the secure check; a URL with no host that can
 * be told for certain gives an empty one and is not secure.
 */
#include <gtest/gtest.h>

#include "base/UrlHost.h"

namespace qm {
namespace {

TEST(UrlHost, ReadsOnlyUrlsThatEveryoneReadsAlike) {
    struct Case {
        const char* url;
        const char* host;
        bool secure;
    };
    // Loopback addresses count as secure even over http, but a name that merely begins with
    // localhost does not. An @ or a backslash gives no host.
    const Case cases[] = {
        {"HTTPS://Files.Example:8443/a?b#c", "files.example", true},
        {"http://files.example?next=https://x/", "files.example", false},
        {"http://127.0.0.1:8080/a", "127.0.0.1", true},
        {"http://[::1]/a", "[::1]", true},
        {"http://localhost.evil.example/", "localhost.evil.example", false},
        {"http://127.0.0.1:80@evil.example/", "", false},
        {"https://evil.example\\.good.example/", "", false},
        {"https:///path", "", false},
        {"file:///etc/passwd", "", false},
        {"", "", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(hostOfUrl(each.url), each.host) << each.url;
        EXPECT_EQ(isSecureUrl(each.url), each.secure) << each.url;
    }
}

}  // namespace
}  // namespace qm
