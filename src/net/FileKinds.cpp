#include "net/FileKinds.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/Text.h"

namespace qm {
namespace {

enum class Kind { Unknown, Picture, Sound, Video, Archive };

struct Named {
    std::string_view extension;
    Kind kind;
};

constexpr std::array kKinds{
    Named{"png", Kind::Picture}, Named{"jpg", Kind::Picture},  Named{"jpeg", Kind::Picture},
    Named{"gif", Kind::Picture}, Named{"webp", Kind::Picture}, Named{"bmp", Kind::Picture},
    Named{"mp3", Kind::Sound},   Named{"wav", Kind::Sound},    Named{"ogg", Kind::Sound},
    Named{"m4a", Kind::Sound},   Named{"aac", Kind::Sound},    Named{"amr", Kind::Sound},
    Named{"mp4", Kind::Video},   Named{"m4v", Kind::Video},    Named{"mov", Kind::Video},
    Named{"3gp", Kind::Video},   Named{"webm", Kind::Video},   Named{"mkv", Kind::Video},
    Named{"flv", Kind::Video},   Named{"zip", Kind::Archive},
};

Kind kindOfName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return Kind::Unknown;
    const std::string extension = lowered(name.substr(dot + 1));
    const auto* found = std::ranges::find(kKinds, std::string_view(extension), &Named::extension);
    return found == kKinds.end() ? Kind::Unknown : found->kind;
}

bool startsWithAny(std::string_view head, std::initializer_list<std::string_view> openings) {
    return std::ranges::any_of(openings, [head](std::string_view opening) { return head.starts_with(opening); });
}

bool isRiff(std::string_view head, std::string_view form) {
    return head.starts_with("RIFF") && head.substr(std::min<size_t>(8, head.size())).starts_with(form);
}

// An ISO media file (MP4, M4A, MOV, 3GP) opens with a box, whose type follows its length.
bool isMediaBox(std::string_view head) {
    const std::string_view type = head.substr(std::min<size_t>(4, head.size()), 4);
    // A fragmented stream's segment opens with "styp".
    return startsWithAny(type, {"ftyp", "styp", "moov", "mdat", "free", "skip", "wide"}) && type.size() == 4;
}

bool isPicture(std::string_view head) {
    using namespace std::string_view_literals;
    return startsWithAny(head, {"\x89PNG\r\n\x1A\n"sv, "\xFF\xD8\xFF"sv, "GIF87a"sv, "GIF89a"sv, "BM"sv}) ||
           isRiff(head, "WEBP");
}

// MPEG audio and AAC open with a frame's eleven bits of sync, which some encoders put after zeros of padding, or
// with a tag before the first frame; AAC without frames with its own header.
bool isSound(std::string_view head) {
    const std::string_view frame = head.substr(std::min(head.find_first_not_of('\0'), head.size()));
    const bool frameSync = frame.size() >= 2 && static_cast<unsigned char>(frame[0]) == 0xFF &&
                           (static_cast<unsigned char>(frame[1]) & 0xE0) == 0xE0;
    return frameSync || startsWithAny(head, {"ID3", "OggS", "fLaC", "#!AMR", "ADIF"}) || isRiff(head, "WAVE") ||
           isMediaBox(head);
}

bool isVideo(std::string_view head) {
    using namespace std::string_view_literals;
    return isMediaBox(head) || startsWithAny(head, {"\x1A\x45\xDF\xA3"sv, "FLV"sv});
}

bool isArchive(std::string_view head) {
    using namespace std::string_view_literals;
    // The second is an archive without entries, the third the marker that a split archive opens with, which some
    // tools leave in one that is whole.
    return startsWithAny(head, {"PK\3\4"sv, "PK\5\6"sv, "PK\7\x08"sv});
}

bool holdsTheKind(Kind kind, std::string_view head) {
    switch (kind) {
        case Kind::Picture: return isPicture(head);
        case Kind::Sound: return isSound(head);
        case Kind::Video: return isVideo(head);
        case Kind::Archive: return isArchive(head);
        case Kind::Unknown: return true;
    }
    return true;
}

// "https://host/a.png?x=1#y" gives "/a.png".
std::string_view pathOfUrl(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string_view::npos ? 0 : url.find('/', scheme + 3);
    if (start == std::string_view::npos) return {};
    const std::string_view path = url.substr(start);
    return path.substr(0, path.find_first_of("?#"));
}

}  // namespace

bool holdsTheKindItsNameSays(std::string_view name, std::string_view head) {
    return holdsTheKind(kindOfName(name), head);
}

bool holdsTheKindItsNamesSay(std::string_view localPath, std::string_view url, std::string_view head) {
    const Kind named = kindOfName(localPath);
    return holdsTheKind(named != Kind::Unknown ? named : kindOfName(pathOfUrl(url)), head);
}

}  // namespace qm
