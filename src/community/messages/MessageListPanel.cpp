/*
 * Lists the player's messages, leaving out the realtime ones, as rows in a scrolling column, or
 * shows a picture when there are none to list. A tap on a row stores the scroll position in
 * instanceData and opens the message by its id. When the panel is entered again, the list is
 * rebuilt from the current messages, so read marks are up to date, and scrolled back to that
 * position.
 */
#include "community/messages/MessageListPanel.h"

#include <algorithm>

#include "community/messages/MessageDetailPanel.h"
#include "community/messages/MessageRules.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Size kListSize{1660, 690};
constexpr float kRowPitch = 135;

// Builds a row with its texts but leaves its position to the caller. Whether the message is unread
// decides both the background and the colour of all three texts.
Placement<VButton> putRow(const Json& message, OnClick onClick) {
    const bool unread = isUnread(message);
    const char* face = unread ? "msg_unread_bg.png" : "msg_readed_bg.png";
    const Color color = unread ? Color{103, 118, 0} : Color{136, 136, 136};
    const auto row = putButton(face, face, "", std::move(onClick)).node();
    const auto addText = [&](const std::string& text, float size, Vec2 position) {
        putBoldLabel(text, size, color).anchored(anchor::kLeft).at(position).in(row);
    };
    addText("主题：" + UTF8Utils::ellipsis(message["title"].view(), 25), 48, {260, 90});
    addText("发件人：" + message["sender"].asString(), 32, {260, 36});
    // Ten characters hold a date such as 2024-05-01 and drop a time of day behind it.
    addText("日期：" + std::string(UTF8Utils::prefix(message["create_time"].view(), 10)), 32, {880, 36});
    return put(row).named(format("message_%d", message["id"].asInt()));
}

}  // namespace

void MessageListPanel::willLoad() {
    logPageView("/Quillmoor/message_list.shtml");
    addDependSheet("message");
}

void MessageListPanel::willEnter() {
    auto* box = addDialog<TitleBox>(this);
    putSprite("msg_title.png").at(kMiddleX, middleY() + 450).z(5).in(box);
    putSprite("msg_remind.png").at(1520, middleY() - 390).in(box);
    setInnerContent();
}

void MessageListPanel::setInnerContent() {
    auto* box = root->child("box");
    const auto messages = Player::me()->getMessages().elements();
    // This is also true of an empty list, so having no messages at all shows the same picture.
    if (std::ranges::all_of(messages, isRealtime)) {
        putSprite("msg_empty_tip.png").at(screenCenter()).named("empty").in(box);
        return;
    }

    const auto rows = Node::create({kListSize.width, kRowPitch * messages.size()});
    // Rows are laid from the top edge down: three listed messages give tops of 405, 270 and 135. A
    // realtime message is skipped before `top` moves, so it leaves no gap between its neighbours.
    float top = rows->height();
    for (const Json& message : messages) {
        if (isRealtime(message)) continue;
        // The row keeps the id and not the message, so it does not depend on the list staying
        // unchanged.
        const auto open = [this, id = message["id"].asInt()] { openMessage(id); };
        putRow(message, open).anchored(anchor::kTop).at(kListSize.width / 2, top).in(rows);
        top -= kRowPitch;
    }
    auto* list = putScrollColumn(rows, kListSize, 10, 10)
                     .anchored(anchor::kCenter)
                     .at(kMiddleX, middleY() + 5)
                     .named("scroll")
                     .in(box);
    list->setBounceEnabled(true);
    // Has to come after the column is built, as there is nothing to scroll before that.
    list->jumpToVertical(instanceData["scroll_top"].asFloat());
}

void MessageListPanel::openMessage(int id) {
    // Saved before the other panel opens, while this list is still there to be asked.
    setInstanceData("scroll_top", root->find<VuiScrollView>("scroll")->getScrollTop());
    openPanel<MessageDetailPanel>({{"message_id", id}});
}

}  // namespace qm
