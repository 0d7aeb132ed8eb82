/*
 * Builds altered and enlarged inputs for archives, XML, GIF, still pictures, JSON and style files.
 * The mutating functions take an input apart, make a few random changes to its structure and write
 * it out again. The amplifying ones return a description, a builder that makes the input for a
 * given number of times, the number chosen and the most allowed. The builders made here draw
 * nothing at random themselves: choices are made beforehand, so a count gives the same bytes
 * again. Input that cannot be taken apart falls back to the mutator's own work on plain bytes.
 */
#include "tests/fuzz/Formats.h"

#include <gif_lib.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/Json.h"
#include "base/Text.h"
#include "tests/support/DeflatedZip.h"

namespace qm::test {
namespace {

// Lowest byte first, as ZIP and GIF store numbers: 0x0102 in two bytes becomes 02 01. A size above
// four would shift by more bits than the number has.
void putNumber(std::string& bytes, std::uint32_t number, int size) {
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(number >> 8 * index);
}

// Overwrites in place and does not lengthen the string: bytes that would fall past its end are
// dropped. With bigEndian the highest byte comes first, so 0x1234 in two bytes is 12 34, otherwise
// 34 12.
void setNumber(std::string& bytes, std::size_t at, std::uint32_t number, int size, bool bigEndian) {
    for (int index = 0; index < size && at + index < bytes.size(); ++index)
        bytes[at + index] = static_cast<char>(number >> 8 * (bigEndian ? size - 1 - index : index));
}

// Bytes past the end count as zero: a big-endian pair of which just 12 is left reads as 0x1200.
std::uint32_t numberAt(const std::string& bytes, std::size_t at, int size, bool bigEndian) {
    std::uint32_t number = 0;
    for (int index = 0; index < size && at + index < bytes.size(); ++index) {
        // A plain char above 0x7F may be negative, and its sign would fill the upper bits of the
        // number.
        const std::uint32_t byte = static_cast<unsigned char>(bytes[at + index]);
        number |= byte << 8 * (bigEndian ? size - 1 - index : index);
    }
    return number;
}

// One entry as the archive stores it.
struct Packed {
    std::string name;
    std::string data;
    // Both describe the unpacked content; the packed size is that of data.
    std::uint32_t crc, size;
    bool deflated;
};

Packed packPart(const ZipPart& part) {
    // Taken over the content before it is deflated, as the format demands, whichever way the entry
    // is stored.
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.bytes.data()), part.bytes.size()));
    return {part.name, part.deflated ? rawDeflated(part.bytes) : part.bytes, crc,
            static_cast<std::uint32_t>(part.bytes.size()), part.deflated};
}

// The fixed fields that the local header and the central directory share, from the version needed on.
std::string commonFields(const Packed& entry) {
    std::string fields;
    putNumber(fields, 20, 2);
    putNumber(fields, 0, 2);
    putNumber(fields, entry.deflated ? Z_DEFLATED : 0, 2);
    putNumber(fields, 0, 2);
    putNumber(fields, 0x21, 2);  // 1 January 1980
    putNumber(fields, entry.crc, 4);
    putNumber(fields, static_cast<std::uint32_t>(entry.data.size()), 4);
    putNumber(fields, entry.size, 4);
    putNumber(fields, static_cast<std::uint32_t>(entry.name.size()), 2);
    // No extra field, so in a local header the name is followed directly by the data.
    putNumber(fields, 0, 2);
    return fields;
}

// Writes the entries and gathers the directory in the same pass, because the directory repeats
// their fields and adds the offset at which each begins. Names are written as they stand,
// duplicates included. The end record has two bytes for the number of entries, which is why the
// amplifiers keep within kMostEntries.
std::string packAll(const std::vector<const Packed*>& entries) {
    std::string archive, directory;
    for (const Packed* entry : entries) {
        const auto offset = static_cast<std::uint32_t>(archive.size());
        putNumber(archive, 0x04034B50, 4);
        archive += commonFields(*entry) + entry->name + entry->data;
        putNumber(directory, 0x02014B50, 4);
        putNumber(directory, 20, 2);
        directory += commonFields(*entry);
        putNumber(directory, 0, 2);  // comment
        putNumber(directory, 0, 2);  // disk
        putNumber(directory, 0, 2);  // internal attributes
        putNumber(directory, 0, 4);  // external attributes
        putNumber(directory, offset, 4);
        directory += entry->name;
    }
    // Taken before the directory is appended, as the end record has to say where the directory
    // starts.
    const auto start = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    putNumber(archive, 0x06054B50, 4);
    // Four bytes at once for two fields, the number of this disk and that of the disk where the
    // directory starts.
    putNumber(archive, 0, 4);
    // The entries on this disk, then the entries in all, which are equal for an archive in one
    // part.
    putNumber(archive, static_cast<std::uint32_t>(entries.size()), 2);
    putNumber(archive, static_cast<std::uint32_t>(entries.size()), 2);
    putNumber(archive, static_cast<std::uint32_t>(directory.size()), 4);
    putNumber(archive, start, 4);
    putNumber(archive, 0, 2);
    return archive;
}

// The name of the `index`th copy of an entry; a folder stays a folder.
std::string copyName(const std::string& name, std::size_t index) {
    // The slash has to stay last, as it is what marks a folder: copy 3 of "x/" is "x-3/", while
    // that of "a.png" is "a.png-3".
    if (name.ends_with('/')) return name.substr(0, name.size() - 1) + "-" + std::to_string(index) + "/";
    return name + "-" + std::to_string(index);
}

// The most entries that an archive without the 64-bit extension can list.
constexpr std::size_t kMostEntries = 0xFFFF;
// The most that an amplified entry unpacks to.
constexpr std::size_t kMostEntryContent = 16 << 20;

// Printed compactly, without indents or line breaks, so that an element printed alone reads the
// same as within its document. amplifyXml searches for it on that ground.
std::string printed(const tinyxml2::XMLNode& node) {
    tinyxml2::XMLPrinter printer(nullptr, true);
    node.Accept(&printer);
    return printer.CStr();
}

// Depth first, in the order of the document. The parent itself is left out, so a caller that wants
// the root adds it.
void collectElements(tinyxml2::XMLElement* parent, std::vector<tinyxml2::XMLElement*>& found) {
    for (auto* element = parent->FirstChildElement(); element; element = element->NextSiblingElement()) {
        found.push_back(element);
        collectElements(element, found);
    }
}

constexpr const char* kTellingValues[] = {"0", "-1", "1e308", "NaN", "99999999", "3.5", "", "28676", "-2147483648"};

