#pragma once

#include <functional>
#include <string>

#include "base/Json.h"

/// What the screens around a VideoPanel share.
namespace qm {

class Node;
class VButton;
class VideoPanel;
class VSceneBase;

inline constexpr const char* kMobileDataWarning = "当前网络无Wi-Fi，继续播放可能会被运营商收取流量费用";

/// The height of the picture's centre.
float videoMiddleY();

/// After the panel: the frame that its bars slide under, and a button named "close" that finishes the screen.
VButton* addVideoFrame(VSceneBase* screen);

/// Writes the name, cut to fit, on the board and in the title strip. The brief is question JSON; it may be null.
void setVideoHeading(VideoPanel* panel, const std::string& name, const Json& brief);

/// A popup named "network_prompt". With a network it offers "stop" and "continue"; without one, only "ok".
void addStreamingPrompt(Node* parent, const std::string& message, std::function<void()> onContinue);

/// Sets the panel's beforeStart so that, without Wi-Fi, the first start waits behind that prompt.
void askBeforeStreaming(VideoPanel* panel, Node* promptParent);

/// For the usage logs ("speedup"): how much of the position reached, in whole percent, lies beyond the seconds spent
/// on the screen, as when the pupil skips ahead. 0 without a position, or when the time spent covers it.
int skippedPercent(int positionMs, int secondsSpent);

}  // namespace qm
