/*
 * Draws the head of the settings page and lends two of its pieces, the user number and the avatar
 * frame button, to the profile editor. The constructor reads the profile once and lays out
 * portrait, names and switches from it. The login type decides what a tap on the portrait does,
 * while the switches write straight to the audio manager.
 */
#include "account/settings/ProfileStrip.h"

#include "account/settings/PersonalEditPanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"

namespace qm {
namespace {

constexpr Vec2 kPortrait{0, 115};

void openEditor() {
    openPanel<PersonalEditPanel>();
}

VSwitch* addSwitch(Node* strip, const std::string& stem, const char* caption, float x, bool on) {
    putLabel(caption, 36).at(x + 90, 62).in(strip);
    return put(VSwitch::create(VButton::create(stem + "_on.png"), VButton::create(stem + "_off.png"), on))
        .at(x, 62)
        .named(stem)
        .in(strip);
}

}  // namespace

std::string userNumber(const Json& profile) {
    const Json& number = profile["vanto_id"];
    // Text is returned as it stands; otherwise the fallback applies, so the integer 12345 becomes
    // "12345". The 64-bit read keeps numbers beyond the range of int whole.
    return number.asString(std::to_string(number.asInt64()));
}

Placement<VButtonBase> putAvatarFrameButton(OnClick onClick) {
    constexpr Size kSize{337, 337};
    const std::string url = Player::me()->getProfile()["frame"].asString();
    return putHitArea(kSize, std::move(onClick)).named("avatar").with([&](Node& button) {
        putAvatarFrame(url).centeredIn(&button);
    });
}

ProfileStrip::ProfileStrip() {
    setSize({1150, 135});
    setAnchor(anchor::kCenter);
    putNineSlice("st_top_box_s9.png", width(), height()).centeredIn(this);

    const Json& profile = Player::me()->getProfile();
    addPortrait(profile);
    addNames(profile);
    addSoundSwitches();
}

void ProfileStrip::addPortrait(const Json& profile) {
    const std::string type = Client::currentUserType();
    OnClick onPortrait;
    // A "phone" login can edit its profile through the banner or the portrait. A "qq" login gets a
    // hint instead, and for the other types the portrait's handler stays empty.
    if (type == "phone") {
        auto* banner = putButton("ava_banner.png", "ava_banner.png", "", openEditor).at(2, 35).named("edit").in(this);
        putSprite("ava_word_edit.png").at(69, 42).in(banner);
        onPortrait = openEditor;
    } else if (type == "qq") {
        onPortrait = [this] { toggleSocialHint(); };
    }
    putAvatar(profile["avatar"].asString()).at(kPortrait).z(2).in(this);
    putAvatarFrameButton(onPortrait).at(kPortrait).z(2).in(this);
}

void ProfileStrip::addNames(const Json& profile) {
    // Cut by characters rather than bytes, since a Chinese character takes three bytes in UTF-8.
    const std::string nickname = UTF8Utils::ellipsis(profile["nickname"].view(), 8);
    putLabel(format("昵　称：%s", nickname), 32).anchored(anchor::kLeft).at(85, 85).in(this);
    putLabel(format("万朵号：%s", userNumber(profile)), 32).anchored(anchor::kLeft).at(85, 38).in(this);
}

void ProfileStrip::addSoundSwitches() {
    auto* audio = AudioManager::getInstance();
    // The switch starts in the manager's present state, so it shows the setting that is in force.
    addSwitch(this, "st_music", "音效", 720, audio->isEffectOn())->statusCallback = [audio](bool on) {
        audio->setEffectStatus(on);
    };
    addSwitch(this, "st_bgm", "音乐", 940, audio->isBackgroundMusicOn())->statusCallback = [audio](bool on) {
        audio->setBackgroundMusicStatus(on);
        // Storing the status is not all: the music is also started or stopped at once.
        on ? audio->playBackgroundMusic("bgm.mp3", true) : audio->stopBackgroundMusic();
    };
}

void ProfileStrip::toggleSocialHint() {
    const auto vanish = [] { return sequence(scaleTo(0.15f, 0), removeSelf()); };
    // A second tap dismisses the hint. Its running actions are stopped first, so that the pending
    // timed exit doesn't run alongside the new one.
    if (Node* hint = child("vantoinfo")) {
        hint->stopAllActions();
        hint->runAction(vanish());
        return;
    }
    // The hint starts at scale 0 and grows for 0.3 seconds while the 4-second wait already runs.
    // It then shrinks for 0.15 seconds and removes itself, so it's gone after about 4.15 seconds.
    putSprite("st_out.png")
        .anchored(0.5f, 1.5f)
        .at(6, 165)
        .scaled(0)
        .named("vantoinfo")
        .running(parallel(ease(Ease::BackOut, scaleTo(0.3f, 1)), sequence(delay(4), vanish())))
        .in(this);
}

}  // namespace qm
