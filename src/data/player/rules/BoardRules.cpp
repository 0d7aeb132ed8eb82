/*
 * Fits cached rankings and class groups to the pupil's own figures. Both functions find the
 * pupil's row by the profile's id and change the JSON in place.
 */
#include "data/player/rules/BoardRules.h"

#include <algorithm>

#include "base/JsonTools.h"

namespace qm {

void replaceAndSortBoard(Json& rows, const Json& profile) {
    if (Json* own = findById(rows, profile["id"].asInt())) {
        for (const char* figure : {"coins", "level", "gems", "stars", "times", "finished"}) {
            // Only figures that the row already has are updated, so a ranking gains no new
            // columns.
            if (own->has(figure)) own->SetMember(figure, profile[figure].asInt());
        }
        for (const char* text : {"avatar", "nickname", "frame"}) own->SetMember(text, profile[text].asString());
    }

    const auto standing = [](const Json& row) { return std::pair(row["stars"].asInt(), row["level"].asInt()); };
    // Ties in stars and level keep their incoming order, yet each row still gets a place of its
    // own.
    std::ranges::stable_sort(rows.elements(), std::greater(), standing);
    int place = 0;
    for (Json& row : rows.elements()) row.SetMember("current_no", ++place);
}

void showOwnFigures(Json& group, const Json& profile) {
    Json* members = group.find("members");
    Json* own = members ? findById(*members, profile["id"].asInt()) : nullptr;
    if (!own) return;

    own->SetMember("frame", profile["frame"].asString());
    // A copy, because adding members to the group could move the storage that `own` points into.
    const Json row = *own;
    for (const char* figure : {"current_no", "times", "finished", "stars", "days", "thumbups"}) {
        group.SetMember(figure, row[figure].asInt());
    }
    group.SetMember("me_thumbups", row["thumbups"].asInt());
    group.SetMember("realname", row["realname"].asString());
}

}  // namespace qm
