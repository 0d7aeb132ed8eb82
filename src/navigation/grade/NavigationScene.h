#pragma once

#include <string>

#include "framework/VScene.h"

namespace qm {

class ExpBottlePanel;
class VuiScrollView;

// What a board, an option or a jump asks the navigation to open.
struct Destination {
    std::string type;  // see productTypeOf
    std::string name;
    int navId = 0;
    int productId = 0;
    int parentId = -1;  // the item whose product pages go beneath the product
    std::string family{};
    std::string familyGroup{};
};

// The home of a pupil with a grade: the boards of their grade section, the overlay menu and the experience bottle.
// Intent, all optional: "open_target" (a jump to perform), "target" with "target_data" (one handed on by the home
// scene), "target_grade_id" with "target_family" and "target_family_grade" (a family to enter), "from", "reload_tag".
class NavigationScene : public VScene {
public:
    static RefPtr<NavigationScene> create() { return makeRef<NavigationScene>(); }

    void naviTo(const Destination& destination);
    // Performs a jump; an empty `target` stands for the data's own "target".
    void naviToTarget(const Json& data, std::string target);

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willCover() override;
    void willDiscover(const Json& data) override;

private:
    int section() const { return instanceData["grade_real_id"].asInt(); }
    bool isRefresh() const { return instanceData["from"] == "refresh"; }

    void trackVisit();
    void loadEntry();
    void refreshEntry();
    void reloadContent(bool comeIn);
    Node* addBoard(Node* waterfall, const Json& item, int index);
    void reloadScene();
    float scrollLeft() const;

    // NavigationSceneTargets.cpp
    bool enterTargetFamily();
    void performIntentTargets();
    // The jumps that the home scene may hand on as well: the mall, the clan and a product.
    void openOwnTarget(const std::string& target, const Json& data);
    void listenToChoosers();
    void openItem(const Json& item);
    bool openOptions(int itemId);

    VuiScrollView* scroll_ = nullptr;
    ExpBottlePanel* bottle_ = nullptr;
};

}  // namespace qm
