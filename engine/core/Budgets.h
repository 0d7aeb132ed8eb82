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
// A picture is shown whatever its sides and pixels: a phone's 200 MP photo, a scrolling screenshot of 1080 x 20000, a
// shop's long picture. It is decoded no larger than it is shown, so its memory is that of the shown pixels, and what
// its decoding costs besides is bounded by the budgets below; only a file that no budget can decode is refused, with
// a line in the log that names the budget. Every cost is known from the header before anything is allocated.
//
// The worker time of a decode, as the pixels that its decoder makes: a JPEG scales in eighths while it decodes, so at
// an avatar's size a 200 MP photo makes a 64th of its pixels, 3.1 MP, and takes 0.5 to 1.2 s, its file read once
// (bench hostile: jpeg_200mp); PNG, WebP and BMP make every pixel. Here a PNG of 50 MP read row by row takes 0.75 s, so
// this is about 2 s of a worker: a 1080 x 20000 screenshot makes 21.6 MP, while a PNG of 65 bytes that declares
// 65535 x 65535 (4.3 G pixels, an hour) is refused.
inline constexpr std::int64_t kDecodeMadePixels = std::int64_t{1} << 27;
// The memory that one decode may hold at most, decoding alone (kDecodingBytes): the picture that it makes and what
// its decoder keeps beside it. Baseline JPEG, lossy WebP and PNG keep a few rows of the file's picture; lossless WebP
// and an interlaced PNG all of it at 4 bytes a pixel, BMP twice that, and a progressive JPEG every coefficient, 2 bytes
// for each sample: 3 bytes a pixel at 4:2:0, 6 at 4:4:4. The most that phones' and editors' progressive photos take:
// 143 MiB for 50 MP at 4:2:0 (bench hostile: jpeg_progressive_50mp), 137 MiB for 24 MP at 4:4:4; a progressive file of
// 108 MP (309 MiB) is refused, a baseline one shown.
inline constexpr std::int64_t kMostDecodingBytes = std::int64_t{192} << 20;
// The work of a progressive JPEG's scans, bounded by its bytes: each scan walks every block of the components that
// it codes, however little it codes for them, so a file of one DC scan and thousands of scans of empty blocks took 6 s
// of a worker for 187 KB and over 15 s for 1 MB (bench hostile: jpeg_scans). A decode may walk its blocks this many
// times over, which takes every real file (a progressive photo walks them some 4 to 10 times), and besides
// kScanBlocksPerByte blocks for each byte of the file, some 50 ns of a worker a byte here, as much as a real
// progressive photo costs (a 50 MP one of 20.7 MB, 1.1 to 1.3 s); past both it stops, refused: in two runs the file
// of 187 KB after 0.05 and 0.08 s, the one of 1 MB after 0.11 and 0.08 s.
inline constexpr std::int64_t kScanPasses = 16;
inline constexpr std::int64_t kScanBlocksPerByte = 4;
// One texture: what the GPUs of many phones still in use take (GL_MAX_TEXTURE_SIZE). A picture that is shown larger
// than that, such as a long one in a shop's description, is kept in several textures that keep it sharp.
inline constexpr int kMaxTextureSide = 4096;
// The most that one decoded picture keeps, in one texture or several: a 12 MP photo at full size, 48 MiB.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{4096} * 3072;
// What the pictures being decoded at once by one loader (the screens' pictures and sheets, the pictures from outside)
// may take between them, by Image::decodingBytes, so that a burst of large ones waits its turn rather than taking the
// memory of all at once. A larger one decodes alone, within kMostDecodingBytes.
inline constexpr std::int64_t kDecodingBytes = std::int64_t{128} << 20;
// How many pictures one loader decodes at once, each on a worker of its own. Two keep a screen's pictures coming
// while a phone's other cores stay with the main thread, sound and downloads; kDecodingBytes bounds their memory.
inline constexpr int kDecodeWorkers = 2;
// The textures of downloaded pictures come to no more than this. Past it the least recently used of those that
// nothing shows go first, and a picture that arrives while the shown ones fill it is decoded smaller, to the room
// that is left, though never below a quarter of its shown sides. It holds the pictures of many screens of a list (a
// tile of 240 units takes 0.1 MiB at 1280 x 720) and some 18 pictures that fill a screen of 1280 x 720.
inline constexpr std::size_t kDownloadedTextureBytes = std::size_t{64} << 20;
// What the main thread sends to the GPU in one frame of the pixels of pictures from outside and of packs
// (`Texture::spreadUpload`): a larger one goes as textures of a strip of its rows each, over several frames, and shows
// once it is there whole, so that a frame keeps its time whatever the picture's size. A driver makes a texture's
// storage at once, at a cost near that of its pixels, hence strips rather than rows sent into one texture. On this
// machine's software GL driver a 12 MP pack picture (4000 x 3000, 46 MiB) sent whole took 40 to 68 ms of the main
// thread in its frame, and as six strips of 8 MiB 4 to 16 ms a frame, the last with its first drawing; a phone's
// GPU driver copies faster. It takes a 1920 x 1080 picture whole.
inline constexpr std::size_t kUploadBytesPerFrame = std::size_t{8} << 20;

