/*
 * Sets the members of an intent on a screen or panel and has the director start it; toasts go
 * straight to the same director.
 */
#include "ui/screen/Opening.h"

namespace qm {
namespace {

void addToIntent(VSceneBase* screen, const Json& intent) {
    // A null screen skips only this step; the callers still go on to the director with it.
    if (!screen) return;
    screen->intent.SetMembers(intent);
}

}  // namespace

void openScene(RefPtr<VScene> scene, const Json& intent, int flags) {
    // Comes first, since the move below gives the reference away.
    addToIntent(scene, intent);
    VDirector::getInstance()->startScene(std::move(scene), flags);
}

void openPanel(RefPtr<VPanel> panel, const Json& intent, int flags) {
    addToIntent(panel, intent);
    VDirector::getInstance()->startPanel(std::move(panel), flags);
}

void openTaggedPanel(VSceneBase* opener, const std::string& tag, RefPtr<VPanel> panel, const Json& intent) {
    opener->setInstanceData("open_tag", tag);
    openPanel(std::move(panel), intent);
}

std::string openTag(const VSceneBase* opener) {
    return opener->instanceData["open_tag"].asString();
}

void toastSuccess(const std::string& text) {
    VDirector::getInstance()->toast(text, kToastSuccess);
}

void toastError(const std::string& text) {
    VDirector::getInstance()->toast(text, kToastError);
}

}  // namespace qm