// One change to a parsed document; false when it found nothing to change.
bool changeXml(tinyxml2::XMLDocument& document, Mutator& mutator, const std::vector<std::string>& others) {
    // Collected afresh for each change, as a deletion leaves pointers to the removed elements
    // dangling.
    std::vector<tinyxml2::XMLElement*> elements;
    if (auto* root = document.RootElement()) elements.push_back(root), collectElements(root, elements);
    if (elements.empty()) return false;
    tinyxml2::XMLElement* element = elements[mutator.below(elements.size())];
    std::vector<const tinyxml2::XMLAttribute*> attributes;
    for (auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        attributes.push_back(attribute);
    const bool isRoot = element == document.RootElement();
    switch (mutator.below(7)) {
        case 0:
            if (attributes.empty()) return false;
            if (const std::string name = attributes[mutator.below(attributes.size())]->Name(); mutator.below(2)) {
                element->SetAttribute(name.c_str(), kTellingValues[mutator.below(std::size(kTellingValues))]);
            } else {
                element->SetAttribute(name.c_str(), mutator.mutate(element->Attribute(name.c_str()), others).c_str());
            }
            return true;
        case 1:
            // The root is neither doubled nor deleted, so the document keeps one root element.
            if (isRoot) return false;
            element->Parent()->InsertAfterChild(element, element->DeepClone(&document));
            return true;
        // The clone is complete before it is inserted, so it does not contain itself; a change
        // like this at the root nearly doubles the document.
        case 2: element->InsertEndChild(element->DeepClone(&document)); return true;
        case 3:
            if (isRoot) return false;
            element->Parent()->DeleteChild(element);
            return true;
        // Copied first, as the name or value may be the element's own, which setting it frees.
        case 4: element->SetName(std::string(elements[mutator.below(elements.size())]->Name()).c_str()); return true;
        case 5: {
            const auto* other = elements[mutator.below(elements.size())]->FirstAttribute();
            if (!other) return false;
            element->SetAttribute(std::string(other->Name()).c_str(), std::string(other->Value()).c_str());
            return true;
        }
        default:
            // GetText gives null for an element that does not begin with text, and a string cannot
            // be made from null.
            element->SetText(mutator.mutate(element->GetText() ? element->GetText() : "", others).c_str());
            return true;
    }
}

// A GIF taken apart into what its frames say.
struct Movie {
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        // The delay counts hundredths of a second, so 10 stands for 0.1 s.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 10, NO_TRANSPARENT_COLOR};
        std::vector<GifColorType> colors;  // its own palette, if it has one
        // Palette indices row by row, width times height of them; resize reads them by that rule.
        std::vector<GifByteType> pixels;
    };
    int width = 0, height = 0;
    std::vector<GifColorType> colors;
    std::vector<Frame> frames;
};

// Gives nothing when the library cannot open the bytes or read them to the end. Callers test
// separately for a movie without frames.
std::optional<Movie> readMovie(const std::string& bytes) {
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{bytes};
    // Captures nothing, as the library takes a plain function pointer; the position in the bytes
    // travels in UserData instead.
    const auto read = [](GifFileType* file, GifByteType* into, int wanted) {
        auto& source = *static_cast<Reader*>(file->UserData);
        // Near the end fewer bytes than wanted are handed over, which the library takes as a
        // failed read.
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(wanted), source.bytes.size() - source.at);
        std::memcpy(into, source.bytes.data() + source.at, count);
        source.at += count;
        return static_cast<int>(count);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    if (!gif) return std::nullopt;
    std::optional<Movie> movie;
    if (DGifSlurp(gif) == GIF_OK) {
        movie.emplace();
        movie->width = gif->SWidth;
        movie->height = gif->SHeight;
        if (gif->SColorMap)
            movie->colors.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
        for (int index = 0; index < gif->ImageCount; ++index) {
            const SavedImage& image = gif->SavedImages[index];
            Movie::Frame frame{image.ImageDesc.Left, image.ImageDesc.Top, image.ImageDesc.Width,
                               image.ImageDesc.Height};
            // Leaves control untouched when the frame has no such block, so the defaults of Frame
            // stand.
            DGifSavedExtensionToGCB(gif, index, &frame.control);
            if (const ColorMapObject* own = image.ImageDesc.ColorMap)
                frame.colors.assign(own->Colors, own->Colors + own->ColorCount);
            frame.pixels.assign(image.RasterBits, image.RasterBits + std::size_t(frame.width) * frame.height);
            movie->frames.push_back(std::move(frame));
        }
    }
    // Frees the library's pixels and palettes, which is why the movie holds copies of them.
    DGifCloseFile(gif, &error);
    return movie;
}

// The bits of a palette's size, as the format writes it, for at least two colours.
int paletteBits(std::size_t colors) {
    // Counts the bits for a table of 2, 4, 8 and so on up to 256 colours: two colours need 1, five
    // need 3, and more than 256 stop at 8.
    int bits = 1;
    while ((std::size_t{1} << bits) < colors && bits < 8) ++bits;
    return bits;
}

// The format knows just powers of two, so the palette is filled up with black: three colours
// become four entries, 12 bytes. The size in the header comes from the same paletteBits, or a
// reader would look for the next field in the wrong place.
void putPalette(std::string& bytes, const std::vector<GifColorType>& colors) {
    for (std::size_t index = 0; index < std::size_t{1} << paletteBits(colors.size()); ++index) {
        const GifColorType color = index < colors.size() ? colors[index] : GifColorType{};
        bytes += {static_cast<char>(color.Red), static_cast<char>(color.Green), static_cast<char>(color.Blue)};
    }
}

