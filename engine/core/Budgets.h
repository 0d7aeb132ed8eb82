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
// (each budget here: a named constant, its reason and what it was measured on)

// Markup and text.
// (each budget here: a named constant, its reason and what it was measured on)

// Archives and packs.
// (each budget here: a named constant, its reason and what it was measured on)

// Downloads.
// (each budget here: a named constant, its reason and what it was measured on)

// Replies of the service.
// The entries that one reply may write, each a file of its own that takes at least a disk block and some 0.1 ms to
// write: counted are those of its items, the lists that its patches name, a pack's records and the refresh stamp. The
// largest replies of the demo service in the journeys, the sync after a round, write 12 (profile, items, messages,
// task, boards, the stage list and the three chapter lists that name the chapter); a batch of ten rounds in as many
// chapters would write some 25, and the items of a real reply name at most a grade's courses and chapters, a few
// dozen. At 256 a reply writes at most about 1 MiB of blocks in 30 ms; one that would write more is refused whole,
// as a reply that is not the service's.
inline constexpr int kReplyEntries = 256;

// Styles, scripts and scenes.
// (each budget here: a named constant, its reason and what it was measured on)

// Questions and the other readers.
// (each budget here: a named constant, its reason and what it was measured on)

}  // namespace qm::budget
