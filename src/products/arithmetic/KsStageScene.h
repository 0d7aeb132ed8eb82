#pragma once

#include "framework/VScene.h"

namespace qm {

class VPageLayout;

/// The map of the mental-arithmetic adventure: pages of stage cards, the pupil's energy, and the story as it falls due.
/// Intent: "product_id", and the place in a grade family for NavMenuFrag.
class KsStageScene : public VScene {
public:
    static RefPtr<KsStageScene> create() { return makeRef<KsStageScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willDiscover(const Json& data) override;

private:
    int productId() const { return intent["product_id"].asInt(); }
    const Json& stages() const;

    void readStages();
    void loadResource();

    void reloadContent(bool animate);
    VPageLayout* addPager(Node* content, int startPage);
    void addEnergyButton(Node* content);
    RefPtr<Node> loadCard(const Json& stage, int index);
    Node* findCard(int stageId) const;
    void openStage(int stageId);

    void claimChips(int stageId);
    void showClaim(const Json& before, const Json& nextBefore, const Json& gadget);
    void rebuildCard(const Json& before);

    void checkScenario();

    /// The last open stage, whose card beckons; 0 when there is none.
    int focusStageId_ = 0;
};

}  // namespace qm
