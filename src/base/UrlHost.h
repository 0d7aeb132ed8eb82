#pragma once

#include <string>
#include <string_view>

namespace qm {

// The host of an http or https URL, in lower case and without the port. Empty for any other text,
// and for a URL that browsers and libraries might read differently, such as one with a user name.
std::string hostOfUrl(std::string_view url);

// Whether nobody on the network can tamper with the transfer: https, or http within this device.
bool isSecureUrl(std::string_view url);

}  // namespace qm
