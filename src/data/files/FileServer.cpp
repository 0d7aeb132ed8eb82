#include "data/files/FileServer.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "platform/PlatformUtils.h"

namespace qm {

FileServer::FileServer() {
    chooseRoot();
}

void FileServer::removeAllData() {
    FileServerInternal::removeAllData();
    chooseRoot();
}

// A cache that is already in the internal storage stays there until it is emptied.
void FileServer::chooseRoot() {
    const std::string internal = FileUtils::getInstance()->writablePath() + "download/";
    if (files::isDirectory(internal)) {
        setRootDirector(internal, "internal");
    } else {
        setRootDirector(PlatformUtils::getExternalFilesDir() + "download/", "external");
    }
}

}  // namespace qm
