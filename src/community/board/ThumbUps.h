#pragma once

#include <cstdint>
#include <functional>

#include "base/RequestParamData.h"
#include "engine/scene/Put.h"

namespace qm {

class VSceneBase;

/// The "scene" of a thumb-up: where it was given.
enum ThumbUpScene { kThumbUpInClan = 1, kThumbUpInClass = 2, kThumbUpInReturn = 4 };

/// The server time up to which the pupil has seen the thumb-ups that they received.
std::int64_t thumbUpsSeenUntil();
/// Whether the cached log holds one that is neither seen nor returned.
bool hasThumbUpToReturn();

/// The button named "thumbup", or once it has been given, the mark named "thumbuped".
Placement<Node> putThumbUp(bool given, std::function<void()> give);

/// Posts the action behind a spinner. After `onSent` a notice covers the screen, which is thus rebuilt.
void sendThumbUp(VSceneBase* screen, RequestParams params, std::function<void()> onSent = {});

}  // namespace qm
