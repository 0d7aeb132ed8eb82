// Taps, drags, keys and background switches over the whole app, while the service is slow or failing.

#include "tests/journeys/monkey/Monkey.h"

namespace qm::test {
namespace {

using demo::Fault;

class EnduranceJourney : public Monkey {
protected:
    // The service's weather changes every few events, and is fair for about half of the time.
    void beforeEvent() override {
        if (!dice.chance(0.12f)) return;
        mendService();
        const std::string match = dice.oneOf({"", "", "get_data.php", "act.php", "sync_data.php", "/files/"});
        const int weather = dice.below(20);
        trace("weather " + std::to_string(weather) + " " + match);
        if (weather < 5) {
            holdRequests(match);
        } else if (weather < 9) {
            service.addFault(dice.oneOf({Fault::status(503), Fault::htmlBody(), Fault::cutAfter(40)}).on(match));
        } else if (weather == 9 && dice.chance(0.3f)) {
            service.expireLogins();
        }
    }
};

TEST_F(EnduranceJourney, AMonkeyCannotBreakTheAppWhileTheServiceIsSlowOrFailing) {
    roam(1500);
    EXPECT_GE(screensMet(), 30);
}

}  // namespace
}  // namespace qm::test
