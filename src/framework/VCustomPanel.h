#pragma once

#include <functional>

#include "framework/VPanel.h"

namespace qm {

/// A panel that its creator builds without a subclass. The callbacks should capture the panel by plain pointer.
class VCustomPanel : public VPanel {
public:
    static RefPtr<VCustomPanel> create() { return makeRef<VCustomPanel>(); }

    std::function<void()> willLoadCallback;
    std::function<void()> willEnterCallback;

protected:
    void willLoad() override {
        if (willLoadCallback) willLoadCallback();
    }
    void willEnter() override {
        if (willEnterCallback) willEnterCallback();
    }
};

}  // namespace qm
