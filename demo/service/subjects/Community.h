#pragma once

#include "demo/service/Call.h"

// What the community's subjects share. The other pupils are those of content/community/pupils.json.
namespace qm::demo {

// The caller, or one of the other pupils, as a row of a ranking. Null for an unknown id.
Json rankingRow(Call& call, int pupilId);
// Orders rows by their stars and numbers them in "current_no".
void rank(Json& rows);

int thumbUpsReceived(Call& call, int pupilId);
bool thumbedUpToday(Call& call, int pupilId);

// Whether the caller has been taken into the class.
bool isMember(Call& call, int classId);

// Sends the caller a message that the app plays by itself, as an effect.
void announce(Call& call, const std::string& effect, Json data);
// Takes back those of the caller's announcements of the effect that are still to be played, once what they say is
// no longer so.
void withdrawAnnouncements(Call& call, const std::string& effect);
// Takes out of the mailbox the caller's letters whose first action is of that effect, once what they say is no
// longer so.
void withdrawLetters(Call& call, const std::string& effect);

}  // namespace qm::demo
