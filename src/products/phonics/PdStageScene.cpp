/*
 * Builds a zigzag strip of category cards from the player's cached data and opens the step list of
 * the card that is pressed. Loading asks for fresh data under the same cache key that
 * reloadContent reads, so a refresh just builds the strip again, without animation. While
 * building, it notes the first card still to be learnt, and the base class uses that to choose the
 * scroll position.
 */
#include "products/phonics/PdStageScene.h"

#include "data/player/CacheKeys.h"
#include "navigation/grade/family/NavMenuFrag.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/PreviewCache.h"
#include "products/phonics/PdStepScene.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Numbers count from 1, so cards 1, 3 and 5 take one height and tilt, and cards 2, 4 and 6 the
// other.
bool isHigh(int number) {
    return number % 2 == 1;
}

// The two dots that lead to a card.
RefPtr<Node> makeSeparator(bool high) {
    const auto separator = Node::create({30, 300});
    putSprite("pd_tdot_on.png").at(high ? Vec2{5, 190} : Vec2{2, 90}).in(separator);
    putSprite("pd_tdot_on.png").at(25, high ? 150 : 130).in(separator);
    return separator;
}

}  // namespace

void PdStageScene::willLoad() {
    PdStripScene::willLoad();
    name = "pd_stage";
    logPageView(format("/Quillmoor/pd_categories.shtml?product=%d", productId()));
    Player::me()->syncToServer("pd_categories", pendingTask(this), this);

    // While records wait, the service's answer is older than what the pupil has done.
    preloadWithPreview(this, {{"type", "pd_categories"}, {"product_id", productId()}}, dataKey(),
                       {.rebuildDelay = 0.9f,
                        .rebuild = [this] { reloadContent(false); },
                        .shouldRebuild = [] { return !Player::me()->hasSyncData(); }});
}

void PdStageScene::willEnter() {
    PdStripScene::willEnter();
    auto* menu = MenuFragment::addTo(this, MenuFragment::Mode::BarOnly);
    if (isReturning()) menu->flyIn();
    NavMenuFrag::addTo(this);
}

std::string PdStageScene::dataKey() const {
    return cache_key::pdCategories(productId());
}

void PdStageScene::reloadContent(bool animate) {
    Strip strip{.row = VRowLayout::create(), .marginLeft = 250, .marginRight = 50};
    int number = 0;
    for (const Json& category : Player::me()->getData(dataKey())["categories"].elements()) {
        // Dots go before each card but the first, and their shape follows the card on their right.
        if (++number > 1) strip.row->addChild(makeSeparator(isHigh(number)));
        auto* card = putGroup(kCardSize).in(strip.row);
        auto* button = addCategoryButton(card, category, number);
        // Only the first card that is opened and not finished beats. Once currentX is set, later
        // cards that also qualify are left alone.
        if (!strip.currentX && category["finished"].asInt() != 1 && category["opened"].asInt() == 1) {
            pulse(button);
            strip.currentX = card->x();
        }
    }
    showStrip(strip, animate);
}

VButton* PdStageScene::addCategoryButton(Node* card, const Json& category, int number) {
    const int id = category["id"].asInt();
    const auto open = [id, product = productId(), title = category["name"].asString()] {
        trackEvent("pd_stages", {{"id", id}, {"pd_name", title}});
        openScene<PdStepScene>({{"category_id", id}, {"product_id", product}});
    };
    // The box pictures repeat in threes: card 1 gets number 2, card 2 number 3, card 3 number 1,
    // and card 4 number 2 again.
    auto* button = putButton(format("pd_s_box%d.png", number % 3 + 1), "", "", open)
                       .at(230, isHigh(number) ? 220 : 280)
                       .rotated(isHigh(number) ? 3 : -3)
                       .named(format("category_%d", id))
                       .in(card);
    putSpriteIfAny(format("pd_slg_%s.png", category["logo"].asString())).at(213, 243).in(button);

    const int unlocked = category["unlocked"].asInt();
    if (unlocked == 0) {
        putSprite("g_lock.png").at(31, 68).named("lock").in(button);
    } else if (category["finished"].asInt() >= 1) {
        putSprite("pd_pass.png").at(79, 370).named("pass").in(button);
    }
    // The lock picture depends on "unlocked" alone, but "opened" is enough to enable the button. A
    // card with unlocked 0 and opened 1 therefore shows a lock and can still be pressed.
    button->setEnabled(unlocked > 0 || category["opened"].asInt() > 0);
    return button;
}

}  // namespace qm
