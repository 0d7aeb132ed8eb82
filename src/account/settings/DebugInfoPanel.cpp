/*
 * Puts up two black support pages from the same small helpers, one with facts and action buttons,
 * the other with the network log. The first opens the second, and the log's path comes from one
 * function, so reading and deleting concern the same file.
 */
#include "account/settings/DebugInfoPanel.h"

#include "base/Deployment.h"
#include "data/files/FileServer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

std::string networkLogPath() {
    return FileUtils::getInstance()->writablePath() + "curl_log.txt";
}

void addBlackPage(VPanel* panel) {
    panel->setBackground(kBlack);
    putCloseButton(panel).at(1810, screenHeight() - 80).z(1).in(panel->root);
}

void addAction(Node* parent, const char* caption, Vec2 position, OnClick onClick) {
    putLabel(caption, 48).centeredIn(putButton("b_bs", std::move(onClick)).at(position).in(parent));
}

}  // namespace

void DebugInfoPanel::willEnter() {
    addBlackPage(this);
    const std::string facts = format("debug panel\nuserAgent: %s\nuserId: %d\ndeviceId: %s\nrelease    baseurl: %s",
                                     PlatformUtils::getFullUserAgent(), Player::me()->getProfile()["id"].asInt(),
                                     PlatformUtils::getDeviceId(), Deployment::current().BASEURL);
    // Anchored at its top left, so the facts grow downwards from 50 below the top edge, towards
    // the buttons at 500 below it.
    putLabel(facts, 28).anchored(0, 1).at(50, screenHeight() - 50).in(root);

    const float y = screenHeight() - 500;
    addAction(root, "清除图片缓存", {250, y}, [] { FileServer::getInstance()->removeAllData(); });
    addAction(root, "退出登录", {600, y}, [] { Client::getInstance()->logout(); });
    addAction(root, "网络日志", {950, y}, [] { openPanel<DebugRequestPanel>(); });
}

void DebugRequestPanel::willEnter() {
    addBlackPage(this);
    // A missing log gives an empty label. Anchored at the bottom left, a long log runs off the top
    // and its latest lines stay in view.
    putLabel(files::read(networkLogPath()).value_or(""), 20).anchored(0, 0).at(50, 50).in(root);
    addAction(root, "清除日志", {300, screenHeight() - 100}, [] { files::remove(networkLogPath()); });
}

}  // namespace qm
