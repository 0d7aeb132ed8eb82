/*
 * Roots a download cache at "inner/" in the writable path, and sets that root up again after
 * removeAllData has given the folder away.
 */
#include "data/files/FileServerInner.h"

#include "engine/io/FileUtils.h"

namespace qm {

FileServerInner::FileServerInner() {
    chooseRoot();
}

void FileServerInner::removeAllData() {
    FileServerInternal::removeAllData();
    chooseRoot();
}

void FileServerInner::chooseRoot() {
    setRootDirector(FileUtils::getInstance()->writablePath() + "inner/", "internal");
}

}  // namespace qm