// Animations.
// What one playing animation may hold: its canvas, which is also the pixels that its texture keeps to be changed,
// the rectangle that a GIF frame which restores what it covered keeps until it ends, and its frames decoded, from
// the first, as far as they fit (a GIF's at a byte a pixel of the canvas they cover, an animated WebP's as the
// rectangles that they change, at four). When they do not all fit, a frame's worth goes first to the next of the
// others, which a worker decodes from the file before it is due, so that a step only paints it; an animated WebP
// keeps libwebp's decoder for that, two canvases of its own and the file. So the number and size of frames cost
// time, never memory, and the main thread a frame's painting. A canvas is played when it leaves room for a frame
// of its size decoded ahead beside it (a GIF of 4096 x 3072, 48 MiB, leaves 16), or, for a WebP, for the decoder's
// canvases; a larger one would have its frames decoded on the main thread, and is refused. A GIF's records of its
// frames and its two readers of the file are counted too, and a GIF whose records alone would outgrow the budget (a
// million frames of a pixel in 29 MB) is refused as it is listed. bench hostile: 3 frames of 4096 x 3072 that
// restore hold 60 MiB, 62 frames of 1138 x 640 46 MiB (all kept), 300 frames of 1280 x 720 from ffmpeg 63.3 MiB
// (the first 71 kept, the others decoded ahead; 64.3 MiB resident while its records and readers went uncounted),
// 8 frames of 2048 x 1536 36 MiB.
inline constexpr std::int64_t kAnimationBytes = std::int64_t{64} << 20;
// What decoding the frames that an animation keeps may produce, in pixels, on a worker as it loads: a frame costs
// what its decoding produces, not what of it the canvas shows (a GIF's interlaced frame all its rows, one in order
// its rows down to the canvas's bottom, a WebP's the decoder's whole canvas). As many as the budget keeps of frames
// that show all that they decode, so that a real animation keeps all that fits; the frames past it are decoded
// ahead, one at a time, by the movie's worker. bench hostile: a canvas of 1 x 1 under 60 interlaced frames of
// 16384 x 3072 (1.3 MB, 3 G pixels to decode) took 5.4 s of the main thread when every frame was kept for the pixel
// that it shows; now it keeps one and shows in 0.1 s, and the main thread paints a pixel a step.
inline constexpr std::int64_t kAnimationKeptPixels = std::int64_t{64} << 20;
// What catching up with the time may paint in one step besides a canvas's worth: a small animation that fell far
// behind catches up at once (512 x 512 pixels, well under a millisecond), a large one runs late instead.
inline constexpr std::int64_t kAnimationLeastStepPixels = 1 << 18;

// Markup and text.
// What one markup lays out, in characters (a newline too) and elements together, as much as a question may: beyond
// it the text is cut, with "…" where it ends, and elements are left out. No notice, rule text or letter comes near,
// and a hostile markup would otherwise take seconds and hundreds of MiB. bench hostile, each within it: 60,000
// pictures 43 ms and 27 MiB, 512,000 lines 10 ms and 5 MiB, 1 MB of text at width 0 (shaped, and broken where words
// meet, a few characters a line) 20 ms and 4 MiB.
inline constexpr int kMarkupLaidOut = 12'000;
// The narrowest that lines of markup wrap at, so that a line holds more than one character of a common size rather
// than each character being a line and a label of its own.
inline constexpr float kMarkupLeastWidth = 100;
// The largest font size, and the largest length (a width, a line height), that markup may ask for: more than any
// screen shows, and a glyph of that size is still a texture that a phone takes.
inline constexpr float kMarkupLargestFont = 400;
inline constexpr float kMarkupLongest = 20000;

