#pragma once

namespace qm {

// Whether a request, a download, an unpacking, a picture's decoding or a picked one's framing is under way.
bool isWorkPending();

}  // namespace qm
