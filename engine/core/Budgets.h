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
// Every picture is shown, scaled to what the screen needs, up to the 50 MP of a phone's best camera (8192 x 6144 here)
// and a shop's long picture of 16384 on its long side. A header past these is taken for hostile, and its file is
// refused before anything is allocated. Decoding at the shown size keeps memory to the shown pixels, so these bound
// its time, on a worker: here a 50 MP JPEG takes 0.04 s at an avatar's size and 0.5 s at a whole texture's with
// libjpeg-turbo's scaling, and a PNG of 50 MP read row by row 0.75 s (pictures of few colours; a photo's detail adds).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 6144;
// One texture: what the GPUs of many phones still in use take (GL_MAX_TEXTURE_SIZE). A picture that is shown larger
// than that, such as a long one in a shop's description, is kept in several textures that keep it sharp.
inline constexpr int kMaxTextureSide = 4096;
// The most that one decoded picture keeps, in one texture or several: a 12 MP photo at full size, 48 MiB.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 3072;
// What a decoder may hold besides the picture that it makes. Baseline JPEG, lossy WebP and PNG need a few rows of
// the file's picture; lossless WebP, an interlaced PNG and BMP need all of it at 4 bytes a pixel, and a progressive
// JPEG its coefficients, 3 bytes a pixel in the usual 4:2:0. This takes a 24 MP photo (6000 x 4000) of either kind.
inline constexpr std::int64_t kMaxDecodeWorkBytes = std::int64_t{96} << 20;
// What the pictures being decoded at once by one loader (the screens' pictures and sheets, the pictures from outside)
// may take between them, by Image::decodingBytes, so that a burst of large ones waits its turn rather than taking the
// memory of all at once. A larger one decodes alone.
inline constexpr std::int64_t kDecodingBytes = std::int64_t{128} << 20;
// The textures of downloaded pictures come to no more than this. Past it the least recently used of those that
// nothing shows go first, and a picture that arrives while the shown ones fill it is decoded smaller, to the room
// that is left, though never below a quarter of its shown sides. It holds the pictures of many screens of a list (a
// tile of 240 units takes 0.1 MiB at 1280 x 720) and some 18 pictures that fill a screen of 1280 x 720.
inline constexpr std::size_t kDownloadedTextureBytes = std::size_t{64} << 20;

// Animations.
// (each budget here: a named constant, its reason and what it was measured on)

// Markup and text.
// (each budget here: a named constant, its reason and what it was measured on)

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
