#pragma once

#include "data/files/FileServerInternal.h"
#include "engine/core/Singleton.h"

namespace qm {

// The download cache, "download/": pictures, media and content packs. A logout empties it.
class FileServer : public FileServerInternal, public Singleton<FileServer> {
public:
    FileServer();
};

}  // namespace qm
