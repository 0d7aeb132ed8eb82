#pragma once

#include <string>

#include "bench/Report.h"

// Each takes one group of measurements at 1280 x 720, and throws when it cannot.
namespace qm::bench {

void measureMemory(Report& report);
void measureFrames(Report& report);
void measureStart(Report& report);
void measureQuestions(Report& report);
// A screen of small pictures over https: time, connections and TLS handshakes.
void measureDownloads(Report& report);
// Frames while large pictures arrive.
void measurePictures(Report& report);
// Inputs that once took seconds or gigabytes.
void measureHostile(Report& report);
// One of those inputs, in a process of its own, printing its figures.
void runHostileCase(const std::string& name);

}  // namespace qm::bench
