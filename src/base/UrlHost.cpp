/*
 * Reads the host of a web address strictly and judges from it whether a transfer is protected.
 * Text that fails a check yields an empty host. The security check builds on that result, so an
 * address that cannot be read counts as insecure.
 */
#include "base/UrlHost.h"

#include <algorithm>

#include "base/Text.h"

namespace qm {
namespace {

bool consistsOf(std::string_view text, std::string_view characters) {
    return text.find_first_not_of(characters) == std::string_view::npos;
}

}  // namespace

std::string hostOfUrl(std::string_view url) {
    const std::string text = lowered(url);
    if (!text.starts_with("http://") && !text.starts_with("https://")) return {};

    std::string_view authority = std::string_view(text).substr(text.find("//") + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const auto colon = authority.rfind(':');
    // Only digits after the last colon make a port: "example.com:8080" becomes "example.com",
    // while "[::1]" stays whole because "1]" is not a number.
    if (colon != std::string_view::npos && consistsOf(authority.substr(colon + 1), "0123456789")) {
        authority = authority.substr(0, colon);
    }
    // An '@' is in neither character set, so an address with a user name ends up empty.
    const bool isName = consistsOf(authority, "abcdefghijklmnopqrstuvwxyz0123456789.-_");
    const bool isIpv6 =
        authority.starts_with('[') && authority.ends_with(']') && consistsOf(authority, "[]:0123456789abcdef");
    return isName || isIpv6 ? std::string(authority) : std::string();
}

bool isSecureUrl(std::string_view url) {
    const std::string host = hostOfUrl(url);
    const bool isLoopback = host == "localhost" || host == "127.0.0.1" || host == "[::1]";
    return isLoopback || (!host.empty() && lowered(url).starts_with("https://"));
}

}  // namespace qm
