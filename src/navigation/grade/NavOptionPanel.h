#pragma once

#include "framework/VPanel.h"

namespace qm {

// Asks which option of a navigation item to open, remembers the choice, and hands it to the navigation as the
// message "select_product". Intent: "data" (the item), "grade_real_id".
class NavOptionPanel : public VPanel {
protected:
    void willEnter() override;

private:
    const Json& item() const { return intent["data"]; }
    std::string memoryKey() const;
    // Takes up the remembered option and gives its index; 0 when there is none.
    int recallSelection();
    void addVersionControl(Node* box);
    RefPtr<Node> makeTile(const Json& option);
    void select(const Json& option);
    void start();
};

}  // namespace qm