// Pixels of eight bits as LZW codes in blocks of at most 255 bytes, each code as wide as the decoder expects it.
// A table of every code's successors, marked with the generation of the table, makes each pixel one look-up.
std::string compressed(const std::vector<GifByteType>& pixels) {
    // Code 256 empties the table and 257 ends the data, so new strings are numbered from 258.
    // Codes start at nine bits and stop at twelve, which gives the limit of 4096.
    constexpr int kFirstWidth = 9, kMostCodes = 4096, kClear = 256, kEnd = 257;
    // The entry for a prefix and a pixel holds the generation in its upper 20 bits and the code in
    // its lower 12. Raising the generation thus empties a table of about a million entries without
    // writing to it. Both variables live on between calls, so two calls must not run at the same
    // time.
    static std::vector<std::uint32_t> successors(kMostCodes * 256);
    static std::uint32_t generation = 0;
    std::string packed, block;
    std::uint32_t pending = 0;
    int pendingBits = 0, width = kFirstWidth, next = kEnd + 1;
    // The length goes first and in a single byte, hence the flush at 255.
    const auto flushBlock = [&] {
        packed += static_cast<char>(block.size());
        packed += block;
        block.clear();
    };
    const auto put = [&](int code) {
        // Codes are packed from the lowest bit up. At most seven bits wait between calls, so with
        // twelve more they fit well into 32.
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        for (pendingBits += width; pendingBits >= 8; pendingBits -= 8, pending >>= 8) {
            block += static_cast<char>(pending & 0xFF);
            if (block.size() == 255) flushBlock();
        }
        // The caller raises next after this, so here it still equals the decoder's next free code,
        // which runs one string behind. When it reaches 512, the following code has ten bits.
        // Tested after the raise, the width would grow one code too early for the decoder.
        if (next >= 1 << width && width < 12) ++width;
    };
    const auto clear = [&] {
        put(kClear);
        // Marks of the generation that comes round again are wiped first.
        if ((++generation & 0xFFFFF) == 0) {
            std::ranges::fill(successors, 0);
            // Steps over generation 0, which the wiped entries would match.
            ++generation;
        }
        // Reset after the clear code has been put, as the decoder still reads that one at the old
        // width.
        width = kFirstWidth;
        next = kEnd + 1;
    };
    // The code size for eight-bit pixels, whatever the size of the palette; the first codes are
    // one bit wider because of the two special ones.
    packed += static_cast<char>(8);
    clear();
    if (!pixels.empty()) {
        // Pixels 7, 7, 7 come out as 256, 7, 258, 257. The first pair is new, so 7 is put and the
        // pair becomes 258. The third pixel extends the second to that pair, which is put after
        // the loop.
        int prefix = pixels[0];
        for (std::size_t at = 1; at < pixels.size(); ++at) {
            // A reference, so that the same look-up also gives the place where a new string is
            // noted.
            std::uint32_t& found = successors[static_cast<std::size_t>(prefix) * 256 + pixels[at]];
            if (found >> 12 == (generation & 0xFFFFF)) {
                prefix = static_cast<int>(found & 0xFFF);
                continue;
            }
            put(prefix);
            // Once 4096 codes are given out there is none left for this string, so the table is
            // emptied and numbering starts again.
            if (next < kMostCodes) {
                found = (generation & 0xFFFFF) << 12 | static_cast<std::uint32_t>(next++);
            } else {
                clear();
            }
            prefix = pixels[at];
        }
        put(prefix);
    }
    put(kEnd);
    // The bits left over fill one last byte, with zeros above them.
    if (pendingBits > 0) block += static_cast<char>(pending & 0xFF);
    if (!block.empty()) flushBlock();
    // An empty block closes the data. As a char the zero is appended, whereas an empty text would
    // add nothing.
    return packed + '\0';
}

// Written by hand rather than through the library, whose encoder takes seconds for the largest frames.
std::string writeMovie(const Movie& movie) {
    std::string bytes = "GIF89a";
    const auto put16 = [&](int number) { putNumber(bytes, static_cast<std::uint32_t>(number), 2); };
    put16(movie.width);
    put16(movie.height);
    // The high bits announce a shared palette and eight bits for each primary colour; the low
    // three hold the palette's bits less one. 256 colours give 0xF7, and no palette gives 0.
    bytes += static_cast<char>(movie.colors.empty() ? 0 : 0xF0 | (paletteBits(movie.colors.size()) - 1));
    // Background index and aspect ratio. A list of chars keeps both zeros, where a text would end
    // at the first.
    bytes += {'\0', '\0'};
    if (!movie.colors.empty()) putPalette(bytes, movie.colors);
    for (const auto& frame : movie.frames) {
        const GraphicsControlBlock& control = frame.control;
        const bool transparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
        // Disposal stands in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with a
        // transparent colour gives 9.
        bytes += {'\x21', '\xF9', '\x04', static_cast<char>((control.DisposalMode & 7) << 2 | transparent)};
        put16(control.DelayTime);
        // Without transparency the index is written as 0 and the cleared flag makes it void. The
        // zero after it ends the control block, and 2C opens the frame proper.
        bytes += {static_cast<char>(transparent ? control.TransparentColor : 0), '\0', '\x2C'};
        put16(frame.left);
        put16(frame.top);
        put16(frame.width);
        put16(frame.height);
        // The bit for interlacing stays off, so the rows go out from top to bottom as the frame
        // holds them.
        bytes += static_cast<char>(frame.colors.empty() ? 0 : 0x80 | (paletteBits(frame.colors.size()) - 1));
        if (!frame.colors.empty()) putPalette(bytes, frame.colors);
        bytes += compressed(frame.pixels);
    }
    return bytes + ';';
}

// The frame's pixels stretched to its new sides, by the nearest pixel.
void resize(Movie::Frame& frame, int width, int height) {
    std::vector<GifByteType> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Finds the source row first and then its start, so the division has to come before the
        // multiplication by the width. A height of 2 stretched to 4 reads rows 0, 0, 1, 1. Working
        // in size_t keeps the products from overflowing an int.
        const std::size_t from = static_cast<std::size_t>(y) * frame.height / height * frame.width;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                frame.pixels[from + static_cast<std::size_t>(x) * frame.width / width];
    }
    // Replaced after the loops, which still read the old pixels and sides.
    frame.pixels = std::move(pixels);
    frame.width = width;
    frame.height = height;
}

// The most frames that a movie is amplified to. The GIF library lists the frames that it reads in an array that
// grows by one for each, which a sanitizer's allocator copies whole each time: beyond this that alone would take
// seconds in a sanitized run.
constexpr std::size_t kMostFrames = 8192;
// The largest side that a GIF can declare, and twice the largest that the app decodes.
constexpr int kMostGifSide = 0xFFFF;
// A double, so that dividing it by a side keeps the fraction.
constexpr double kMostSide = 16384;
// The most pixels that an amplified movie's frames hold together, which bounds the time that writing it takes.
constexpr double kMostMoviePixels = 1.25 * 4096 * 4096;

// A side stays at one pixel or more and within the two bytes that the file has for it: 40000
// doubled becomes 65535.
int scaled(int side, double factor) {
    return std::clamp(static_cast<int>(std::lround(side * factor)), 1, kMostGifSide);
}

// Unlike a side, an offset may be 0.
int placed(int offset, double factor) {
    return std::clamp(static_cast<int>(std::lround(offset * factor)), 0, kMostGifSide);
}

// A side of a picture, its place in the file and how it is written there.
struct Side {
    std::size_t at;
    int size;
    bool bigEndian;
};

// Where a picture's sides stand, or nothing for a format that is not known.
struct Declared {
    std::string format;
    std::uint32_t width = 0, height = 0;
    // The largest side that write may be given. For lossless WebP it is 0x4000, one more than 14
    // bits hold, as the file stores the side less one.
    std::uint32_t most = 0;
    // Empty when no sides were found, which amplifyPicture tests first. It changes the string it
    // is given, at places worked out from the picture examined, so it suits copies of that
    // picture.
    std::function<void(std::string&, std::uint32_t, std::uint32_t)> write;
};

