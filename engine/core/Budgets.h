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
// Idle connections kept open for the next transfer, one to a handle. The queue runs at most five downloads at once and
// a few reads of the service beside them; eight keeps a connection for each of those, so that a screen of 40 pictures
// over https opens five connections instead of 40 (scripts/bench: pictures_connections). Each costs a socket and its
// TLS state, some tens of KB, and the server closes what stays idle for long.
inline constexpr std::size_t kKeptConnections = 8;

// Replies of the service.
// (each budget here: a named constant, its reason and what it was measured on)

// Styles, scripts and scenes.
// (each budget here: a named constant, its reason and what it was measured on)

// Questions and the other readers.
// (each budget here: a named constant, its reason and what it was measured on)

}  // namespace qm::budget
