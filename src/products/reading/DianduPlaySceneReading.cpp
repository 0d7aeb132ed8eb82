// What is read after what. The host's player never calls back, so each mode polls it for the end of the clip.

#include "data/files/FileServer.h"
#include "platform/VAudioTrack.h"
#include "products/reading/DianduPlayScene.h"
#include "products/reading/DianduTrack.h"
#include "products/reading/TranslationBox.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"
#include "ui/effects/SizeTo.h"

namespace qm {

namespace {

// Two timers on root share the work: this key polls the player for the end of a clip, the other
// holds the rest before a repeat. stopPolling() cancels both, so a new one has to be scheduled
// after that call.
constexpr const char* kPollKey = "wait_complete";
constexpr const char* kRepeatKey = "repeat_wait";
constexpr float kPollInterval = 0.05f;
constexpr float kRestBeforeRepeat = 1.5f;
constexpr float kGlideSeconds = 0.3f;

VAudioTrack* clips() {
    return VAudioTrack::getInstance();
}

}  // namespace

void DianduPlayScene::setDianduMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // The old mode's timers go first. The way to Single, or to a page without clips, does not pass
    // through trackClick(), so a leftover poll would carry on reading in the old mode.
    stopPolling();
    clips()->stop();
    if (playPause_) playPause_->setVisible(mode != Mode::Single);

    const int leftPage = Book::leftPageOf(pager_->getCurrentPage());
    switch (mode) {
        case Mode::Single: setText("page_mode_label", "点读"); return playComplete();
        case Mode::Continuous: setText("page_mode_label", "连读"); return readFromPage(leftPage);
        case Mode::RepeatPage:
            setText("page_mode_label", "复读");
            // Takes up the clip last read, which playComplete() leaves in currentTrack_, and
            // starts from the left page only when there is none.
            return currentTrack_ >= 0 ? trackClick(currentTrack_) : readFromPage(leftPage);
    }
}

void DianduPlayScene::setRepeatClip(bool repeat) {
    // In the other modes the waiting repeat is that of the page, which this setting is not about.
    if (repeatClip_ && !repeat && mode_ == Mode::Single) {
        // Completed here means that the clip is over and its repeat is waiting, so the frame and
        // translation are hidden now. A clip still playing is left to pollSingle(), which then
        // finds the repeat turned off.
        if (clips()->getCurrentState() == AudioTrackState::Completed) playComplete();
        root->unschedule(kRepeatKey);
    }
    repeatClip_ = repeat;
}

// Starts a clip together with the poll that fits the mode. That poll also serves the clips that
// follow, because playTrack() leaves the timers alone.
void DianduPlayScene::trackClick(int id) {
    stopPolling();
    if (mode_ == Mode::Single) {
        playTrack(id, 0);
        return root->schedule(kPollKey, kPollInterval, [this] { pollSingle(); });
    }
    const Book::Area* area = book_.area(id);
    if (!area) return;
    if (playPause_) playPause_->setStatus(true, true);
    if (mode_ == Mode::Continuous) {
        playTrack(id, kBeforeAnother);
        return root->schedule(kPollKey, kPollInterval, [this] { pollContinuous(); });
    }
    // Ids are compared to tell whether a clip is the page's last, so they have to rise within a
    // page. With ids 12 to 14, a tap on 13 sends kBeforeAnother and a tap on 14 sends 0.
    const auto& areas = book_.pages()[area->page].areas;
    firstRepeated_ = areas.front().id;
    lastRepeated_ = areas.back().id;
    playTrack(id, id < lastRepeated_ ? kBeforeAnother : 0);
    root->schedule(kPollKey, kPollInterval, [this] { pollRepeatedPage(); });
}

void DianduPlayScene::readFromPage(int page) {
    if (const int first = book_.getFirstTrack(page); first != Book::kNoTrack) trackClick(first);
}

void DianduPlayScene::playTrack(int id, int flags) {
    const Book::Area* area = book_.area(id);
    currentTrack_ = area ? id : Book::kNoTrack;
    if (!area) return;

    if (const std::string path = FileServer::getInstance()->getFileByName(area->audio); !path.empty()) {
        const double end = flags & kBeforeAnother ? book_.endWithinRun(*area) : area->end;
        clips()->playTrack(path, id, area->start, end, flags);
    }
    if (showTranslation_) translation_->showText(area->translation);
    select(*area);
}

// Turns to the area's screen and lets the frame glide onto it.
void DianduPlayScene::select(const Book::Area& area) {
    const int screen = Book::screenOf(area.page);
    const bool turned = pager_->scrollTo(screen);
    Node* screenNode = pager_->getPageNode(screen);
    const Node* track = screenNode ? screenNode->childByTag(DianduTrack::tagOf(area.id)) : nullptr;
    if (!track || !selection_) return;

    selection_->setVisible(true);
    // On another screen the frame starts without size at the top left corner and grows from there,
    // as its old position belongs to the old screen.
    if (selection_->parent() != screenNode) put(selection_).sized(0, 0).at(0, screenNode->height()).in(screenNode);
    selection_->stopAllActions();
    selection_->runAction(
        sequence(delay(turned ? kGlideSeconds : 0),
                 parallel(moveTo(kGlideSeconds, track->position()), SizeTo::create(kGlideSeconds, track->size()))));
}

void DianduPlayScene::pollSingle() {
    if (clips()->getCurrentState() != AudioTrackState::Completed || !clips()->isTrackEnd(currentTrack_)) return;
    stopPolling();
    if (!repeatClip_) return playComplete();
    root->scheduleOnce(kRepeatKey, kRestBeforeRepeat, [this] { trackClick(currentTrack_); });
}

void DianduPlayScene::pollContinuous() {
    if (!clips()->isTrackEnd(currentTrack_)) return;
    if (const auto* next = book_.areaAfter(currentTrack_)) return playTrack(next->id, kAfterAnother | kBeforeAnother);
    stopPolling();
    if (playPause_) playPause_->setStatus(false, true);
}

void DianduPlayScene::pollRepeatedPage() {
    if (!clips()->isTrackEnd(currentTrack_)) return;
    if (currentTrack_ < lastRepeated_) {
        const Book::Area* next = book_.areaAfter(currentTrack_);
        // With ids 12 to 14 read from the start, 13 gets both flags and 14 only kAfterAnother,
        // since the rest follows it.
        if (next) playTrack(next->id, next->id < lastRepeated_ ? kAfterAnother | kBeforeAnother : kAfterAnother);
        return;
    }
    stopPolling();
    clips()->pause();
    // After 1.5 seconds this checks every 0.05 seconds whether the play switch is on, so a paused
    // page waits here. trackClick() then ends the timer through stopPolling().
    root->schedule(kRepeatKey, Timing{.interval = kPollInterval, .delay = kRestBeforeRepeat}, [this] {
        if (!playPause_ || playPause_->getStatus()) trackClick(firstRepeated_);
    });
}

void DianduPlayScene::stopPolling() {
    root->unschedule(kPollKey);
    root->unschedule(kRepeatKey);
}

void DianduPlayScene::playComplete() {
    if (selection_) selection_->setVisible(false);
    translation_->setVisible(false);
}

}  // namespace qm