Declared declaredSides(const std::string& bytes) {
    // Makes the writer for formats that keep their sides as plain numbers, with a last step for
    // whatever depends on them. It captures by value, as the writer is used after this function
    // has returned.
    const auto plain = [](Side width, Side height, std::function<void(std::string&)> after = {}) {
        return [=](std::string& picture, std::uint32_t w, std::uint32_t h) {
            setNumber(picture, width.at, w, width.size, width.bigEndian);
            setNumber(picture, height.at, h, height.size, height.bigEndian);
            if (after) after(picture);
        };
    };
    if (bytes.starts_with("\x89PNG") && bytes.size() > 33) {
        // The header chunk's CRC covers its type and its data.
        const auto fixCrc = [](std::string& picture) {
            // Four bytes of type and thirteen of data start at 12, and the checksum follows at 29.
            // It has to be computed after both sides are written, or a decoder that checks it
            // would refuse the header.
            setNumber(picture, 29, crc32(0, reinterpret_cast<const Bytef*>(picture.data() + 12), 17), 4, true);
        };
        return {"PNG", numberAt(bytes, 16, 4, true), numberAt(bytes, 20, 4, true), 1u << 30,
                plain({16, 4, true}, {20, 4, true}, fixCrc)};
    }
    if (bytes.starts_with("BM") && bytes.size() > 26)
        return {"BMP", numberAt(bytes, 18, 4, false), numberAt(bytes, 22, 4, false), 1u << 30,
                plain({18, 4, false}, {22, 4, false})};
    if (bytes.starts_with("\xFF\xD8")) {
        // Goes from segment to segment. A segment's length counts its own two bytes but not the
        // two of the marker, hence the 2 added in each step. The position therefore moves on even
        // where the length reads as 0, and the walk ends.
        for (std::size_t at = 2; at + 9 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF;) {
            const int marker = static_cast<unsigned char>(bytes[at + 1]);
            // The markers C0 to CF open a frame, except C4, C8 and CC. The frame header gives the
            // height before the width.
            if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return {"JPEG", numberAt(bytes, at + 7, 2, true), numberAt(bytes, at + 5, 2, true), 0xFFFF,
                        plain({at + 7, 2, true}, {at + 5, 2, true})};
            at += 2 + numberAt(bytes, at + 2, 2, true);
        }
        return {};
    }
    if (!bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WEBP") return {};
    // The canvas of an extended file, and in any case the first picture's own sides.
    const bool extended = bytes.substr(12, 4) == "VP8X";
    // Twelve bytes of file header and eight of chunk header come before the canvas chunk's
    // content. With the usual ten bytes of content the next chunk begins at 30.
    const std::size_t chunk = extended ? 20 + numberAt(bytes, 16, 4, false) : 12;
    const auto writeCanvas = [extended](std::string& picture, std::uint32_t w, std::uint32_t h) {
        if (!extended) return;
        // The canvas stores its sides less one, in three bytes each.
        setNumber(picture, 24, w - 1, 3, false);
        setNumber(picture, 27, h - 1, 3, false);
    };
    if (bytes.substr(chunk, 4) == "VP8L" && bytes.size() > chunk + 13) {
        // The width less one lies in the lowest 14 bits and the height less one in the next 14:
        // 100 x 50 is stored as 99 | 49 << 14.
        const std::uint32_t sides = numberAt(bytes, chunk + 9, 4, false);
        return {"lossless WebP", (sides & 0x3FFF) + 1, (sides >> 14 & 0x3FFF) + 1, 0x4000,
                [=](std::string& picture, std::uint32_t w, std::uint32_t h) {
                    // The top four bits do not belong to the sides and are carried over.
                    const std::uint32_t kept = numberAt(picture, chunk + 9, 4, false) & 0xF0000000;
                    setNumber(picture, chunk + 9, kept | (w - 1) | (h - 1) << 14, 4, false);
                    writeCanvas(picture, w, h);
                }};
    }
    // Eight bytes of chunk header, three of frame tag and three of start code come before the two
    // sides.
    if (bytes.substr(chunk, 4) == "VP8 " && bytes.size() > chunk + 18) {
        // Each side keeps its two bits of scaling.
        return {"WebP", numberAt(bytes, chunk + 14, 2, false) & 0x3FFF, numberAt(bytes, chunk + 16, 2, false) & 0x3FFF,
                0x3FFF, [=](std::string& picture, std::uint32_t w, std::uint32_t h) {
                    setNumber(picture, chunk + 14, (numberAt(picture, chunk + 14, 2, false) & 0xC000) | w, 2, false);
                    setNumber(picture, chunk + 16, (numberAt(picture, chunk + 16, 2, false) & 0xC000) | h, 2, false);
                    writeCanvas(picture, w, h);
                }};
    }
    return {};
}

}  // namespace

std::string packZip(const ZipParts& parts) {
    std::vector<Packed> packed;
    for (const auto& part : parts) packed.push_back(packPart(part));
    std::vector<const Packed*> entries;
    // Pointers are taken once the list is complete, as its growth would move the entries.
    for (const auto& entry : packed) entries.push_back(&entry);
    return packAll(entries);
}

ZipParts mutateZip(ZipParts parts, Mutator& mutator, const std::vector<std::string>& others) {
    // One to three changes, which may fall on the same entry and build on each other.
    for (std::size_t times = 1 + mutator.below(3); times > 0; --times) {
        // An earlier turn may have deleted the last entry, and the choice below needs one.
        if (parts.empty()) parts.push_back({"empty", ""});
        ZipPart& part = parts[mutator.below(parts.size())];
        switch (mutator.below(6)) {
            case 0: part.bytes = mutator.mutate(part.bytes, others); break;
            case 1: part.name = mutator.mutate(part.name, others); break;
            // The copy is fully built before the list grows, so reading part here is still valid;
            // after the growth it may dangle.
            case 2: parts.push_back({copyName(part.name, parts.size()), part.bytes, part.deflated}); break;
            // The position is worked out from the entry's address within the list.
            case 3: parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(&part - parts.data())); break;
            case 4: part.deflated = !part.deflated; break;
            default:
                if (!others.empty())
                    parts.push_back({copyName("other", parts.size()), others[mutator.below(others.size())]});
        }
    }
    return parts;
}

