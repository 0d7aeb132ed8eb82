/*
 * Lays out the story map: the map picture, a scrolling column of gadgets over it, then the route
 * with its flags. The entry's scenario_current_no decides the state of each flag: sets with a
 * lower number are read, so their flags are red and can be tapped, while the current set and later
 * ones stay gray and disabled. A tap plays the set's slides in a Dialog without a start or end
 * callback, so a replay, unlike the story on the stage map, reports nothing as read.
 */
#include "products/arithmetic/KsScenarioPanel.h"

#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/Dialog.h"
#include "services/screen/ScreenKit.h"

namespace qm {

using namespace adventure;

namespace {

// Places within the route's group, taken in the order of the slide sets. There are nine, and
// addRoute draws no flag for a set beyond them.
constexpr Vec2 kFlagPlaces[] = {{110, 303}, {375, 472},  {578, 249},  {842, 315}, {677, 485},
                                {883, 572}, {1059, 497}, {1400, 600}, {1238, 346}};
constexpr Size kFlagSize{200, 220};

void addMapPicture(Node* container, const std::string& imageDir) {
    Node* map = putProductPicture("map.png", imageDir).at(screenCenter()).in(container);
    const auto fit = [map] {
        // A picture still on its way may have no height yet, and dividing by 0 would spoil the
        // scale. The fit is therefore skipped now and made again from loadedCallback.
        if (map->height() > 0) map->setScale(screenHeight() / map->height());
    };
    fit();
    if (auto* remote = dynamic_cast<VImage*>(map)) remote->loadedCallback = fit;
}

RefPtr<Node> buildGadgetCell(const Json& gadget, int kind) {
    const auto cell = Node::create({400, 320});
    putSprite(format("ks_get_bg%d.png", kind)).centeredIn(cell);
    putLocalPicture(gadget["pic"].asString()).centeredIn(cell);
    auto* plate = putSprite("ks_chip_bg.png").at(200, 65).in(cell);
    putLabel(format("%d/%d", gadget["chips_get"].asInt(), gadget["chips"].asInt()), 42, gadgetInk(kind))
        .centeredIn(plate);
    if (gadget["owns"].asInt() > 0) putSprite("ks_chip_get.png").at(337, 65).named("owned").in(cell);
    return cell;
}

void addGadgetList(Node* container, const Json& gadgets) {
    // Its art is of a 4:3 window's height, and the column runs down a taller one too.
    if (auto* backing = putSprite("ks_m_lbg.png").anchored(0, 0).named("gadgets_backing").in(container))
        backing->setScaleY(std::max(1.f, screenHeight() / backing->height()));
    const auto list = VLinearLayout::create();
    int count = 0;
    // The kinds repeat in threes: the gadgets take 1, 2, 3, and the fourth takes 1 again.
    for (const auto& [id, gadget] : gadgets.members()) list->addChild(buildGadgetCell(gadget, count++ % 3 + 1));
    putScrollColumn(list, {450, screenHeight()}).named("gadgets").in(container)->setBounceEnabled(true);
}

}  // namespace

void KsScenarioPanel::willLoad() {
    logPageView(format("/Quillmoor/ks_map.shtml?product=%d", productId()));
}

void KsScenarioPanel::willEnter() {
    const Json& entry = entryOf(productId());
    auto* container = put(Layer::create()).named("container").in(root);
    addMapPicture(container, entry["image_dir"].asString());
    addGadgetList(container, entry["gadgets"]);
    addRoute(container);
    putCloseButton(this).at(1830, screenHeight() - 80).in(container);
}

void KsScenarioPanel::addRoute(Node* container) {
    auto* route = putGroup({1480, 800}).anchored(anchor::kLeft).at(440, middleY()).in(container);
    putSprite("ks_trace_route.png").at(730, 400).in(route);

    const int current = entryOf(productId())["scenario_current_no"].asInt();
    const auto sets = slideSetsOf(productId()).elements();
    // Stops at the shorter of the two lists, so that kFlagPlaces is never read past its end.
    for (std::size_t i = 0; i < std::min(sets.size(), std::size(kFlagPlaces)); ++i) {
        const int no = sets[i]["no"].asInt();
        // Read or not is judged by the set's own number, not by its position in the list, which
        // only picks the place.
        const Node* flag = put(buildFlag(sets[i], no < current)).at(kFlagPlaces[i]).in(route);
        // Measured from the lower left corner of the flag: 100 is the middle of its width of 200,
        // and 263 lies above its height of 220.
        if (no == current)
            putSprite("ks_m_point.png").at(flag->bounds().origin() + Vec2{100, 263}).z(1).named("marker").in(route);
    }
}

RefPtr<Node> KsScenarioPanel::buildFlag(const Json& slideSet, bool isRead) {
    const std::string no = std::to_string(slideSet["no"].asInt());
    const auto flag = VButton::create(kFlagSize);
    putSprite(isRead ? "ks_m_flag_red.png" : "ks_m_flag_gray.png").at(140, 152).in(flag);
    putLabel(no, 42).centeredIn(putSprite("ks_m_nobg.png").at(100, 30).in(flag));
    flag->setName("flag_" + no);
    flag->setEnabled(isRead);
    // The slides are captured by value, since the reference to the set must not be relied on when
    // the tap comes.
    flag->clickCallback = [this, lines = slideSet["slides"]] {
        put(Dialog::create(lines)).named("dialog").in(root)->startPlay();
    };
    return flag;
}

}  // namespace qm
