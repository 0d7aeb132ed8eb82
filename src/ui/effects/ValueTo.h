#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace qm {

// Counts from one integer to another, reporting the value at every update.
class ValueTo : public Action {
public:
    using Callback = std::function<void(int value)>;

    static RefPtr<ValueTo> create(float duration, int from, int to, Callback callback);

    // The value at progress `t`, cut toward zero.
    static int valueAt(int from, int to, float t);

    ValueTo(float duration, int from, int to, Callback callback);

    void update(float t) override;

private:
    int from_;
    int to_;
    Callback callback_;
};

}  // namespace qm
