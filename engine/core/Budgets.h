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
// An archive is judged by what unpacking it puts on disk, as its central directory states it, before a byte of it is
// written: each file rounded up to whole blocks, with a block more for its inode and its name, and a block for each
// folder that the names make on their way down, each counted once. Blocks of 4 KiB are what ext4 and f2fs, the file
// systems of a phone's data partition, allocate. How far an archive compresses says nothing: pretty-printed JSON
// shrinks 90 times, a silent clip a thousand, and only the disk that it fills and the time that it takes cost.
inline constexpr std::uint64_t kArchiveBlockBytes = 4096;
// An archive's footprint must fit the free space of the disk (a free space that cannot be read refuses nothing) and
// this, whatever the disk. A textbook's 5,000 clips of some 5 s at 64 kbit/s take 200 MB and its 200 page pictures
// of 500 KB another 100, and a phonics pack is a fraction of that: 1 GiB is three times the largest, while the 2 MB
// archive that states 2 GB of zeros is refused in 5 ms rather than unpacked for seconds.
inline constexpr std::uint64_t kMostArchiveDiskBytes = std::uint64_t{1} << 30;
// Files and folders cost time more than room, whatever their depth: on this machine's disk 65,536 empty files unpack
// in 6 s of the worker (each is written under a name of its own and renamed) and 65,536 folders in 4 s, and removing
// them takes 2 to 4 s more. It is as many entries as a zip without its 64-bit extension holds, thirteen times a
// textbook's clips; the 259,072 folders that 1,024 deep names make from 1.1 MB (11 s to unpack and 24 s to remove)
// are refused while they are counted, in 12 ms.
inline constexpr std::uint64_t kMostArchiveNodes = 65536;
// An entry whose name is longer is refused. The paths of real packs are under a hundred bytes, and the bound keeps
// the folders that one name makes to 256.
inline constexpr std::size_t kMostArchiveNameBytes = 512;

// Downloads.
// (each budget here: a named constant, its reason and what it was measured on)

// Replies of the service.
// (each budget here: a named constant, its reason and what it was measured on)

// Styles, scripts and scenes.
// (each budget here: a named constant, its reason and what it was measured on)

// Questions and the other readers.
// (each budget here: a named constant, its reason and what it was measured on)

}  // namespace qm::budget
