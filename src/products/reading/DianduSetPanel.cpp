/*
 * Shows the settings box with its switches set from the intent, and on closing hands their states
 * back under the same member names, so that both directions share one table.
 */
#include "products/reading/DianduSetPanel.h"

#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"
#include "ui/style/Magician.h"

namespace qm {

namespace {

struct Setting {
    const char* member;
    const char* switchName;
};

// Pairs each member of the intent and the result with the name of its switch in the style file;
// the names have to agree with both.
constexpr Setting kSettings[] = {
    {"repeat", "switch_repeat"}, {"show_translate", "switch_explain"}, {"show_track_area", "switch_track_area"}};

}  // namespace

void DianduSetPanel::willEnter() {
    logPageView("/Quillmoor/diandu_set.shtml");
    root->addChild(VPopupLayer::create({0, 0, 0, 204}));
    auto* box = put(SmallTitleBox::create(false, true, true)).named("box").in(root);
    box->setTitle("boxt_icon_set.png", "设置");
    box->closeCallback = [this] { finishWithData(readSwitches()); };

    Magician::getInstance("style_diandu_set.json")->loadChildren(box, "nodes");
    for (const auto& [member, switchName] : kSettings) {
        if (auto* toggle = box->find<VSwitch>(switchName)) toggle->setStatus(intent[member].asInt() > 0);
    }
}

Json DianduSetPanel::readSwitches() const {
    Json states = Json::object();
    for (const auto& [member, switchName] : kSettings) {
        // A switch that the style did not create is left out of the result.
        if (const auto* toggle = root->find<VSwitch>(switchName)) states.at(member) = toggle->getStatus() ? 1 : 0;
    }
    return states;
}

}  // namespace qm
