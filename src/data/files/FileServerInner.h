#pragma once

#include "data/files/FileServerInternal.h"
#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"

namespace qm {

// The cache of downloaded style resources, "inner/". It outlasts logouts and cache clearing.
class FileServerInner : public FileServerInternal, public Singleton<FileServerInner> {
public:
    FileServerInner();

    void removeAllData() override;

private:
    void chooseRoot();

    OwnerRelease::Membership ownerRelease_{OwnerRelease::Stage::InnerFiles,
                                           [this](const void* owner) { removeCallback(owner); }};
};

}  // namespace qm
