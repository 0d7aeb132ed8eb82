#pragma once

#include "data/files/FileServerInternal.h"
#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"

namespace qm {

// The download cache, "download/": pictures, media and content packs. A logout empties it.
class FileServer : public FileServerInternal, public Singleton<FileServer> {
public:
    FileServer();

    void removeAllData() override;

private:
    void chooseRoot();

    OwnerRelease::Membership ownerRelease_{OwnerRelease::Stage::Files,
                                           [this](const void* owner) { removeCallback(owner); }};
};

}  // namespace qm
