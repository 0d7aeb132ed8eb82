/*
 * Both directories are compiled in as macros, fixed for each build.
 */
#include "hosts/desktop/BuildPaths.h"

namespace qm::buildPaths {

std::string source() {
    return QM_SOURCE_DIR;
}

std::string binary() {
    return QM_BINARY_DIR;
}

}  // namespace qm::buildPaths
