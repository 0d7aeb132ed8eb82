#pragma once

#include "engine/render/Sprite.h"
#include "framework/VPanel.h"

namespace qm {

// Where a red envelope is opened. An activity's envelope goes on through the stages that the service names: open,
// register, bind WeChat, withdraw, and share for more. Intent: "type" ("day" or "task").
class QiangHongBaoPanel : public VPanel {
public:
    static RefPtr<QiangHongBaoPanel> create() { return makeRef<QiangHongBaoPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    enum class PocketOpenStatus { Idle = -1, Waiting = 0, Opened = 1, Failed = 2, Reset = 3 };

    // The views (QiangHongBaoViews.cpp)
    std::string envelopeType() const;
    void resetOpen();
    void buildClassicView();
    void buildActivityView(const Json& activity);
    void addOpenButton(Node* parent, Vec2 position);
    void addAmount(double yuan);
    void addSharing(const Json& activity);

    // What they do
    void open(Sprite* button);
    void onOpenReply(const std::string& type, bool ok, const std::string& message, const Json& result);
    void showOutcomeWhenDue(float seconds);
    void sharePocket();
    bool onShareResult(const Json& result);
    void sharePocketCallback();
    void bindWeixin();
    void awaitBinding();
    // True, once, when a binding has asked for the withdrawal to follow by itself.
    bool takeAutoDraw();
    void drawMoney();

    Node* container_ = nullptr;
    PocketOpenStatus openStatus_ = PocketOpenStatus::Idle;
    float secondsOpening_ = 0;
    std::string message_;
};

}  // namespace qm
