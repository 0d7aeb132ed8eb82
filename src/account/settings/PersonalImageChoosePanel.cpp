/*
 * Offers the camera and the album as sources for a new avatar and also supplies the frame shared
 * with the profile editor. A source button only starts the host's picker; the panel closes later,
 * when the "choose_avatar" event brings the result.
 */
#include "account/settings/PersonalImageChoosePanel.h"

#include "platform/QuillUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

void addSource(Node* frame, PictureSource source, const std::string& stem, const char* caption, float x) {
    putButton(stem + ".png", "", "", [source] { QuillUtils::chooseAvatar(source); }).at(x, 190).named(stem).in(frame);
    putLabel(caption, 36).at(x, 80).in(frame);
}

}  // namespace

Node* addProfileFrame(VPanel* panel) {
    panel->setBackground(kDimmed);
    auto* frame =
        putNineSlice("title_new_box_s9.png", 1060, 320).at(kMiddleX, middleY() + 325).named("box").in(panel->root);
    putCloseButton(panel).at(1025, 302).z(1).in(frame);
    return frame;
}

void PersonalImageChoosePanel::willLoad() {
    addDependSheet("set");
}

void PersonalImageChoosePanel::willEnter() {
    logPageView("/Quillmoor/avatar.shtml");
    const auto onChosen = [this](const Json& choice) {
        // Code 0 passes the whole choice on, so that the opener finds the path under "extra".
        // Another code closes the panel without data.
        choice["code"].asInt() != 0 ? finish() : finishWithData(choice);
    };
    VEventDispatcher::getInstance()->addEventListener("choose_avatar", onChosen, this);

    auto* frame = addProfileFrame(this);
    addSource(frame, PictureSource::Camera, "ava_camera", "拍照上传", 290);
    addSource(frame, PictureSource::Album, "ava_picture", "从手机相册上传", 720);
}

}  // namespace qm
