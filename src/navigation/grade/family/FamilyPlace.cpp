/*
 * Turns a section, family, grade and group into intents, request parameters and lookups in the
 * cached navigation. The lookups build on each other, from family to grade to group. resolved
 * fills in a usable grade and group from what remember stored, so both must use the same memory
 * keys.
 */
#include "navigation/grade/family/FamilyPlace.h"

#include <algorithm>

#include "base/Text.h"
#include "data/player/Player.h"
#include "navigation/grade/NavigationEntry.h"

namespace qm {
namespace {

// One grade is kept for a whole section, whatever the family: section 10 uses "10.family.grade".
std::string gradeMemory(const FamilyPlace& place) {
    return format("%d.family.grade", place.section);
}

// Groups are kept apart by family and grade as well, so the grade must be settled before this key
// is built.
std::string groupMemory(const FamilyPlace& place) {
    return format("%d.family.%s.grade.%s.group", place.section, place.family, place.grade);
}

// The wanted member, else the remembered one, else the first that is no link to another family.
std::string chooseMember(const Json& choices, const std::string& wanted, const std::string& memory) {
    for (const std::string& name : {wanted, Player::me()->getProcessString(memory)}) {
        // Only the last fallback skips links; a wanted or remembered name is accepted whatever its
        // type.
        if (!name.empty() && choices.has(name)) return name;
    }
    const auto members = choices.members();
    const auto first =
        std::ranges::find_if(members, [](const auto& member) { return member.value["type"] != "family"; });
    // Empty when there are no choices or all of them are links.
    return first == members.end() ? "" : first->name.asString();
}

}  // namespace

FamilyPlace FamilyPlace::of(const Json& intent) {
    return {intent["grade_id"].asInt(), intent["family"].asString(), intent["family_grade"].asString(),
            intent["family_grade_group"].asString()};
}

// Sets just these four keys, so anything else in the intent stays.
void FamilyPlace::writeTo(Json& intent) const {
    intent.at("grade_id") = section;
    intent.at("family") = family;
    intent.at("family_grade") = grade;
    intent.at("family_grade_group") = group;
}

Json FamilyPlace::toIntent() const {
    Json intent;
    writeTo(intent);
    return intent;
}

RequestParams FamilyPlace::toParams(RequestParams leading) const {
    leading.insert(leading.end(),
                   {{"grade_id", section}, {"family", family}, {"family_grade", grade}, {"family_grade_group", group}});
    return leading;
}

const Json& FamilyPlace::familyData() const {
    return navigationEntry(section)[family];
}

const Json& FamilyPlace::gradeData() const {
    return familyData()[grade];
}

const Json& FamilyPlace::groupData() const {
    return gradeData()["groups"][group];
}

std::optional<FamilyPlace> FamilyPlace::resolved() const {
    if (familyData().members().empty()) return std::nullopt;
    FamilyPlace place = *this;
    // The grade comes first, because the groups to choose from and their memory key both depend on
    // it.
    place.grade = chooseMember(familyData(), grade, gradeMemory(place));
    place.group = chooseMember(place.gradeData()["groups"], group, groupMemory(place));
    return place;
}

void FamilyPlace::remember() const {
    Player::me()->setProcessString(format("%d.family", section), family);
    Player::me()->setProcessString(gradeMemory(*this), grade);
    Player::me()->setProcessString(groupMemory(*this), group);
}

}  // namespace qm