namespace {

// The longest name that an entry is given: a path of 255 levels, as one a file system takes whole.
constexpr std::size_t kLongestEntryName = 511;

// A folder entry copied, each copy a path of its own many levels deep, so that each makes as many folders.
Amplified amplifyFolders(const ZipParts& parts, std::size_t chosen, Mutator& mutator) {
    const std::string folder = parts[chosen].name;
    // The deepest that fits half the time, or fewer levels.
    const std::size_t room = (kLongestEntryName - std::min(kLongestEntryName, folder.size() + 8)) / 2;
    // The draw needs at least one value to choose from, so even without room there is one level.
    const std::size_t levels = mutator.below(2) ? room : 1 + mutator.below(std::max<std::size_t>(room, 1));
    std::string below;
    for (std::size_t level = 0; level < levels; ++level) below += "f/";
    // The name is written twice, in the local header and in the directory; 64 more bytes each time
    // cover their fixed fields of 30 and 46.
    const std::size_t copyBytes = 2 * (folder.size() + 8 + below.size() + 64);
    const std::size_t most = std::clamp<std::size_t>(kMostInputBytes / copyBytes, 1, kMostEntries - parts.size());
    return {format("folder entry \"%s\" copied, each %zu levels deeper", folder, levels),
            [parts, chosen, below](std::size_t times) {
                ZipParts grown = parts;
                // The folder already in the archive counts as the first, so one time gives the
                // archive unchanged.
                for (std::size_t index = 1; index < times; ++index)
                    grown.push_back({copyName(parts[chosen].name, index) + below, "", false});
                return packZip(grown);
            },
            mutator.timesBetween(std::min<std::size_t>(100, most), most), most};
}

}  // namespace

Amplified amplifyZip(const ZipParts& parts, Mutator& mutator) {
    if (parts.empty()) return {"an empty archive", [](std::size_t) { return packZip({}); }};
    const std::size_t chosen = mutator.below(parts.size());
    ZipPart part = parts[chosen];
    // The content perhaps made of one of its pieces, repeated.
    const auto pieceOf = [&mutator](const std::string& bytes) {
        // The start lies within the bytes and the length is at least one, so the piece is not
        // empty. The limit on repeats is divided by its size.
        return bytes.empty() ? std::string(1, '\0') : bytes.substr(mutator.below(bytes.size()), 1 + mutator.below(16));
    };
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string bytes;
        bytes.reserve(piece.size() * times);
        for (std::size_t time = 0; time < times; ++time) bytes += piece;
        return bytes;
    };
    if (part.name.ends_with('/') && mutator.below(2)) return amplifyFolders(parts, chosen, mutator);
    // Half the time a zero byte, which deflates to very little when repeated.
    const std::string piece = mutator.below(2) ? std::string(1, '\0') : pieceOf(part.bytes);
    const std::size_t mostContent = kMostEntryContent / piece.size();
    // One time in three a single entry's content grows; otherwise the number of entries does.
    if (mutator.below(3) == 0) {
        // The content grows.
        const std::string name = part.name;
        return {format("entry \"%s\" of %zu-byte piece repeated", name, piece.size()),
                [parts, chosen, piece, repeated](std::size_t times) {
                    ZipParts grown = parts;
                    grown[chosen].bytes = repeated(piece, times);
                    // Deflated whatever it was before, so the archive stays small while the
                    // content grows.
                    grown[chosen].deflated = true;
                    return packZip(grown);
                },
                mutator.timesBetween(kFewestRepeats, mostContent), mostContent};
    }
    // The entry is copied, its content perhaps first made large.
    const std::size_t pieces = mutator.below(2) ? mutator.timesBetween(kFewestRepeats, mostContent / 16) : 0;
    if (pieces) part = {part.name, repeated(piece, pieces), true};
    // Packed once and shared by the builder's calls. The copies differ just in name, which neither
    // the checksum nor the deflated data covers, so neither is computed again.
    const auto entry = std::make_shared<Packed>(packPart(part));
    const auto rest = std::make_shared<std::vector<Packed>>();
    for (std::size_t index = 0; index < parts.size(); ++index)
        if (index != chosen) rest->push_back(packPart(parts[index]));
    // The data is stored once for a copy, its name twice, with room for both headers.
    const std::size_t copyBytes = entry->data.size() + 2 * (entry->name.size() + 64);
    const std::size_t most = std::clamp<std::size_t>(kMostInputBytes / copyBytes, 1, kMostEntries - parts.size());
    return {format("entry \"%s\" of %u bytes (%zu packed) copied", part.name, entry->size, entry->data.size()),
            [entry, rest](std::size_t times) {
                std::vector<Packed> copies;
                copies.reserve(times);
                for (std::size_t index = 0; index < times; ++index) {
                    copies.push_back(*entry);
                    // The first keeps its own name, so one time gives the entries of the archive
                    // without an addition.
                    if (index) copies.back().name = copyName(entry->name, index);
                }
                std::vector<const Packed*> entries;
                for (const auto& other : *rest) entries.push_back(&other);
                for (const auto& copy : copies) entries.push_back(&copy);
                return packAll(entries);
            },
            mutator.timesBetween(std::min<std::size_t>(100, most), most), most};
}

std::string mutateXml(const std::string& xml, Mutator& mutator, const std::vector<std::string>& others) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return mutator.mutate(xml, others);
    int changed = 0;
    // Two to five tries, as some draws find nothing to change, such as deleting the root.
    for (std::size_t tries = 2 + mutator.below(4); tries > 0; --tries) changed += changeXml(document, mutator, others);
    // When no try changed anything, the text is mutated as bytes, so that the result is not just
    // the same document printed again.
    return changed ? printed(document) : mutator.mutate(xml, others);
}

Amplified amplifyXml(const std::string& xml, Mutator& mutator) {
    tinyxml2::XMLDocument document;
    std::vector<tinyxml2::XMLElement*> elements;
    // The root is not collected, so whatever is repeated stands inside it and the document keeps a
    // single root. A root without child elements takes the fallback below.
    if (document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS && document.RootElement())
        collectElements(document.RootElement(), elements);
    if (elements.empty()) return mutator.repeat(xml, {xml}, false);
    const std::string whole = printed(document), piece = printed(*elements[mutator.below(elements.size())]);
    // The copies go behind the first place where this text occurs, which may be an equal element
    // further up.
    const std::size_t after = whole.find(piece) + piece.size();
    const std::size_t most = std::max<std::size_t>(kMostInputBytes / piece.size(), 1);
    std::string head = whole.substr(0, after), tail = whole.substr(after);
    return {format("element of %zu bytes repeated", piece.size()),
            [head, piece, tail](std::size_t times) {
                std::string built = head;
                // These come on top of the element already in head: three times gives four in a
                // row.
                for (std::size_t time = 0; time < times; ++time) built += piece;
                return built + tail;
            },
            mutator.timesBetween(std::min(kFewestRepeats, most), most), most};
}

