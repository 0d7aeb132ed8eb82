// The pupil's profile and magic items, and the days on which they came.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// A sync without records is the app asking for fresh data.
void refreshProfile(Call& call) {
    if (call.param("logs").empty()) call.include("profile");
}

void setGradeSection(Call& call) {
    const int section = call.intParam("grade_id");
    if (section != 10 && section != 20 && section != 30) call.refuse("没有这个学段");
    call.profile().at("grade_id") = section;
}

void noteOnlineDay(Call& call) {
    call.state("online").at("last_day") = call.today();
}

}  // namespace

void addProfile(Subjects& subjects) {
    subjects.read("profile", [](Call& call) { call.answer(call.profile()); });
    subjects.read("items", [](Call& call) { call.answer(call.state("items")); });
    subjects.action("set_grade", setGradeSection);
    subjects.openAction("online_log", noteOnlineDay);
    subjects.onSync(refreshProfile);
    subjects.onLogin([](Call& call) {
        call.include("profile");
        call.include("items");
    });
}

}  // namespace qm::demo
