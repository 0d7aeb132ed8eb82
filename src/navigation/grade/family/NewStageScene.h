#pragma once

#include "framework/VScene.h"

namespace qm {

// A product of stages within a family, all on one screen: the strip of chapters, the selected chapter's map and the
// family menu. Intent: "product_id" and a FamilyPlace.
class NewStageScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    int productId() const { return intent["product_id"].asInt(); }
    // The chapter that is shown or loading.
    int categoryId() const { return instanceData["cate_id"].asInt(); }

    void reloadContent();
    void loadStages(int categoryId);
    bool mayPreviewStages() const;
    void previewStages(bool animate);
    void awaitStages(bool animate);
    void reloadStages(bool animate);
};

}  // namespace qm
