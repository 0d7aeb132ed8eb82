/*
 * Lays out the frame, the heading and the mobile data prompt around a VideoPanel, and works out
 * how far a viewer has skipped ahead. The frame and the heading take their heights from
 * videoMiddleY, so they shift together with the picture. askBeforeStreaming hangs a hook on the
 * panel that can refuse a start and show the prompt instead; the prompt's continue button then
 * removes the hook and starts the panel.
 */
#include "exercise/video/VideoScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/ClipRect.h"
#include "exercise/video/VideoPanel.h"
#include "platform/PlatformUtils.h"
#include "question/Parser.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The colour of the frame's pieces, for a screen taller than they reach.
constexpr Color kWall{255, 226, 170, 255};

}  // namespace

// At 60,000 ms after 45 seconds, (60,000 - 45,000) * 100 / 60,000 gives 25. The 64-bit values keep
// the products from overflowing on long stays, and a position of 0 never reaches the division.
int skippedPercent(int positionMs, int secondsSpent) {
    const std::int64_t position = positionMs;
    const std::int64_t spent = std::int64_t{secondsSpent} * 1000;
    return position > 0 && spent < position ? static_cast<int>((position - spent) * 100 / position) : 0;
}

float videoMiddleY() {
    return middleY() - 10;
}

VButton* addVideoFrame(VSceneBase* screen) {
    Node* root = screen->root;
    const float y = videoMiddleY();
    putVeil(kWall).z(-2).in(root);
    putVeil(kBlack).sized(1736, 980).at(92, y - 490).z(-1).in(root);
    putSprite("v_bg_top.png").at(958, y + 610).in(root);
    putSprite("v_bg_bottom.png").at(958, y - 594).in(root);
    putSprite("v_bg_right.png").at(1860, y + 13).in(root);
    putSprite("v_bg_left.png").at(55, y + 13).in(root);
    return putCloseButton(screen).at(1838, y + 494).in(root);
}

void setVideoHeading(VideoPanel* panel, const std::string& name, const Json& brief) {
    // The same shortened title goes on the title strip and on the board.
    const std::string title = UTF8Utils::ellipsis(name, 24);
    panel->titleLabel->setString(title);

    Node* board = panel->child("board");
    putLabel(title, 64).anchored(anchor::kLeft).at(175, videoMiddleY() + 360).in(board);
    if (brief.isNull()) return;
    const auto parser = object::Parser::create(kBoldFont, "Symbola.ttf", 48, kWhite, 1480);
    const RefPtr<Node> summary = parser->parse(brief);
    if (!summary) return;

    // A long summary ends above the big play button in the middle, or else above the bottom bar: it shrinks to
    // half its size at most, and what still finds no room is cut at the bottom.
    constexpr float kGap = 30;
    constexpr float kSmallest = 0.5f;
    const float top = videoMiddleY() + 280;
    const Node* play = panel->child("play");
    const float floor = play ? play->worldBounds().y + play->worldBounds().height : videoMiddleY() - 335;
    // Without a play button the room is 280 + 335 - 30 = 585. A summary 900 high shrinks to 0.65
    // and fits; one 1500 high would need 0.39, stops at 0.5 and is cut.
    const float room = std::max(top - floor - kGap, 0.f);
    const float scale = summary->height() > room ? std::max(room / summary->height(), kSmallest) : 1;
    // The cut falls between lines.
    const RefPtr<Node> oneLine = parser->parse(Json("字"));
    const float line = oneLine && oneLine->height() > 0 ? oneLine->height() * scale : 1;
    const float height = summary->height() * scale;
    const Size shown{summary->width() * scale, height > room ? std::floor(room / line) * line : height};
    auto* clip = put(ClipRect::create(shown)).anchored(0, 1).at(200, top).named("brief").in(board);
    // Hung from the clip's top edge, so that what overflows is lost at the bottom.
    put(summary).anchored(0, 1).at(0, shown.height).scaled(scale).in(clip);
}

void addStreamingPrompt(Node* parent, const std::string& message, std::function<void()> onContinue) {
    auto* box = addPopupBox(parent, "network_prompt");
    putSprite("g_title_info.png").at(kMiddleX, middleY() + 360).z(5).in(box);
    constexpr const char* kText =
        "<div color=\"#FFF\" fontSize=\"48\" fontName=\"Arial\" lineHeight=\"90\" "
        "textAlign=\"center\"><p>%s\n\n</p></div>";
    putRichText(markup(kText, message), 1000).anchored(anchor::kCenter).at(screenCenter()).z(1).in(box);

    const auto close = box->closeCallback;
    const float buttonY = middleY() - 360;
    // Offline there is nothing to continue with, so onContinue is dropped and the only button
    // closes the box.
    if (PlatformUtils::isOffline()) {
        putTextButton("知道了", "bm", close).at(kMiddleX, buttonY).named("ok").z(5).in(box);
        return;
    }
    const auto proceed = [close, onContinue = std::move(onContinue)] {
        close();
        onContinue();
    };
    putTextButton("停止播放", "gm", close).at(710, buttonY).named("stop").z(5).in(box);
    putTextButton("继续播放", "bm", proceed).at(1190, buttonY).named("continue").z(5).in(box);
}

void askBeforeStreaming(VideoPanel* panel, Node* promptParent) {
    // The panel holds this hook, so the hook keeps a plain pointer: a counted one would make the
    // panel keep itself alive.
    panel->beforeStart = [panel, promptParent](bool alreadyStarted) {
        if (alreadyStarted) panel->beforeStart = nullptr;
        if (alreadyStarted || PlatformUtils::isOnWifi()) return true;
        // The prompt may outlast the panel's screen, so its callback holds a share of the panel
        // and starts it only if it is still on stage.
        addStreamingPrompt(promptParent, kMobileDataWarning, [kept = RefPtr<VideoPanel>(panel)] {
            // Removed before the start, so that the viewer's consent is not asked for twice.
            kept->beforeStart = nullptr;
            if (kept->isOnStage()) kept->start();
        });
        return false;
    };
}

}  // namespace qm
