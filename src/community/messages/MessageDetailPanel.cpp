/*
 * Shows one message as a bordered letter and puts below it what its actions call for: a tray of
 * attachments, a single button, or nothing. willEnter looks the message up by id, lets layoutOf
 * choose the layout and builds the box to match. A tap on the button goes through follow, a tap on
 * the tray through collect. When the message is marked read depends on the layout: Rejoin waits
 * for the button, Attachments sends "view_message" from collect, and the others are marked as soon
 * as the letter is built.
 */
#include "community/messages/MessageDetailPanel.h"

#include "community/board/BoardPanel.h"
#include "community/board/ThumbUpLogPanel.h"
#include "community/messages/AttachmentTray.h"
#include "exercise/homework/HomeworkListPanel.h"
#include "mall/MallPanel.h"
#include "services/OpenUtils.h"
#include "services/WebSceneUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kTextWidth = 1050;

// Walks the whole list without stopping at a match, so the last of several messages with the same
// id wins. With no match the result is a null Json, which willEnter tests for.
Json findMessage(int id) {
    const Json* found = &Json::null();
    for (const Json& message : Player::me()->getMessages().elements()) {
        if (message["id"] == id) found = &message;
    }
    return *found;
}

// Called both by the timer that collect sets and by willExit, so leaving the panel before the
// timer fires still lifts the lock.
void unlockMenu() {
    VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");
}

void addAirmailBorder(Node* box) {
    putSprite("msg_box_top.png").at(957, middleY() + 370).in(box);
    putSprite("msg_box_bottom.png").at(957, middleY() - 356).in(box);
    putSprite("msg_box_left.png").at(320, middleY() + 7).in(box);
    putSprite("msg_box_right.png").at(1599, middleY() + 7).in(box);
}

// Builds the text column: a shortened title, then the message's html if it has some that parses,
// or else plain text.
RefPtr<Node> makeLetter(const Json& message) {
    const auto letter = VLinearLayout::create();
    letter->addChild(nullptr, 30);
    if (message.has("title"))
        letter->addChild(putLabel(UTF8Utils::ellipsis(message["title"].view(), 24), 42).node(), 35);

    if (const std::string html = message["html"].asString(); !html.empty()) {
        if (const auto rich = VHtml::create(html, kTextWidth); !rich->hasError()) {
            letter->addChild(rich, 35);
            return letter;
        }
    }
    // A message without a body repeats its title here in full, as the heading above may have been
    // cut short.
    const Json& text = message["body"].view().empty() ? message["title"] : message["body"];
    letter->addChild(putParagraph(text.asString(), 42, kTextWidth, TextAlign::Left).node(), 60);
    return letter;
}

void addBody(Node* box, const Json& message, float height) {
    const auto letter = makeLetter(message);
    // The extra margin is given just to a letter that needs scrolling. In a height of 430, a
    // letter of 421 makes 431 and gets 50, while one of 420 makes exactly 430 and gets 0.
    const float bottomMargin = letter->height() + 10 > height ? 50 : 0;
    putScrollColumn(letter, {1400, height}, 0, bottomMargin).at(260, middleY() + 356 - height).named("body").in(box);
}

// Link takes its caption from the action's "text", and the layouts in the default branch from its
// "button". The other three have fixed captions and ignore what the action says.
std::string captionOf(MessageLayout layout, const Json& action) {
    switch (layout) {
        case MessageLayout::Link: return action["text"].asString();
        case MessageLayout::Rejoin: return "王者归来";
        case MessageLayout::Dress: return "立即去换";
        case MessageLayout::Homework: return "立即查看";
        default: return action["button"].asString();
    }
}

// A target that is none of these three opens nothing, and the letter stays as it is.
void openPage(const Json& target) {
    const Json intent{{"from", "msg"}};
    if (target == "open_mall") return openPanel<MallPanel>(intent, START_REPLACE);
    if (target == "open_clan") return openPanel<BoardPanel>(intent, START_REPLACE);
    if (target == "open_thumbup_log") return openPanel<ThumbUpLogPanel>(intent, START_REPLACE);
}

}  // namespace

void MessageDetailPanel::willLoad() {
    addDependSheet("message");
}

