#pragma once

#include <string_view>

#include "base/RequestParamData.h"

namespace qm {

// The keyed checksum that signed requests, learning records and their batches carry.
int codeSign(std::string_view text);

// Appends `time`, "signcs", "noncestring" and "signstring", each covering all that stands before
// it. `time` is "t" (the user's data stamp) for Player's actions and "timestamp" for the rest; see
// Client::signWithTimestamp.
void appendSignature(RequestParams& params, RequestParamData time);

}  // namespace qm
