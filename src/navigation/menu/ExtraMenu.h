#pragma once

#include "engine/scene/Node.h"

namespace qm {

// The box of five further buttons that pops up over the menu row.
class ExtraMenu : public Node {
public:
    // `onEntry` is given "mail", "mistake", "homework", "feedback" or "help".
    explicit ExtraMenu(std::function<void(const std::string&)> onEntry) : onEntry_(std::move(onEntry)) {}

    bool isOpen() const { return open_; }
    void open();
    void close();
    void closeAtOnce();

private:
    void build();

    std::function<void(const std::string&)> onEntry_;
    Node* box_ = nullptr;
    bool open_ = false;
};

}  // namespace qm