std::string mutateGif(const std::string& gif, Mutator& mutator) {
    auto movie = readMovie(gif);
    if (!movie || movie->frames.empty()) return mutator.mutate(gif, {});
    constexpr int kTellingDelays[] = {0, 1, 2, 3, 5, 10, 100, 65535};
    for (std::size_t times = 1 + mutator.below(3); times > 0; --times) {
        auto& frames = movie->frames;
        Movie::Frame& frame = frames[mutator.below(frames.size())];
        switch (mutator.below(9)) {
            case 0: frame.control.DelayTime = kTellingDelays[mutator.below(std::size(kTellingDelays))]; break;
            case 1: frame.control.DisposalMode = static_cast<int>(mutator.below(4)); break;
            case 2:
                // Reaches just beyond the canvas: with a width of 10, left is drawn from 0 to 11.
                frame.left = static_cast<int>(mutator.below(movie->width + 2));
                frame.top = static_cast<int>(mutator.below(movie->height + 2));
                break;
            // A vector may be given one of its own elements to append. Its growth can leave frame
            // dangling, so nothing after this may use it before the next turn chooses again.
            case 3: frames.push_back(frame); break;
            case 4:
                // The last frame stays, as the next turn has to choose one.
                if (frames.size() > 1)
                    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(&frame - frames.data()));
                break;
            case 5: std::swap(frame, frames[mutator.below(frames.size())]); break;
            case 6: {
                std::string pixels(frame.pixels.begin(), frame.pixels.end());
                pixels = mutator.mutate(pixels, {});
                // The mutation may change the length, while the frame needs a pixel for each
                // place: the excess is cut and a gap is filled with index 0.
                pixels.resize(frame.pixels.size());
                std::copy(pixels.begin(), pixels.end(), frame.pixels.begin());
                break;
            }
            // Drawn from -1 to 255, where -1 stands for no transparent colour.
            case 7: frame.control.TransparentColor = static_cast<int>(mutator.below(257)) - 1; break;
            default:
                // Between one pixel and twice the old side.
                resize(frame, 1 + static_cast<int>(mutator.below(2 * frame.width)),
                       1 + static_cast<int>(mutator.below(2 * frame.height)));
        }
    }
    return writeMovie(*movie);
}

Amplified amplifyGif(const std::string& gif, Mutator& mutator) {
    auto movie = readMovie(gif);
    if (!movie || movie->frames.empty()) return mutator.repeat(gif, {gif}, false);
    // Half the time every frame shows as briefly as the format allows.
    const bool brief = mutator.below(2);
    if (brief)
        for (auto& frame : movie->frames) frame.control.DelayTime = 2;
    const std::string timed = brief ? ", each frame 0.02 s," : "";
    // Shared and constant: a builder changes a copy of its own, so its calls do not affect one
    // another.
    const auto shared = std::make_shared<const Movie>(std::move(*movie));
    // Summed as doubles, as a single frame of 65535 x 65535 already exceeds an int.
    double framePixels = 0;
    for (const auto& frame : shared->frames) framePixels += double(frame.width) * frame.height;
    const double sides = std::max(shared->width, shared->height);
    switch (mutator.below(3)) {
        case 0: {
            // The times count area, so sides grow by the square root. A 1024 x 512 canvas with one
            // full frame could grow 256 times by its longer side, (16384 / 1024) squared, but the
            // pixel limit of 20,971,520 allows 40, which is the smaller and holds.
            const auto most = static_cast<std::size_t>(
                std::max(1.0, std::min(std::pow(kMostSide / sides, 2), kMostMoviePixels / framePixels)));
            return {format("%dx%d canvas and its %zu frames%s made larger", shared->width, shared->height,
                           shared->frames.size(), timed),
                    [shared](std::size_t times) {
                        Movie grown = *shared;
                        // Four times the area doubles each side.
                        const double factor = std::sqrt(static_cast<double>(times));
                        grown.width = scaled(grown.width, factor);
                        grown.height = scaled(grown.height, factor);
                        for (auto& frame : grown.frames) {
                            frame.left = placed(frame.left, factor);
                            frame.top = placed(frame.top, factor);
                            resize(frame, scaled(frame.width, factor), scaled(frame.height, factor));
                        }
                        return writeMovie(grown);
                    },
                    mutator.timesBetween(4, most), most};
        }
        case 1: {
            // The frames keep their pixels here, so the pixel limit does not apply: a longer side
            // of 1024 may have 256 times the area.
            const auto most = static_cast<std::size_t>(std::max(1.0, std::pow(kMostSide / sides, 2)));
            return {format("%dx%d canvas%s made larger", shared->width, shared->height, timed),
                    [shared](std::size_t times) {
                        Movie grown = *shared;
                        const double factor = std::sqrt(static_cast<double>(times));
                        grown.width = scaled(grown.width, factor);
                        grown.height = scaled(grown.height, factor);
                        return writeMovie(grown);
                    },
                    mutator.timesBetween(4, most), most};
        }
        default: {
            const std::size_t chosen = mutator.below(shared->frames.size());
            // Measured by writing the frame alone in a tiny movie. The few bytes of file header
            // are counted in, which makes the estimate a little high.
            const std::size_t frameBytes = writeMovie({1, 1, {}, {shared->frames[chosen]}}).size();
            const std::size_t most = std::clamp<std::size_t>(kMostInputBytes / frameBytes, 1, kMostFrames);
            return {format("frame %zu of %dx%d%s repeated", chosen, shared->frames[chosen].width,
                           shared->frames[chosen].height, timed),
                    [shared, chosen](std::size_t times) {
                        Movie grown = *shared;
                        // The frame itself is the first, so one time inserts nothing; times must
                        // not be 0, as the subtraction would wrap round. The vector takes care of
                        // inserting copies of its own element.
                        grown.frames.insert(grown.frames.begin() + static_cast<std::ptrdiff_t>(chosen), times - 1,
                                            grown.frames[chosen]);
                        return writeMovie(grown);
                    },
                    mutator.timesBetween(std::min<std::size_t>(10, most), most), most};
        }
    }
}

