#pragma once

#include "framework/VPanel.h"

namespace qm {

class Label;
class VButton;

/// Exchanges coins for time magics, at the price of the setting "marktime".
class MagicExchangePanel : public VPanel {
public:
    static RefPtr<MagicExchangePanel> create() { return makeRef<MagicExchangePanel>(); }

protected:
    void willEnter() override;

private:
    void addRate(Node* box);
    void addCounters(Node* box);
    bool canAffordAnother() const { return coinsLeft_ >= price_; }
    void changeCount(int by);
    void resetStatus();
    void exchange();

    int price_ = 0;
    int magicCount_ = 0;
    int coinsLeft_ = 0;
    VButton* minus_ = nullptr;
    VButton* plus_ = nullptr;
    Label* coinsLabel_ = nullptr;
    Label* magicLabel_ = nullptr;
};

}  // namespace qm
