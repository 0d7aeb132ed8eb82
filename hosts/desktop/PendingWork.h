#pragma once

namespace qm {

// Whether a request, a download, an unpacking or a picture's decoding is under way.
bool isWorkPending();

}  // namespace qm
