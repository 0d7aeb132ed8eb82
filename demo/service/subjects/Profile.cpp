// The pupil's profile and magic items, and the days on which they came.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// A sync without records is the app asking for fresh data.
void refreshProfile(Call& call) {
    if (call.param("logs").empty()) call.include("profile");
}

void noteOnlineDay(Call& call) {
    call.state("online").at("last_day") = call.today();
}

}  // namespace

void addProfile(Subjects& subjects) {
    subjects.read("profile", [](Call& call) { call.answer(call.profile()); });
    subjects.read("items", [](Call& call) { call.answer(call.state("items")); });
    subjects.openAction("online_log", noteOnlineDay);
    subjects.onSync(refreshProfile);
    subjects.onLogin([](Call& call) {
        call.include("profile");
        call.include("items");
    });
}

}  // namespace qm::demo
