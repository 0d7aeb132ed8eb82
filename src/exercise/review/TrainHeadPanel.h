#pragma once

#include <array>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

// The strip above a training: a slot for each answer, and the box that enough right ones open. Placed by its centre.
class TrainHeadPanel : public Node {
public:
    static RefPtr<TrainHeadPanel> create(const Json& record) { return makeRef<TrainHeadPanel>(record); }
    explicit TrainHeadPanel(const Json& record);

    // Marks the new answers of the record, and clears those that were taken back.
    void setStatus(const Json& record);

private:
    static constexpr int kSlots = 5;

    void addStrip(int questions);
    void openBox();

    std::array<Node*, kSlots> slots_{};
    Node* box_ = nullptr;
};

}  // namespace qm
