/*
 * Lets the player pick how many magics to buy, then sends one purchase and closes whether it
 * succeeds or fails. Entering reads the price and the coins, builds the controls, suggests a count
 * and then starts a sync. From there the count and the remaining coins change together, and the
 * labels and buttons are redrawn from them.
 */
#include "rewards/magic/MagicExchangePanel.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

constexpr int kSuggestedCount = 5;
constexpr int kLargestCount = 10;

void addRateCard(Node* box, float x, const char* icon, const char* amount) {
    auto* card = putSprite("exc_frame.png").at(x, middleY() + 85).in(box);
    putSprite(icon).at(145, 156).in(card);
    putSprite(amount).at(299, 251).in(card);
}

Label* addCounter(Node* box, Vec2 at, const char* name) {
    putSprite("exc_number_bg.png").at(at).in(box);
    return putBoldLabel("", 42).at(at).named(name).in(box);
}

}  // namespace

void MagicExchangePanel::willEnter() {
    price_ = std::max(0, Settings::getInstance()->get("marktime")["price"].asInt());
    coinsLeft_ = Player::me()->getProfile()["coins"].asInt();
    magicCount_ = 0;

    auto* box = addDialog<SmallTitleBox>(this, "兑换魔法");
    addRate(box);
    // Must come before the first changeCount(), which redraws the labels and buttons made here.
    addCounters(box);
    putTextButton("兑换", "bm", [this] { exchange(); })
        .at(kMiddleX, middleY() - 360)
        .named("exchange")
        .running(AZoom::create(1.1f, 0.9f))
        .in(box);

    while (canAffordAnother() && magicCount_ < kSuggestedCount) changeCount(1);
    // Needed when the loop adds nothing: the labels start out blank and plus would stay enabled.
    resetStatus();

    // Coins that were earned offline must reach the service before they can be spent. If they cannot, the exchange says
    // so.
    syncBehindOverlay(this, "buy_magic", {}, {.onFailure = [](const std::string&, const Json&) {}});
}

void MagicExchangePanel::addRate(Node* box) {
    addRateCard(box, 646, "exc_coin.png", "exc_x2500.png");
    putSprite("exc_equal.png").at(kMiddleX, middleY() + 88).in(box);
    addRateCard(box, 1261, "exc_magic.png", "exc_x1.png");
}

void MagicExchangePanel::addCounters(Node* box) {
    const float y = middleY() - 150;
    coinsLabel_ = addCounter(box, {kMiddleX - 320, y}, "coins_label");
    putSprite("g_coin.png").at(kMiddleX - 480, y).in(box);
    magicLabel_ = addCounter(box, {kMiddleX + 300, y}, "magic_label");
    minus_ = putButton("exc_minus", [this] { changeCount(-1); }).at(kMiddleX + 145, y).named("sale").in(box);
    plus_ = putButton("exc_add", [this] { changeCount(1); }).at(kMiddleX + 455, y).named("buy").in(box);
}

// Checks no limits itself; the button states set in resetStatus() keep the count between 0 and 10.
// A step of -1 gives one price back to the remaining coins.
void MagicExchangePanel::changeCount(int by) {
    magicCount_ += by;
    coinsLeft_ -= by * price_;
    resetStatus();
}

void MagicExchangePanel::resetStatus() {
    plus_->setEnabled(canAffordAnother() && magicCount_ < kLargestCount);
    minus_->setEnabled(magicCount_ >= 1);
    coinsLabel_->setString(std::to_string(coinsLeft_));
    magicLabel_->setString(std::to_string(magicCount_));
}

void MagicExchangePanel::exchange() {
    if (magicCount_ <= 0) return;
    const int type = Settings::getInstance()->get("marktime")["type"].asInt();
    const auto fail = [this](const std::string&, const Json&) {
        toastError("购买失败");
        finish();
    };
    // Taking the count and leaving 0 makes a second tap return at the guard above, so one choice
    // is sent once.
    actBehindOverlay(this, {{"type", "buy_by_type"}, {"magic_type", type}, {"count", std::exchange(magicCount_, 0)}},
                     [this](const Json&) { finish(); }, {.onFailure = fail});
}

}  // namespace qm
