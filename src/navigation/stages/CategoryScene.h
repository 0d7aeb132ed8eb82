#pragma once

#include "framework/VScene.h"

namespace qm {

// The chapters of one product as pages of tiles, laid out by "style_category.json".
// Intent: "product_id"; with "target_category_id" it waits for the chapters rather than previewing cached ones.
class CategoryScene : public VScene {
public:
    static RefPtr<CategoryScene> create() { return makeRef<CategoryScene>(); }

    // Builds the pages anew from the cache; with `animate` the tiles in view fly in.
    void reloadContent(bool animate);

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    int productId() const { return intent["product_id"].asInt(); }
    std::string pageKey() const;
};

}  // namespace qm
