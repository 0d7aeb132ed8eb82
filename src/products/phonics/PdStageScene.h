#pragma once

#include "products/phonics/PdStripScene.h"

namespace qm {

class VButton;

// The entry of the phonics product: one card for each category of letters or sounds.
// Intent: "product_id", and for the side menu "grade_id", "family", "family_grade" and "family_grade_group".
class PdStageScene : public PdStripScene {
public:
    static RefPtr<PdStageScene> create() { return makeRef<PdStageScene>(); }

    void reloadContent(bool animate) override;

protected:
    void willLoad() override;
    void willEnter() override;

private:
    std::string dataKey() const;
    // Cards count from 1.
    VButton* addCategoryButton(Node* card, const Json& category, int number);
};

}  // namespace qm
