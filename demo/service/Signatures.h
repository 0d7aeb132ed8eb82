#pragma once

#include <string>
#include <string_view>

#include "base/Json.h"
#include "demo/service/Request.h"

// The service's side of the signatures. It shares no code with the app's, so that a fault in
// either shows.
namespace qm::demo {

std::string md5Hex(std::string_view bytes);
int checksum(std::string_view text, std::string_view key);

// The parameters end in a time, "signcs", "noncestring" and "signstring", and both sums are right.
bool isSigned(const Request& request, std::string_view key);
// The learning record's "cs" is right for that user.
bool isSigned(const Json& record, int userId, std::string_view key);

}  // namespace qm::demo