std::string gifOf(const Image& picture) {
    Movie movie{picture.getWidth(), picture.getHeight()};
    // Three bits of red and green and two of blue.
    for (int index = 0; index < 256; ++index)
        movie.colors.push_back({static_cast<GifByteType>((index >> 5) * 255 / 7),
                                static_cast<GifByteType>((index >> 2 & 7) * 255 / 7),
                                static_cast<GifByteType>((index & 3) * 255 / 3)});
    Movie::Frame whole{0, 0, movie.width, movie.height};
    for (int y = 0; y < movie.height; ++y) {
        for (int x = 0; x < movie.width; ++x) {
            const Color color = picture.pixelAt(x, y);
            // Builds the index in the layout of the palette above, from the top bits of each
            // channel: red 255, green 128, blue 0 gives 7 << 5 | 4 << 2 | 0 = 240.
            whole.pixels.push_back(static_cast<GifByteType>((color.r >> 5) << 5 | (color.g >> 5) << 2 | color.b >> 6));
        }
    }
    Movie::Frame corner = whole;
    resize(corner, std::max(1, movie.width / 2), std::max(1, movie.height / 2));
    // Index 0 is black in this palette, so black parts of the corner let the picture below show
    // through.
    corner.control = {DISPOSE_PREVIOUS, false, 20, 0};
    Movie::Frame erased = corner;
    // Set against the right edge, while the corner it was copied from stays at the left.
    erased.left = movie.width - erased.width;
    erased.control = {DISPOSE_BACKGROUND, false, 5, NO_TRANSPARENT_COLOR};
    // One frame leaves its disposal unspecified, one restores what was there before and one clears
    // to the background, so the sample holds three kinds of disposal.
    movie.frames = {whole, corner, erased};
    return writeMovie(movie);
}

Amplified amplifyPicture(const std::string& picture, Mutator& mutator) {
    const Declared declared = declaredSides(picture);
    // A side of 0 would stay outside any scaling and could make the division below one by zero, so
    // such a picture is repeated as plain bytes.
    if (!declared.write || !declared.width || !declared.height) return mutator.repeat(picture, {picture}, false);
    const double longer = std::max(declared.width, declared.height);
    // The limit is on the area, from the longer side: a 512 x 256 PNG may reach 16384 on its
    // longer side, 32 times as much, which gives 1024 times.
    const auto most =
        static_cast<std::size_t>(std::max(1.0, std::pow(std::min<double>(declared.most, kMostSide) / longer, 2)));
    return {format("%s's declared %ux%u made larger", declared.format, declared.width, declared.height),
            [picture, declared](std::size_t times) {
                std::string grown = picture;
                const double factor = std::sqrt(static_cast<double>(times));
                const auto side = [&](std::uint32_t length) {
                    return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::lround(length * factor)), 1,
                                                     declared.most);
                };
                // Just the declared sides change. The pixel data stays as it was, so the file does
                // not grow with them.
                declared.write(grown, side(declared.width), side(declared.height));
                return grown;
            },
            mutator.timesBetween(4, most), most};
}

namespace {

// The containers of a document in the order of a walk, each with the members of its elements that may be numbered.
void containersOf(Json& json, std::vector<Json*>& found, std::vector<std::size_t>* favoured = nullptr,
                  const std::vector<std::string>& names = {}, std::string_view name = {}) {
    // Empty containers are left out, as they have nothing to copy. The order depends on the
    // document alone, so a walk over an equal copy lists the same containers at the same indices.
    if ((json.isArray() || json.isObject()) && !json.empty()) {
        // Notes the index that the container is about to get, so this has to come before it is
        // added.
        if (favoured && std::ranges::find(names, name) != names.end()) favoured->push_back(found.size());
        found.push_back(&json);
    }
    for (auto& element : json.elements()) containersOf(element, found, favoured, names);
    for (auto& [member, value] : json.members()) containersOf(value, found, favoured, names, member.view());
}

// A number or a text within an element, at most one object down, given by its members' names.
using FieldPath = std::vector<std::string>;

// For {"type": 1, "pos": {"x": 2}} this gives the paths type and pos, x. Objects further down are
// not searched.
void fieldsOf(const Json& element, std::vector<FieldPath>& fields) {
    for (const auto& [name, value] : element.members()) {
        if (value.isString() || value.isInt64()) fields.push_back({std::string(name.view())});
        for (const auto& [inner, innerValue] : value.members()) {
            if (innerValue.isString() || innerValue.isInt64())
                fields.push_back({std::string(name.view()), std::string(inner.view())});
        }
    }
}

void numberField(Json& element, const FieldPath& path, std::size_t number) {
    Json* field = &element;
    for (const auto& name : path) field = &field->at(name);
    // A text gets the number as a suffix, so "a" with 3 becomes "a_3"; an integer has it added, so
    // 10 becomes 13.
    if (field->isString()) {
        *field = Json(field->asString() + format("_%zu", number));
    } else {
        *field = Json(field->asInt64() + static_cast<std::int64_t>(number));
    }
}

// A text that no document holds, and how it is written.
const std::string kMark =
    "\x01"
    "amplified"
    "\x01";
// Has to match the way dump spells kMark, as amplifyJson cuts the document's text at this place.
constexpr std::string_view kMarker = R"("\u0001amplified\u0001")";

void collectTexts(const Json& json, std::vector<std::string>& texts) {
    // Empty texts are passed over, so a piece cut from one of these has at least one byte.
    if (json.isString() && !json.view().empty()) texts.emplace_back(json.view());
    for (const auto& element : json.elements()) collectTexts(element, texts);
    for (const auto& [name, value] : json.members()) collectTexts(value, texts);
}

}  // namespace

