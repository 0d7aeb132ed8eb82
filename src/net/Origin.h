#pragma once

#include <string>

namespace qm {

// Where a URL leads: its scheme, host and port, in lower case and with the default port spelt out.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    bool empty() const { return host.empty(); }
    std::string text() const { return scheme + "://" + host + ":" + port; }
    bool operator==(const Origin&) const = default;
};

// All empty for what is no URL.
Origin originOf(const std::string& url);

}  // namespace qm
