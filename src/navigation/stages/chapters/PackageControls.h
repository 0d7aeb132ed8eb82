#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

// The controls of a chapter's offline pack: the state button "btn", the ring "timer" and the size label. They follow
// the pack's status for as long as they exist. Added at its owner's origin, it uses the owner's coordinates.
class PackageControls : public Node {
public:
    struct Look {
        Vec2 button;
        Vec2 label;
        // What the frames of the button and of the ring begin with.
        std::string frames = "cad_";
        float labelScale = 1;
    };

    // Null when the setting "enable_package" is off.
    static RefPtr<PackageControls> create(int categoryId, Look look);
    PackageControls(int categoryId, Look look);
    ~PackageControls() override;

    // Redraws the controls for a package record.
    void resetDownload(const Json& record);

    // The pause button needs no callback.
    std::function<void()> startCallback;
    std::function<void()> resumeCallback;
    std::function<void()> detailCallback;

private:
    void resetRingAndLabel(int status, const Json& record);
    void showProgress(const Json& record);
    void addStateButton(int status);
    void sparkleIfJustFinished();

    int categoryId_;
    Look look_;
};

// A byte count in megabytes, to the whole kilobyte.
double megabytesOf(std::int64_t bytes);

}  // namespace qm
