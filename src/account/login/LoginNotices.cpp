/*
 * Shows notices about phone login and binding as letters in a dialog, each with buttons that end
 * the panel or log out. The panels take their text from the intent they were opened with; the
 * binding one writes its own letter when none was given. Title, text and buttons share one frame,
 * which addLetter returns for the buttons to be put in.
 */
#include "account/login/LoginNotices.h"

#include "base/Deployment.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Both parts are markup.
std::string signedLetter(const std::string& greeting, const std::string& advice) {
    // The address is escaped because it lands inside an attribute; greeting and advice go in as
    // they are, so callers must pass finished markup.
    return format(
        "<div fontSize=\"42\" lineHeight=\"64\"><p>%s：</p><p fontSize=\"20\" lineHeight=\"20\">　</p>"
        "<p>　　晴岚屋将不再支持QQ登录，%s，继续你的学习之旅吧。=^_^=</p><p fontSize=\"20\" "
        "lineHeight=\"20\">　</p><p>　</p>"
        "<p textAlign=\"right\"><img src=\"%s/image/mail_sign.png\" width=\"211\" height=\"44\"/></p></div>",
        greeting, advice, VHtml::escape(Deployment::current().BASEURL));
}

std::string bindingNotice() {
    // The profile is read only when there is a player; otherwise a general word for a user stands
    // in for the nickname.
    const std::string nickname = Client::hasPlayer() ? Player::me()->getProfile()["nickname"].asString() : "用户";
    return signedLetter(markup("亲爱的<span color=\"#fefb00\">%s</span>", nickname),
                        "立即<span color=\"#ff7e15\">绑定手机</span>");
}

float buttonY() {
    return middleY() - 352;
}

}  // namespace

std::string registrationNotice() {
    return signedLetter("欢迎新朋友", "请<span color=\"#ff7e15\">使用手机号注册登录</span>");
}

void LoginNoticePanel::willLoad() {
    addDependSheet("vipcode");
    setBackground(kDimmed);
}

Node* LoginNoticePanel::addLetter(const std::string& title, const std::string& markup) {
    auto* frame = addDialog<SmallTitleBox>(this);
    frame->setTitle({}, title, kRegularFont);
    // Without a close button, the pupil leaves through the buttons that each panel adds.
    frame->hideCloseButton();
    // Anchored at its top edge, so a longer text grows downwards and the first line stays in
    // place.
    putRichText(markup, 1050).anchored(0.5f, 1).at(kMiddleX, middleY() + 200).named("notice").in(frame);
    return frame;
}

void LoginNoticePanel::addOkButton(Node* frame, const std::string& caption) {
    putTextButton(caption, "bm", [this] { finish(); }).at(kMiddleX, buttonY()).named("ok").in(frame);
}

void PhoneLoginQzoneNoticePanel::willEnter() {
    // Any type other than "login", a missing one included, is treated as registration.
    const bool forLogin = intent["type"] == "login";
    addOkButton(addLetter(forLogin ? "登录提示" : "注册提示", intent["notice"].asString()),
                forLogin ? "去登录" : "去注册");
}

void PhoneBindNoticePanel::willEnter() {
    const std::string notice = intent["notice"].asString();
    addOkButton(addLetter("绑定手机提示", notice.empty() ? bindingNotice() : notice), "去绑定");
}

void PhoneUsedNoticePanel::willEnter() {
    constexpr const char* kBody =
        "<div fontSize=\"42\" lineHeight=\"64\"><p> <span color=\"#fefb00\"> </span></p>"
        "<p fontSize=\"60\" lineHeight=\"60\">　</p><p>　　%s</p><p fontSize=\"20\" lineHeight=\"20\">　</p></div>";
    // The notice is the service's own markup.
    const std::string notice = intent["notice"].asString();
    // An empty notice leaves the letter blank instead of wrapping nothing in the body's markup.
    auto* frame = addLetter("提示", notice.empty() ? "" : format(kBody, notice));
    putTextButton("退出登录", "bm", [] { Client::getInstance()->logout(); })
        .at(700, buttonY())
        .named("logout")
        .in(frame);
    putTextButton("继续绑定", "bm",
                  [this] {
                      // Hands back a value along with the end of the panel, where the ok button of
                      // the other panels ends it with none.
                      finishWithData({{"change_no", 1}});
                  })
        .at(1220, buttonY())
        .named("change_no")
        .in(frame);
}

}  // namespace qm
