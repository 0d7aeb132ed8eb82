#pragma once

#include <string>

#include "base/Json.h"

// The jumps of notices, news and navigation items that lead out of the app.
namespace qm {

// Performs "open_url", "open_mini" or, for a signed-in pupil, "subscribe". False when it did none of them.
bool openOutsideTarget(const std::string& target, const Json& data);

// Whether the other jumps are open to this user: signed in, and with a bound phone where the settings demand one.
bool mayJumpInside();

// Asks WeChat for the subscribe message `name`, which invites the pupil to a group.
void subscribeToGroup(const std::string& name, const std::string& groupName);

// Opens the app's store page or its reviews, and tells the service what led there.
void openAppStore(bool forReview, const std::string& from, const void* owner);

}  // namespace qm
