#pragma once

#include "base/RequestParamData.h"
#include "framework/VPanel.h"

namespace qm {

// One of the pupil's own items, and what can be done with it: wearing, renewing or mailing.
// Intent: "data" (the item), "reload" (present when the panel replaces itself, so that it does not pop in again).
class ItemInfoPanel : public VPanel {
public:
    static RefPtr<ItemInfoPanel> create() { return makeRef<ItemInfoPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    const Json& item() const { return intent["data"]; }
    RequestParams itemAction(const char* type) const;

    void addRenewal(Node* box);
    void addDescription(Node* box);
    void addActionButton(Node* box);

    void setRenewal(bool renew);
    void wear(bool on);
    void askToMail();
};

}  // namespace qm