Amplified amplifyJson(const std::string& text, Mutator& mutator, const JsonGrowth& growth) {
    // Text that cannot be parsed becomes a null value, which has no containers and so takes the
    // fallback below.
    Json document = Json::tryParse(text).value_or(Json());
    std::vector<Json*> containers;
    std::vector<std::size_t> favourites;
    containersOf(document, containers, &favourites, growth.favoured);
    if (containers.empty()) return mutator.repeat(text, {text}, true);
    const bool kindGiven = growth.copies != JsonGrowth::Copies::Either;
    if (kindGiven) {
        // Keeps favourites of the wanted kind: arrays where elements are to be copied, objects
        // otherwise.
        std::erase_if(favourites, [&](std::size_t index) {
            return containers[index]->isArray() != (growth.copies == JsonGrowth::Copies::Elements);
        });
    }
    // With the kind given, a favourite is certain as long as one is left; without it, three times
    // in four. Failing that, the choice is among all containers.
    const std::size_t chosen = !favourites.empty() && (kindGiven || mutator.below(4))
                                   ? favourites[mutator.below(favourites.size())]
                                   : mutator.below(containers.size());
    const Json container = *containers[chosen];
    const bool isArray = container.isArray();
    const std::size_t count = isArray ? container.elements().size() : container.members().size();
    const std::size_t first = mutator.below(count);
    // A run of two repeats a pair, so elements a and b continue as a, b, a, b.
    const std::size_t run = isArray && first + 1 < count && mutator.below(2) ? 2 : 1;
    std::vector<FieldPath> fields;
    // An object yields no fields here, as its copies are told apart by the member's own name.
    for (std::size_t index = first; isArray && index < first + run; ++index)
        fieldsOf(container.elements()[index], fields);
    // Half the copies are the same, half are told apart by one of their fields.
    // A type of its own for each copy is the likeliest to reach far, and is chosen more often.
    const bool given =
        !growth.numberedAt.empty() && std::ranges::find(fields, FieldPath{growth.numberedAt}) != fields.end();
    // The path that growth names wins if the chosen elements have it. Otherwise "type" is taken
    // one time in three, and after that some field half the time.
    const bool typed = given || (std::ranges::find(fields, FieldPath{"type"}) != fields.end() && mutator.below(3) == 0);
    const std::optional<FieldPath> numbered = given   ? std::optional(FieldPath{growth.numberedAt})
                                              : typed ? std::optional(FieldPath{"type"})
                                              : !fields.empty() && mutator.below(2)
                                                  ? std::optional(fields[mutator.below(fields.size())])
                                                  : std::nullopt;
    const std::string memberName = isArray ? std::string() : std::string(container.members()[first].name.view());

    // The container is marked in a copy of the document and written out by hand, as a document of so many members
    // would take the square of their number to build.
    Json marked = document;
    // The second walk goes over an equal copy, so the chosen index points to the matching
    // container there.
    std::vector<Json*> markedContainers;
    containersOf(marked, markedContainers);
    *markedContainers[chosen] = Json(kMark);
    const std::string outside = marked.dump();
    const std::size_t at = outside.find(kMarker);
    const std::string head = outside.substr(0, at), tail = outside.substr(at + kMarker.size());
    std::string opening = container.dump();
    // Takes off the closing bracket so that more can follow. The container is not empty, so each
    // copy may begin with a comma.
    opening.pop_back();
    const auto copy = [=](std::size_t number) {
        // The member's name gets the number, so that the copies have different names; going
        // through dump quotes and escapes it.
        if (!isArray)
            return format("%s:%s", Json(memberName + format("_%zu", number)).dump(), container[memberName].dump());
        std::string copies;
        for (std::size_t index = first; index < first + run; ++index) {
            Json element = container.elements()[index];
            if (numbered) numberField(element, *numbered, number);
            copies += (copies.empty() ? "" : ",") + element.dump();
        }
        return copies;
    };
    // One byte more for the comma between copies.
    const std::size_t piece = copy(0).size() + 1;
    const std::size_t most = std::max<std::size_t>(kMostInputBytes / piece, 1);
    const std::string what = isArray ? format("%zu element%s of an array%s", run, run > 1 ? "s" : "",
                                              numbered ? format(", numbered at \"%s\"", numbered->back()).c_str() : "")
                                     : format("the member \"%s\"", memberName);
    return {what + " copied",
            [=](std::size_t times) {
                std::string built = head + opening;
                // Numbered from 1, as adding 0 would make the first copy of an integer field equal
                // to the original: an element with id 7, copied twice, is followed by 8 and 9.
                for (std::size_t number = 0; number < times; ++number) built += "," + copy(number + 1);
                return built + (isArray ? "]" : "}") + tail;
            },
            mutator.timesBetween(kFewestRepeats, most), most};
}

Amplified amplifyPlaceholders(const std::string& style, Mutator& mutator) {
    Json file = Json::tryParse(style).value_or(Json());
    // A piece of one of its texts, or a single letter.
    std::vector<std::string> texts;
    collectTexts(file, texts);
    std::string piece = texts.empty() ? "p" : texts[mutator.below(texts.size())];
    // Between 1 and 16 bytes from the start of the text.
    piece = piece.substr(0, 1 + mutator.below(std::min<std::size_t>(piece.size(), 16)));
    if (piece.empty()) piece = "p";
    file.at("data").at("amplified_label") = Json{{"type", "label"}, {"text", ""}, {"fontsize", 20}};
    // The template passes p to the label, whose text the builder fills with placeholders for it.
    file.at("data").at("amplified") =
        Json{{"type", "template"}, {"value", "amplified_label"}, {"params", Json{{"p", ""}}}};
    // Each time adds the four bytes of a placeholder and one piece to the input.
    const std::size_t most = std::max<std::size_t>(kMostInputBytes / (4 + piece.size()), 1);
    return {format("\"{$p}\" with \"%s\" as p, each", piece),
            [=](std::size_t times) {
                Json built = file;
                std::string text, value;
                text.reserve(times * 4);
                value.reserve(times * piece.size());
                // Placeholders and value grow together, so the text with all of them filled in
                // grows with the square: 1000 times a single letter is about 5,000 bytes here but
                // a million letters when filled in. The limit of 20,000 times applies for that
                // reason as well.
                for (std::size_t time = 0; time < times; ++time) {
                    text += "{$p}";
                    value += piece;
                }
                built.at("data").at("amplified_label").at("text") = Json(text);
                built.at("data").at("amplified").at("params").at("p") = Json(value);
                return built.dump();
            },
            mutator.timesBetween(kFewestRepeats / 10, std::min<std::size_t>(most, 20'000)),
            std::min<std::size_t>(most, 20'000)};
}

Amplified amplifyTemplateChain(const std::string& style, Mutator& mutator) {
    const Json file = Json::tryParse(style).value_or(Json());
    constexpr std::size_t kMost = 4000;
    return {"a chain of templates, each with a parameter, ending in fifty placeholders for each",
            [=](std::size_t times) {
                Json built = file;
                Json& data = built.at("data");
                // Only the first builds the chain: each level built by itself, as every entry is, builds nothing.
                data.at("amplified_chain") = Json{{"type", "template"}, {"value", "chain0"}, {"params", {{"c", "1"}}}};
                const Json through{{"type", "not_empty"}, {"value", "{$c}"}};
                // Each link names the next, and the entry after the last link is the label: with
                // two times, chain0 leads to chain1 and that to chain2, the label.
                for (std::size_t level = 0; level < times; ++level) {
                    data.at(format("chain%zu", level)) = Json{{"type", "template"},
                                                              {"value", format("chain%zu", level + 1)},
                                                              {"params", {{"p", "v"}}},
                                                              {"condition", through}};
                }
                std::string text;
                // These ask for q, while the templates pass c and p. Their number grows with the
                // depth: a chain of 100 ends in 5,000 placeholders.
                for (std::size_t placeholder = 0; placeholder < 50 * times; ++placeholder) text += "{$q}";
                data.at(format("chain%zu", times)) =
                    Json{{"type", "label"}, {"text", text}, {"fontsize", 20}, {"condition", through}};
                return built.dump();
            },
            mutator.timesBetween(kFewestRepeats / 4, kMost), kMost};
}

}  // namespace qm::test
