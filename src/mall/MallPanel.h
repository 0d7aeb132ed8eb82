#pragma once

#include "framework/VPanel.h"
#include "mall/GoodTile.h"

namespace qm {

class VPageLayout;

enum class MallTab { Goods = 0, Dress = 1, Items = 2, Rules = 3 };

// The mall: goods and dress on sale, the pupil's own items, and the rules.
// Intent: "from" (tracked), "target" (the MallTab to open first).
class MallPanel : public VPanel {
public:
    static RefPtr<MallPanel> create() { return makeRef<MallPanel>(); }

    void switchTo(MallTab tab, int page);

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    void addWallet(Node* container);
    // True when something was bought while the mall was covered.
    bool takePurchases();
    void buildTabs(MallTab selected);

    void initGoods(MallTab tab);
    void initItmes();
    void initRules();
    void addGrid(std::vector<Json> entries, GoodTile::Kind kind);
    void addPageControls(VPageLayout* pager, float dotsY);
    RefPtr<Node> createOneGood(const Json& data, GoodTile::Kind kind);

    Node* tabs_ = nullptr;
    Node* content_ = nullptr;
    int highlightedItem_ = 0;
};

}  // namespace qm