// Archives and packs.
// An archive is judged by what unpacking it puts on disk, as its central directory states it, before a byte of it is
// written: each file rounded up to whole blocks, with a block more for its inode and its name, and a block for each
// folder that the names make on their way down, counted once where a folder's entries come together, as tools list
// them, and more often, never less, elsewhere. Blocks of 4 KiB are what ext4 and f2fs, the file
// systems of a phone's data partition, allocate. How far an archive compresses says nothing: pretty-printed JSON
// shrinks 90 times, a silent clip a thousand, and only the disk that it fills and the time that it takes cost.
inline constexpr std::uint64_t kArchiveBlockBytes = 4096;
// An archive's footprint must fit the free space of the disk, bytes and inodes alike, less this reserve, which is
// what unpacking leaves to all else: a pupil's answers still to be sent, the replies and pictures that the app keeps,
// and other apps. Android tells of low storage only below some hundreds of MB, by which time writes may fail; 256 MiB
// and 4,096 files keep a day of the app's own writes (a reply writes at most some 1 MiB, a screen of pictures a few)
// many times over. Nothing else bounds a pack's size or its number of files: unpacking is a worker's job, which
// takes what the disk takes (a 1.2 GiB course of videos where the disk has room), and a free space that cannot be
// read refuses nothing.
inline constexpr std::uint64_t kArchiveReserveBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kArchiveReserveNodes = 4096;
// An entry whose name is longer is refused. The paths of real packs are under a hundred bytes, and the bound keeps
// the folders that one name makes to 256.
inline constexpr std::size_t kMostArchiveNameBytes = 512;

// Downloads.
// Idle connections kept open for the next transfer, one to a handle. The queue runs at most five downloads at once and
// a few reads of the service beside them; eight keeps a connection for each of those, so that a screen of 40 pictures
// over https opens five connections instead of 40 (scripts/bench: pictures_connections). Each costs a socket and its
// TLS state, some tens of KB, and the server closes what stays idle for long.
inline constexpr std::size_t kKeptConnections = 8;

// Replies of the service.
// What applying one reply may write and copy on the main thread: each entry that its items store or change counts
// once, at the size in which they leave it, in whole blocks with a block more for its file (kArchiveBlockBytes), and
// each byte that they copy into entries counts besides, so that a merge into many elements of one id counts each copy.
// Any reply may write the first, and beyond it the second times its own length as JSON, which it took as long to
// receive and read. Real replies write a few times their length: the sync after a round in the journeys 12 entries, a
// refresh that prolongs a grade's 400 exercises of 5 KB 4.8 MB of blocks in 27 ms (bench hostile: refresh), and 950
// entries of 4 KB, about the most that a small reply may write, take 51 ms (fullest). Those times are the disk's, as
// each entry is a file replaced: on a machine whose disk took 71 to 226 ms for the same 950 replacements by a bare
// loop, they took some 47 and 90 to 105 ms. Counted, a mistake category of
// 3,000 members merged into 10,000 elements of its id (a 50 KB reply that copied 2 GB in 5.8 s and 2 GiB) and 100,000
// entries of a number each (800 MB of blocks) are refused in 1 and 37 ms. A reply past it is refused whole, after its
// clock and a logout that it asks for.
inline constexpr std::uint64_t kReplyLeastWriteBytes = std::uint64_t{8} << 20;
inline constexpr std::uint64_t kReplyWritePerByte = 16;
// The room that applying a reply leaves on the disk for the records that the pupil makes after it, a thousand of
// some 1 KB each: a reply whose entries would take more of the free space is refused, one that writes nothing never.
inline constexpr std::uint64_t kReplyDiskReserve = std::uint64_t{1} << 20;

