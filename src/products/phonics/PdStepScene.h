#pragma once

#include "products/phonics/PdStripScene.h"

namespace qm {

class VButton;

// The steps of one phonics category. It downloads the category's pictures and sounds, and keeps them on the download
// cache's search path for the steps that it opens. Intent: "category_id", "product_id".
class PdStepScene : public PdStripScene {
public:
    void reloadContent(bool animate) override;

    // Whether every file of a list of {"filename", "size"} is in the download cache, whole.
    static bool verifyResource(const Json& list);

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    int categoryId() const { return intent["category_id"].asInt(); }
    std::string dataKey() const;
    const Json& resource() const;

    void loadResource();
    void downloadResource(const std::string& group);
    // Checks the files against a refreshed entry. When they fail, it restarts the scene, which downloads them anew.
    bool keepsItsFiles();

    VButton* addStepButton(Node* card, const Json& stage);
    void celebrateIfComplete();
};

}  // namespace qm
