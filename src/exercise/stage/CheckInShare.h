#pragma once

#include "base/Json.h"

namespace qm {

class VSceneBase;

/// The daily check-in that a pupil may share to WeChat after passing a stage.
namespace check_in {

/// The tag of its result in the message "share_callback".
inline constexpr const char* kShareTag = "task";

/// Today's has not been shared yet.
bool isOpen();
/// What sharing it brings.
int gems();

void share();
/// Toasts the result of a share and records a success. False when the pupil should try again.
bool settle(VSceneBase* screen, const Json& result);

}  // namespace check_in
}  // namespace qm
