/*
 * Combines the state of several services into one answer, asking through existingInstance() so
 * that a service without an instance counts as having no work.
 */
#include "hosts/desktop/PendingWork.h"

#include "data/files/FileServer.h"
#include "data/files/FileServerInner.h"
#include "framework/PictureLoader.h"
#include "framework/TextureManager.h"
#include "hosts/desktop/overlay/PictureChooser.h"
#include "net/VDataRequest.h"

namespace qm {
namespace {

// Fits the services that report isIdle(); the two that report isLoading() are tested one by one in
// isWorkPending().
template <class Service>
bool isBusy() {
    const auto* service = Service::existingInstance();
    return service && !service->isIdle();
}

}  // namespace

bool isWorkPending() {
    const auto* textures = TextureManager::existingInstance();
    const auto* pictures = PictureLoader::existingInstance();
    return isBusy<VDataRequest>() || isBusy<FileServer>() || isBusy<FileServerInner>() ||
           (textures && textures->isLoading()) || (pictures && pictures->isLoading()) ||
           PictureChooser::isHandingOver();
}

}  // namespace qm