void MessageDetailPanel::willEnter() {
    // The mark in instanceData outlasts being covered, so a second willEnter ends here, before a
    // page view is logged or a box is built.
    if (instanceData.has("opened")) return finish();
    setInstanceData("opened", 1);
    logPageView(format("/Quillmoor/message_detail.shtml?id=%d", messageId()));
    auto* box = addDialog<SmallTitleBox>(this);
    addAirmailBorder(box);

    const Json message = findMessage(messageId());
    // An unknown id leaves the empty bordered box on the screen, with nothing marked read.
    if (message.isNull()) return;
    const MessageLayout layout = layoutOf(message);
    // The tray needs the space below the letter, so the body gets 430 in place of 670.
    addBody(box, message, layout == MessageLayout::Attachments ? 430 : 670);

    if (layout == MessageLayout::Attachments) {
        auto* tray = put(makeRef<AttachmentTray>(message)).z(5).named("tray").in(box);
        tray->collectCallback = [this, tray] { collect(tray); };
        return;
    }
    // Rejoin is left unread until its button is pressed, so looking at the letter does not use it
    // up. Attachments has already returned above.
    if (layout != MessageLayout::Rejoin) Player::me()->viewMessageLocal(messageId());
    if (layout == MessageLayout::Plain) return;
    for (const Json& action : actionsOf(message).elements()) {
        // Actions of another layout get no button. With OpenMini followed by DoHomework, layoutOf
        // answers Homework, so the first action is passed over and the second one is given the
        // button.
        if (layoutOfAction(action) == layout) addActionButton(box, layout, action);
    }
}

void MessageDetailPanel::willExit() {
    unlockMenu();
}

// There is room for one, so the last action has it.
void MessageDetailPanel::addActionButton(Node* box, MessageLayout layout, const Json& action) {
    box->removeChildByName("action");
    // The lambda keeps its own action, because the message that willEnter read it from is gone by
    // the time of a tap.
    putTextButton(captionOf(layout, action), "bm", [this, layout, action] { follow(layout, action); })
        .at(kMiddleX, middleY() - 350)
        .named("action")
        .in(box);
}

void MessageDetailPanel::follow(MessageLayout layout, const Json& action) {
    constexpr int kDressTab = 1;
    switch (layout) {
        case MessageLayout::Link: WebSceneUtils::openUrl("message", action["url"].asString()); break;
        case MessageLayout::Rejoin: rejoinClan(); break;
        case MessageLayout::Dress:
            openPanel<MallPanel>({{"from", "mail"}, {"target", kDressTab}}, START_REPLACE);
            break;
        case MessageLayout::Homework: openPanel<HomeworkListPanel>({{"from", "mail"}}, START_REPLACE); break;
        case MessageLayout::MiniProgram:
            OpenUtils::openMiniProgram(action["username"].asString(), action["path"].asString());
            break;
        case MessageLayout::Page: openPage(action["target"]); break;
        // willEnter returns before it adds a button for either of these, so there is nothing to
        // follow.
        case MessageLayout::Plain:
        case MessageLayout::Attachments: break;
    }
}

// Marks the message read before the request goes out, so it counts as read whatever the reply is.
// The board is opened from the callback.
void MessageDetailPanel::rejoinClan() {
    Player::me()->viewMessageLocal(messageId());
    actBehindOverlay(this, {{"type", "join_clan"}, {"from", "clan"}}, [](const Json&) {
        openPanel<BoardPanel>({{"target", "clan"}});
    });
}

// Locks the menu, asks the service for the attachments and lets the tray pay out on success. After
// a failure the tray can be tapped again and the service's message is shown.
void MessageDetailPanel::collect(AttachmentTray* tray) {
    // The reply brings the new balance, which the menu must not show before the attachments have landed.
    VEventDispatcher::getInstance()->dispatchEvent("menu_lock_change", "");
    const auto onReply = [this, tray](bool ok, const std::string& message, const Json&) {
        // The delay counts from the reply, not from the tap, and is set after a failure too, so
        // that the menu does not stay locked.
        root->scheduleOnce("delay_unlock_change", 5, unlockMenu);
        if (ok) return tray->payOut();
        tray->allowRetry();
        toastError(message);
    };
    // After a failed attempt its unlock timer may still be running. Without this line, a retry
    // made at 2 would have its menu unlocked at 5 by the earlier attempt. It stands before the
    // request so that it cannot cancel the timer set by the new reply.
    root->unschedule("delay_unlock_change");
    Player::me()->act({{"type", "view_message"}, {"message_id", messageId()}}, onReply, this);
}

}  // namespace qm
