/*
 * Decides which received thumb-ups are new, draws the thumb-up mark and sends thumb-ups for the
 * board and the log. What counts as new depends on the time that the log panel stores when it
 * shows its list. Sending blocks the screen with a spinner, runs the caller's follow-up on success
 * and then thanks the pupil in a small dialog.
 */
#include "community/board/ThumbUps.h"

#include <algorithm>

#include "framework/VCustomPanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/dialogs/TinyTitleBox.h"

namespace qm {
namespace {

void openSentNotice() {
    const auto notice = VCustomPanel::create();
    // The callback is stored in the notice itself, so it takes a plain pointer: a counted one
    // would keep the notice alive forever.
    notice->willEnterCallback = [panel = notice.get()] {
        auto* box = addDialog<TinyTitleBox>(panel, "提示");
        box->hideCloseButton();
        putLabel("你的赞已送出！", 42).at(kMiddleX, middleY() + 60).in(box);
        putLabel("送出的赞越多，你收到的赞也会越多哟！", 42).at(kMiddleX, middleY() - 20).in(box);
        putTextButton("我知道啦", "bm", [panel] { panel->finish(); }).at(kMiddleX, middleY() - 222).in(box);
    };
    openPanel(notice);
}

}  // namespace

std::int64_t thumbUpsSeenUntil() {
    constexpr int kSecondsPerDay = 86400;
    const int lastView = Player::me()->getProcess("thumbup_last_view");
    // Before the first view, only the last day's thumb-ups count as new.
    return lastView == 0 ? Client::serverTime() - kSecondsPerDay : lastView;
}

bool hasThumbUpToReturn() {
    const auto isNew = [seenUntil = thumbUpsSeenUntil()](const Json& log) {
        // The comparison is strict, so the newest log already seen is not new again.
        return log["replyed"].asInt() < 1 && log["news_timestamp"].asInt64() > seenUntil;
    };
    return std::ranges::any_of(Player::me()->getData("thumbup_logs").elements(), isNew);
}

Placement<Node> putThumbUp(bool given, std::function<void()> give) {
    if (given) return put<Node>(putSprite("cp_thumbuped.png").named("thumbuped").node());
    return put<Node>(putButton("cp_thumbup.png", "", "", std::move(give)).sized(150, 100).named("thumbup").node());
}

void sendThumbUp(VSceneBase* screen, RequestParams params, std::function<void()> onSent) {
    const auto onSuccess = [onSent = std::move(onSent)](const Json&) {
        // The follow-up comes first, so the data is up to date before the notice opens.
        if (onSent) onSent();
        openSentNotice();
    };
    actBehindOverlay(screen, std::move(params), onSuccess, {.overlay = blockingSpinner()});
}

}  // namespace qm