// Styles, scripts and scenes.
//
// One build of a style (an outermost call of a builder, of `getAction` or of a text getter, with all that it makes
// inside) has the first three. A file that asks for more (templates that double at every level, a repeat of instant
// parts that would run for seconds in one frame, placeholders whose values are copied into every label) gets what
// fits: the nodes beyond so many are left out, each "Repeat" runs only as often as the parts still allowed to run, and
// a text is cut where the build has written so many bytes.
// The project's largest style builds 23 nodes; a template used twice at each of 22 levels builds these 10,000 in
// 9.4 ms and 2.9 MiB.
inline constexpr int kStyleNodes = 10'000;
// Runs of the simple actions in one run of the whole. A run may fall into one frame, since nothing is skipped: a
// "Repeat" of a "Hide" 2^31 - 1 times takes 2 ms in its frame with this many.
inline constexpr std::int64_t kStyleActionRuns = 100'000;
// The bytes of text, placeholders expanded, that one build writes into texts, names, frame names and conditions. The
// project's styles, whose files are under 4 KB, write a few hundred (a user's name, a number, a title); 64 KiB, a
// hundred times as much, built and shown as one label takes 10 to 18 ms (shaped as one run) and 4 to 6 MiB. Without
// it "{$p}" 4,000 times with a 1,000-byte parameter made a 4 MB label from a 17 KB style (340 ms, 179 MiB), and a
// template used 10,000 times copied its texts as often.
inline constexpr std::size_t kStyleTextBytes = std::size_t{64} << 10;
// How deep one build may nest, each node inside another and each template level counting one: builders recurse, and
// the levels must fit the stack of the main thread, which on a phone may be 1 MiB besides what the engine around them
// takes. A level takes at most 320 bytes of stack in the optimised build (bench hostile, template_depth: a template
// within a template 208, a node within a node's children about 320), and this leaves room for a compiler that inlines
// less; a sanitizer's frames take several times as much. The project's styles nest 6 levels, a question's JSON at most
// 15; 15,000 templates in a chain overflowed 8 MiB under a sanitizer, and beyond the depth a build makes nothing.
inline constexpr std::size_t kStyleLevelStackBytes = 512;
inline constexpr std::size_t kStyleStackBytes = std::size_t{512} << 10;
inline constexpr int kStyleDepth = static_cast<int>(kStyleStackBytes / kStyleLevelStackBytes);
// The nodes that a phonics script may hold; those beyond are left out, as an unknown type is. The project's scripts
// hold at most 20 (a game of sections with their prompts), so this leaves room for a stage fifty times as long, and a
// repeat of interval 0 over all of them costs under 0.1 ms in its slowest frame; held whole, 30 MB of script took
// 37 ms a frame and 115 MiB (a repeat of interval 0 over a sequence of delays).
inline constexpr int kScriptNodes = 1'000;

// Questions and the other readers.
//
// What one rendering of a question may lay out, in characters and elements together, and what the parts of one
// question (caption, answer, solution, explanations, typed answers) share when they are laid out together. Beyond it
// text is cut and elements are left out. The longest question of the project's content has some 220 characters, and a
// page of dense text about 2,000; a hostile one laid out whole took seconds and gigabytes, a line for each character
// in a narrow table column, where 800,000 digits in such a cell now take 27 ms.
inline constexpr int kQuestionLaidOut = 12'000;
// The deepest that a question's elements nest, beyond which they are left out: far beyond any real formula (the
// project's deepest question is 15 levels of JSON) and well within the main thread's stack.
inline constexpr int kQuestionDepth = 64;
// The columns of a table and the rows that one cell may span. Spans are the service's word, and must not size the
// grid at will; what lies beyond is left out. The project's widest table has 4 columns.
inline constexpr std::size_t kTableColumns = 64;
inline constexpr std::size_t kTableRowspan = 64;
// The deepest that a JSON text may nest, or it is not read at all: the project's deepest file nests 15 levels, and
// the reader, which recurses, stays within a few hundred KB of the stack.
inline constexpr int kJsonDepth = 256;

// The demo service.
// The most that one request to the demo service may carry, which it reads whole into memory before it parses it. The
// largest that the app sends is a new avatar, the picked photo as it is in Base64: a phone camera's 12 MP JPEG of
// 6 to 12 MB is at most some 17 MB form-encoded, and a 50 MP one of 25 MB some 35 MB. A larger body is refused with
// 413 before it is read, and a request holds at most a few copies of this while it is handled and stored.
inline constexpr std::size_t kDemoRequestBytes = std::size_t{64} << 20;

}  // namespace qm::budget
