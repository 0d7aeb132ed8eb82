/*
 * Builds a dialog that asks whether to exchange coins or gems for a good, with what is paid on the
 * left and what is gained on the right. willEnter reads the good by the intent's id and lays out
 * either a plain good or an avatar frame, which may add a renewal switch. The switch leaves its
 * choice in instanceData, where exchange() picks it up for the request. Success and failure both
 * close the panel.
 */
#include "mall/BuyConfirmPanel.h"

#include "mall/Goods.h"
#include "mall/MallParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"

namespace qm {
namespace {

// Both columns share these centres: the frames in the middle and the count plates 220 below them
// line up on the same x.
constexpr float kPaidX = 685;
constexpr float kGainedX = 1245;

void addQuestion(Node* box, const Json& good, const Price& price) {
    const auto question = [&](TextOf text) {
        return format(
            "<p textAlign=\"center\">你确定要使用<span color=\"#FF0\">%s</span>%s兑换<span "
            "color=\"#FF0\">%s</span>么？</p>",
            price.amount, price.unit(), text(good["name"]));
    };
    // An avatar frame's preview needs more room, so its question sits 20 higher.
    putGoodsText(1000, question).at(kMiddleX, middleY() + (isAvatarFrame(good) ? 246.f : 226.f)).in(box);
}

void addPayment(Node* box, const Price& price) {
    auto* frame = putSprite("exc_frame.png").at(kPaidX, middleY()).in(box);
    putSprite(format("exc_%s.png", price.currencyName())).at(145, 156).in(frame);
    putSprite("exc_equal.png").at(kMiddleX, middleY() + 10).in(box);
}

// Returns the plate so that the caller can hang more on it, as addGoodOffer does with the currency
// icon.
Node* addCountPlate(Node* box, float x, const std::string& count) {
    auto* plate = putSprite("exc_number_bg.png").at(x, middleY() - 220).in(box);
    putBoldLabel(count, 42).centeredIn(plate);
    return plate;
}

void addGoodOffer(Node* box, const Json& good, const Price& price) {
    constexpr float kStencilScale = 670.f / 130;
    auto* frame = putSprite("exc_frame.png").at(kGainedX, middleY()).in(box);
    putClipped(putGoodPicture(good["picture"].asString(), 260).node(), "g_avatar_clip.png", kStencilScale)
        .at(142, 162)
        .z(-1)
        .in(frame);
    // The plate shows the bare amount without its unit; the icon on it tells the currency.
    putSprite(format("g_%s.png", price.currencyName())).at(13, 42).in(addCountPlate(box, kPaidX, price.amount));
    addCountPlate(box, kGainedX, "1");
}

// The last item marked new wins: if items 7 and 9 are both marked, in that order, the result is 9.
// With none marked it is 0.
int newestItemId() {
    int id = 0;
    for (const Json& item : ownedItems()) {
        if (item["is_new"].isTrue()) id = item["id"].asInt();
    }
    return id;
}

}  // namespace

void BuyConfirmPanel::willLoad() {
    prepareMallPanel(this);
}

void BuyConfirmPanel::willEnter() {
    const Json& good = Player::me()->getGoodById(intent["good_id"].asInt());
    const Price price = Price::of(good);
    auto* box = addDialog<SmallTitleBox>(this);
    putSprite("mall_buy_title.png").at(kMiddleX, middleY() + 366).z(5).in(box);

    addQuestion(box, good, price);
    addPayment(box, price);
    isAvatarFrame(good) ? addFrameOffer(box, good) : addGoodOffer(box, good, price);
    if (good["free_post"].asInt() > 0) putSprite("mall_free_post_corner.png").at(421, middleY() + 290).in(box);
    putButton("mall_confirm", [this] { exchange(); }).at(kMiddleX, middleY() - 355).in(box);
}

// Takes the place of addGoodOffer, so there are no count plates; the space below the frames holds
// the term in days and the renewal switch. A term of zero days or less gets no line.
void BuyConfirmPanel::addFrameOffer(Node* box, const Json& good) {
    putFramePreview(good, 1.2f).at(kGainedX, middleY() + 16).in(box);
    if (const int days = good["life"].asInt(); days > 0) {
        putRichText(
            format("<p textAlign=\"center\" fontSize=\"42\">使用期限：<span color=\"#FF0\">%d天</span></p>", days),
            1200)
            .at(790, middleY() - 215)
            .in(box);
    }
    if (good["renew"].asInt() > 0) addRenewalSwitch(box);
}

void BuyConfirmPanel::addRenewalSwitch(Node* box) {
    putLabel("自动续费：", 42).at(1166, middleY() - 215).in(box);
    const auto renewal =
        VSwitch::create(VButton::create(makeRenewalBox(true)), VButton::create(makeRenewalBox(false)), true);
    renewal->statusCallback = [this](bool on) { setInstanceData("renew", on ? 1 : 0); };
    put(renewal).at(1288, middleY() - 215).named("renew").in(box);
    // exchange() reads the choice from instanceData, so 1 is stored here for a pupil who never
    // touches the switch. A rebuilt panel also starts from 1 again.
    setInstanceData("renew", 1);
}

void BuyConfirmPanel::exchange() {
    const int goodId = intent["good_id"].asInt();
    // The item is looked up when the reply arrives, not at the click, and the purchase is
    // announced before the panel closes.
    const auto onBought = [this, goodId](const Json&) {
        toastSuccess("<div>兑换成功，快到<span color=\"#99CC00\">“我的宝贝”</span>里去看看宝贝吧~</div>");
        announcePurchase(goodId, newestItemId());
        finish();
    };
    // A refusal closes the panel as well, with the service's message as an error toast, so another
    // attempt starts from opening it again.
    actBehindOverlay(this, {{"type", "buy_by_id"}, {"id", goodId}, {"renew", instanceData["renew"].asInt()}}, onBought,
                     {.onFailure = [this](const std::string& message, const Json&) { finishWithError(message); }});
}

}  // namespace qm
