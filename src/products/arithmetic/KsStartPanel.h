#pragma once

#include <optional>

#include "framework/VPanel.h"

namespace qm {

/// Starts a round: energy flies to the tapped card while the service is asked for questions, and the round opens when
/// both have ended. Intent: "product_id", "stage_id", and the card's place as "target_x" and "target_y".
class KsStartPanel : public VPanel {
public:
    /// Tells the map how much "energy" to take off the cached amount.
    static constexpr const char* kUseEnergyMessage = "ks_use_energy";
    /// What the start tells of the energy that a round costs.
    static std::string spendingLine(int cost);

protected:
    void willEnter() override;

private:
    struct Answer {
        bool ok;
        std::string message;
    };

    void showSpending(int cost);
    void onAnimationEnd();
    void startExercise();

    bool animationEnded_ = false;
    std::optional<Answer> answer_;
};

}  // namespace qm
