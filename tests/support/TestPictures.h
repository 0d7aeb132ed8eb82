#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

// Small pictures made on the spot, and a way to compare what was drawn.
namespace qm::test {

inline constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// `colorAt` is asked for each pixel, counted from the top left.
Image paintImage(int width, int height, const std::function<Color(int x, int y)>& colorAt);
// Shades under a fine grain of noise, which a JPEG codes in as many bytes as a photo of a phone's camera (some 5 MB
// at 12 MP); each seed gives another.
Image paintPhoto(int width, int height, int seed);
// A PNG of one grey, its rows deflated as they are made, so that a picture of any size costs only its file.
std::string greyPngFile(int width, int height);
// Registers the picture as a sprite frame of one pixel to the design unit.
void addFrame(const std::string& name, Image image);

// A rectangle of one colour, or of one colour on every other pixel and clear on the rest, shown for `delay`
// hundredths of a second. `disposal` is as the format numbers it.
struct GifPatch {
    int left, top, width, height;
    Color color;
    int disposal = 1;
    bool dotted = false;
    int delay = 10;
};
void writeGif(const std::string& path, int width, int height, const std::vector<GifPatch>& frames);
// A hostile GIF: a canvas of one pixel that carries `frames` interlaced frames of `width` x `height`, each of one
// colour, whose codes stand for the longest strings that the code table holds, so that each byte of the file decodes
// to some 2,700 pixels.
void writeOversizedFrames(const std::string& path, int frames, int width, int height);

::testing::AssertionResult looksLike(Color actual, Color expected, int tolerance = 6);

}  // namespace qm::test
