#pragma once

#include "framework/VPanel.h"

namespace qm {

// The wallet: its balance, the bound WeChat account, and the withdrawal. Intent: "load_data" (above 0: read it first).
class HongBaoInfoPanel : public VPanel {
public:
    static RefPtr<HongBaoInfoPanel> create() { return makeRef<HongBaoInfoPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void listenForChanges();
    void refresh();
    void addWeixinCard(const Json& pocket);
    void bindWeixin();
    void doActionUnbind();
    void doActionDraw();

    Node* container_ = nullptr;
};

}  // namespace qm
