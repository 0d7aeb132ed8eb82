/*
 * Lets the pupil type a nickname and pick a picture, then sends both in one request. What has been
 * entered lives in the instance data, because opening the chooser takes the pupil away from this
 * panel: leaving stores the typed text, and entering rebuilds the portrait and the field from what
 * was stored. Saving reads the picture from its stored path and the nickname from the live field.
 */
#include "account/settings/PersonalEditPanel.h"

#include "account/settings/PersonalImageChoosePanel.h"
#include "account/settings/ProfileStrip.h"
#include "base/Digest.h"
#include "engine/io/Files.h"
#include "framework/PictureLoader.h"
#include "services/screen/ScreenKit.h"
#include "ui/text/VTextField.h"

namespace qm {
namespace {

constexpr int kLongestNickname = 14;
constexpr Vec2 kPortrait{150, 195};
constexpr float kPickedWidth = 115;

void openChooser() {
    openPanel<PersonalImageChoosePanel>();
}

void addUserNumber(Node* frame) {
    auto* plate = putSprite("ava_vantono_banner.png").at(787, 266).in(frame);
    putSprite("ava_word_vantono.png").at(100, 53).in(plate);
    putBitmapText("ava_va_font", userNumber(Player::me()->getProfile()), -2)
        .anchored(anchor::kLeft)
        .at(160, 53)
        .in(plate);
}

}  // namespace

void PersonalEditPanel::willLoad() {
    addDependSheet("set");
}

void PersonalEditPanel::willEnter() {
    logPageView("/Quillmoor/personal_edit.shtml");
    // The chooser's answer brings the picked path as "extra". It must be stored before
    // addPortrait, which reads it through makePicture.
    if (popData.has("extra")) {
        setInstanceData("avatar", popData["extra"].asString());
    }

    auto* frame = addProfileFrame(this);
    addPortrait(frame);
    addNicknameField(frame);
    putButton("ava_save", [this] { save(); }).at(540, 25).named("save").in(frame);
    addUserNumber(frame);
}

void PersonalEditPanel::willExit() {
    // The text is saved while the field still exists; the next willEnter puts it back. The pointer
    // is then cleared, since it doesn't own the field, and addNicknameField sets a new one.
    if (nickname_) setInstanceData("nickname", nickname_->getString());
    nickname_ = nullptr;
}

void PersonalEditPanel::addPortrait(Node* frame) {
    putButton("ava_banner.png", "ava_banner.png", "", openChooser).at(150, 114).named("change").in(frame);
    putSprite("ava_word_change.png").at(151, 96).in(frame);
    put(makePicture()).at(kPortrait).in(frame);
    putAvatarFrameButton(openChooser).at(kPortrait).in(frame);
}

// The picked photo is decoded off the main thread, at the size it is shown at, into a place of its own; the host may
// hand over every picture under the same name, which the loader tells apart.
RefPtr<Node> PersonalEditPanel::makePicture() {
    const std::string path = instanceData["avatar"].asString();
    // Until a picture has been picked the path names no file, and the account's present avatar is
    // shown.
    if (!files::isFile(path)) return putAvatar(Player::me()->getProfile()["avatar"].asString()).node();
    auto place = Node::create();
    const Size shown = PictureLoader::pixelsShown(*place, {kPickedWidth, kPickedWidth});
    PictureLoader::getInstance()->load(
        path, shown,
        [place](RefPtr<Node> picked) {
            // A null node means that the picture could not be loaded, so the place gets the
            // account's avatar instead of staying empty.
            if (!picked) {
                putAvatar(Player::me()->getProfile()["avatar"].asString()).in(place.get());
                return;
            }
            // Brings the node to a width of 115 whatever its own width: one of 230 is scaled by
            // 0.5.
            picked->setScale(kPickedWidth / picked->width());
            putClipped(picked, "g_avatar_clip.png").named("picked").in(place.get());
        },
        this);
    return place;
}

void PersonalEditPanel::addNicknameField(Node* frame) {
    putLabel("我的昵称", 48).at(372, 235).in(frame);
    auto* area = putSprite("input_bg.png").at(600, 150).named("edit_area").in(frame);

    // The present nickname is only the placeholder. An untouched field therefore yields an empty
    // string, which save() takes as no new nickname.
    const auto field = VTextField::create(Player::me()->getProfile()["nickname"].asString(), kRegularFont, 48);
    nickname_ = put(field).anchored(anchor::kLeft).at(33, 44).named("nickname_editor").in(area);
    field->setTextColor({153, 96, 28, 255});
    field->setPlaceHolderColor({209, 147, 74, 255});
    field->setMaxLength(kLongestNickname);
    field->setString(instanceData["nickname"].asString());
    field->attachWithIME();
    onTap(
        area, [this] { nickname_->attachWithIME(); }, true);
}

void PersonalEditPanel::save() {
    // With no picture picked the read gives nothing, and the encoded text is empty too.
    const std::string picture = base64(files::read(instanceData["avatar"].asString()).value_or(""));
    const std::string nickname = nickname_->getString();
    // One change is enough: a new picture with an empty nickname is still sent. With neither there
    // is nothing to send, and the panel stays open.
    if (nickname.empty() && picture.empty()) return;
    actBehindOverlay(this, {{"type", "set_profile"}, {"nickname", nickname}, {"avatar", picture}},
                     [this](const Json&) { finish(); }, {.overlay = put(blockingSpinner()).at(0, 350).node()});
}

}  // namespace qm
