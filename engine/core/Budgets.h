#pragma once

#include <cstddef>
#include <cstdint>

// What the app will spend on any one piece of data from outside: a picture, an animation, an archive, a reply of
// the service, a style, a script, a markup. Each budget bounds a cost (memory, time, disk, main-thread time), never
// the size of something that a real service, shop or camera sends; what is too large to show at once is shown
// scaled or in pieces. Every number says why it is what it is and what it was measured on.
//
// This header sits at the bottom of the include order so that every reader, from the engine up, takes its budget
// from here. ARCHITECTURE.md lists them all.
namespace qm::budget {

// Pictures.
// (each budget here: a named constant, its reason and what it was measured on)

// Animations.
// What one playing animation may hold: its canvas, which is also the pixels that its texture keeps to be changed,
// the rectangle that a frame which restores what it covered keeps until it ends, and its frames decoded, from the
// first, as far as they fit; the others are decoded from the file, which stays open, as they are shown. So the
// number and size of frames cost time, never memory. The canvas of the largest picture (4096 x 3072, 48 MiB) fits
// with a third of it besides; a frame that would restore more has its rectangle painted again from the frames
// before it. A larger canvas is refused. bench hostile: 3 frames of 4096 x 3072 that restore hold 60 MiB, 62 frames
// of 1138 x 640 46 MiB (all kept), 8 frames of 2048 x 1536 36 MiB.
inline constexpr std::int64_t kAnimationBytes = std::int64_t{64} << 20;
// What catching up with the time may paint in one step besides a canvas's worth: a small animation that fell far
// behind catches up at once (512 x 512 pixels, well under a millisecond), a large one runs late instead.
inline constexpr std::int64_t kAnimationLeastStepPixels = 1 << 18;

// Markup and text.
// What one markup lays out, in characters (a newline too) and elements together, as much as a question may: beyond
// it the text is cut, with "…" where it ends, and elements are left out. No notice, rule text or letter comes near,
// and a hostile markup would otherwise take seconds and hundreds of MiB. bench hostile, each within it: 60,000
// pictures 43 ms and 27 MiB, 512,000 lines 10 ms and 5 MiB, 1 MB of text at width 0 11 ms and 3 MiB.
inline constexpr int kMarkupLaidOut = 12'000;
// The narrowest that lines of markup wrap at, so that a line holds more than one character of a common size rather
// than each character being a line and a label of its own.
inline constexpr float kMarkupLeastWidth = 100;
// The largest font size, and the largest length (a width, a line height), that markup may ask for: more than any
// screen shows, and a glyph of that size is still a texture that a phone takes.
inline constexpr float kMarkupLargestFont = 400;
inline constexpr float kMarkupLongest = 20000;

// Archives and packs.
// (each budget here: a named constant, its reason and what it was measured on)

// Downloads.
// (each budget here: a named constant, its reason and what it was measured on)

// Replies of the service.
// (each budget here: a named constant, its reason and what it was measured on)

// Styles, scripts and scenes.
// (each budget here: a named constant, its reason and what it was measured on)

// Questions and the other readers.
// (each budget here: a named constant, its reason and what it was measured on)

}  // namespace qm::budget
