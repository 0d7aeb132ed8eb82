#pragma once

#include <array>
#include <functional>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

/// Three dots, one for each of the stage's tasks, that light up as the exercise completes them. Placed by its centre.
class DotPanel : public Node {
public:
    static RefPtr<DotPanel> create(const Json& record) { return makeRef<DotPanel>(record); }
    explicit DotPanel(const Json& record);

    void setStatus(const Json& record);

    std::function<void()> clickCallback;

private:
    void explore(Vec2 position);

    std::array<Node*, 3> dots_{};
    int tasks_;
};

}  // namespace qm
