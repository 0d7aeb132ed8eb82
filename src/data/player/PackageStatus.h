#pragma once

namespace qm {

// The "status" of a chapter's offline pack, as stored in its record.
enum PackageStatus : int {
    PACKAGE_NONE = 1,
    PACKAGE_REQUESTING = 2,  // The service is being asked for the file list.
    PACKAGE_DOWNLOADING = 3,
    PACKAGE_PAUSED = 4,  // Also what a restart makes of the two above.
    PACKAGE_FINISHED = 5,
    PACKAGE_FAILED = 6,  // Also a finished pack that has lost a file.
};

}  // namespace qm
