#pragma once

#include "data/files/FileServerInternal.h"
#include "engine/core/Singleton.h"

namespace qm {

// The cache of downloaded style resources, "inner/". It outlasts logouts and cache clearing.
class FileServerInner : public FileServerInternal, public Singleton<FileServerInner> {
public:
    FileServerInner();
};

}  // namespace qm
