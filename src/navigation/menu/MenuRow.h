#pragma once

#include "engine/scene/Node.h"

namespace qm {

// The row of four buttons that slides out from under the menu button. It is hidden while closed.
class MenuRow : public Node {
public:
    // `onEntry` is given "mypocket", "mall", "set" or "more".
    explicit MenuRow(std::function<void(const std::string&)> onEntry);

    void open();
    void close();

private:
    void build();

    std::function<void(const std::string&)> onEntry_;
    Node* box_ = nullptr;
    std::vector<Node*> buttons_;
};

}  // namespace qm
