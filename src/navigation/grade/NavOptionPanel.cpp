/*
 * Offers an item's options as tiles and starts the chosen one. The choice lives in the instance
 * data, "selected" holding the option and "selected_id" its product id; the id is also stored for
 * the item, so that the next visit finds it. Tiles do not change one another: select updates the
 * data and sends "nav_opt_reset_btn", on which each tile compares itself with the id. start hands
 * the option on as "select_product".
 */
#include "navigation/grade/NavOptionPanel.h"

#include "navigation/grade/ChoicePages.h"
#include "navigation/grade/NavVersionPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void NavOptionPanel::willEnter() {
    auto* box = addDialog<SmallTitleBox>(this);
    box->setTitle("", item()["name"].asString(), kRegularFont);

    // Has to run before the tiles are made, because makeTile reads "selected_id" at once.
    const int remembered = recallSelection();
    const bool hasVersions = item().has("versions");
    if (hasVersions) addVersionControl(box);
    // Only an item with versions opens on the page of the remembered option; others begin on the
    // first page.
    addChoicePages(
        box, static_cast<int>(item()["options"].elements().size()),
        [this](int tile) { return makeTile(item()["options"][tile]); }, hasVersions ? remembered : 0, middleY() - 266);
    putTextButton(item()["option_btn"].asString("开始"), "bm", [this] { start(); })
        .at(kMiddleX, middleY() - 355)
        .named("start")
        .in(box);
}

// Each item remembers its own choice: id 12 gives "nav_option-12".
std::string NavOptionPanel::memoryKey() const {
    return format("nav_option-%d", item()["id"].asInt());
}

// The stored id goes into "selected_id" even when no option has it any more. "selected" then stays
// unset, no tile looks chosen, and the result 0 merely means the first page. The search runs
// backwards, so of several options with the same product the last one counts.
int NavOptionPanel::recallSelection() {
    const int productId = Player::me()->getProcess(memoryKey());
    setInstanceData("selected_id", productId);
    const auto options = item()["options"].elements();
    for (int index = static_cast<int>(options.size()) - 1; index >= 0; --index) {
        if (options[index]["data"]["id"] != productId) continue;
        setInstanceData("selected", options[index]);
        return index;
    }
    return 0;
}

void NavOptionPanel::addVersionControl(Node* box) {
    const auto row = VRowLayout::create();
    row->addChild(putLabel(item()["version_name"].asString(), 36).node());
    row->addChild(putLabel("更改>", 36, {251, 82, 64}).node(), 0.5f, 30);

    auto* button = put(VButton::create(row))
                       .anchored(anchor::kLeft)
                       .sized(row->width() + 60, 100)
                       .at(400, middleY() + 262)
                       .named("change_version")
                       .in(box);
    button->clickCallback = [this] {
        Json versions = NavVersionPanel::intentFor(item(), intent["grade_real_id"].asInt());
        // These two tell the version panel that it was opened from the options, and of which item.
        versions.at("from") = "nav_options";
        versions.at("from_id") = item()["id"].asInt();
        openPanel<NavVersionPanel>(versions, START_REPLACE);
    };
}

RefPtr<Node> NavOptionPanel::makeTile(const Json& option) {
    const auto tile = makeChoiceTile(option["name"].asString(), [this, option] { select(option); });
    // The tile of the chosen product is disabled, which gives it the selected look. The answer
    // false lets the message go on to the other tiles.
    const auto showSelection = [this, tile, productId = option["data"]["id"].asInt()](const Json&) {
        tile->setEnabled(instanceData["selected_id"] != productId);
        return false;
    };
    // Called once by hand for the starting state, since no message has been sent yet.
    showSelection({});
    VMessage::getInstance()->addListener("nav_opt_reset_btn", showSelection, this);
    return tile;
}

// The instance data must be set before the message goes out, as the tiles read it while answering.
void NavOptionPanel::select(const Json& option) {
    const int productId = option["data"]["id"].asInt();
    setInstanceData("selected", option);
    setInstanceData("selected_id", productId);
    Player::me()->setProcess(memoryKey(), productId);
    VMessage::getInstance()->dispatchOnce("nav_opt_reset_btn", Json::object());
}

void NavOptionPanel::start() {
    // A copy, so that the dispatch after finish does not depend on the panel's data. Without a
    // choice the panel closes too, after showing the notice.
    const Json selected = instanceData["selected"];
    if (selected.isNull()) toastSuccess(item()["option_notice"].asString("开始前，请选择你的年级"));
    // The panel closes first, because the product covers the scene that holds it.
    finish();
    if (!selected.isNull()) VMessage::getInstance()->dispatch("select_product", selected);
}

}  // namespace qm
