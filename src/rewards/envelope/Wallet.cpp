/*
 * Allows one withdrawal at a time through a session entry on the player, set before the request
 * and removed by the reply. The reply takes down the waiting node, then goes to the caller or to a
 * toast.
 */
#include "rewards/envelope/Wallet.h"

#include "base/JsonTools.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void withdraw(VSceneBase* screen, RefPtr<Node> waiting, ActCallback done) {
    constexpr const char* kInFlight = "pocket_drawing";
    auto* player = Player::me();
    if (player->hasSession(kInFlight)) return;
    player->setSession(kInFlight, 1);

    put(waiting).named("draw_loading").z(kOverlayZ).in(screen->root);
    const auto onReply = [waiting, root = RefPtr(screen->root), done = std::move(done)](
                             bool ok, const std::string& message, const Json& result) {
        Player::me()->removeSession(kInFlight);
        if (waiting) waiting->removeFromParent();
        if (root->isOnStage()) return done(ok, message, result);
        VDirector::getInstance()->toast(message, ok ? kToastSuccess : kToastError);
    };
    player->pocketDrawCash(onReply, player);
}

int toCents(double yuan) {
    // Rounding matters because 0.29 * 100 comes out just below 29, which a plain cast would cut to
    // 28.
    return clampToInt(std::round(yuan * 100));
}

}  // namespace qm
