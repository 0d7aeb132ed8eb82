#pragma once

#include <string>

#include "base/RequestParamData.h"
#include "framework/VSceneBase.h"

/// What a screen tells the three usage logs.
namespace qm {

void trackEvent(const std::string& event, const RequestParams& params = {});
/// Tells the analytics the profile's id, grade and level.
void identifyUser();
/// A page path such as "/Quillmoor/home.shtml".
void logPageView(const std::string& path);
/// A funnel step of an ad or of the mall.
void traceStep(const std::string& step);

/// In willLoad: tracks the start of a visit and keeps its time as the instance data "comein_time".
/// Does nothing when the screen is only being uncovered.
void trackIn(VSceneBase* screen, const std::string& event, const RequestParams& params = {});
/// Device seconds since trackIn; 0 when there was none.
int secondsSinceIn(const VSceneBase* screen);
/// In willExit: tracks the end of a visit. Does nothing when the screen is only being covered.
void trackOut(const VSceneBase* screen, const std::string& event, const RequestParams& params = {});

}  // namespace qm
