#include "engine/text/TextLayout.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/text/Fonts.h"
#include "engine/text/Utf8.h"
#include "engine/text/WordBreaks.h"

namespace qm {
namespace {

// In ems. Every face shares them, so that labels in different fonts line up.
constexpr float kLineHeight = 1.2f;
constexpr float kMiddleAboveBaseline = 0.37f;
constexpr float kMarkGap = 0.07f;

// Lets text fit a box of exactly its measured size despite rounding.
constexpr float kSlack = 0.01f;

struct Placed {
    GlyphId id;
    Vec2 offset;  // from the pen of its character
};

// What a reader takes for one character, and the glyphs that draw it.
struct Character {
    char32_t code;  // the first of its code points
    float advance;
    std::uint32_t firstGlyph;
    std::uint32_t glyphCount = 0;
    std::size_t byte = 0;  // where it starts in the text
};
using Line = std::span<const Character>;

bool within(char32_t code, char32_t first, char32_t last) {
    return code >= first && code <= last;
}

// Controls that no face draws.
bool isUnseen(char32_t code) {
    return (code < ' ' && code != '\n') || code == 0x7F;
}

Fonts::Presentation presentationOf(std::u32string_view sequence) {
    using Presentation = Fonts::Presentation;
    if (sequence.find(U'\uFE0E') != std::u32string_view::npos) return Presentation::Text;
    const bool asksForEmoji = std::ranges::any_of(sequence, [](char32_t code) {
        return code == 0xFE0F || code == 0x200D || code == 0x20E3 || within(code, 0x1F3FB, 0x1F3FF) ||
               within(code, 0x1F1E6, 0x1F1FF) || within(code, 0xE0020, 0xE007F);
    });
    return asksForEmoji ? Presentation::Emoji : Presentation::Usual;
}

// Whether some code points of the text might make one character together. Most texts are letters, digits and Chinese,
// which never do, and need not be asked of the grapheme rules.
bool mayJoin(std::u32string_view text) {
    return !std::ranges::all_of(text, [](char32_t code) {
        return code < 0x300 || within(code, 0x3000, 0x3029) || within(code, 0x3030, 0x3098) ||
               within(code, 0x309B, 0x9FFF) || within(code, 0xFF01, 0xFF5E);
    });
}

// Joiners, variation selectors and tags only steer the face that draws their sequence.
bool onlySteers(char32_t code) {
    return within(code, 0x200B, 0x200F) || within(code, 0xFE00, 0xFE0F) || code == 0xFEFF ||
           within(code, 0xE0000, 0xE0FFF);
}

// Centres a mark on its character, clear of its top when it is a mark that goes above. Both pens are the character's.
Vec2 markOffset(GlyphId mark, const Placed& base, float fontSize) {
    const Rect markInk = Fonts::getInstance()->ink(mark);
    const Rect baseInk = Fonts::getInstance()->ink(base.id);
    const float lift = markInk.y > kMiddleAboveBaseline ? baseInk.top() + kMarkGap - markInk.y : 0;
    return Vec2{baseInk.center().x - markInk.center().x, lift} * fontSize + base.offset;
}

struct Shaped {
    std::vector<Character> characters;
    std::vector<Placed> glyphs;
};

// Each character goes to the face that its first code point and its presentation choose, with the code points of
// its sequence that this face has; runs of one face are shaped together, so that a face joins and kerns what it can.
// Marks are placed over their characters by hand, since few of the faces place them; the colour face draws its
// keycaps whole.
class Shaper {
public:
    Shaper(std::string_view text, const TextStyle& style) : style_(style) {
        std::vector<std::size_t> starts;
        const std::u32string codes = decodeUtf8(text, &starts);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (isUnseen(codes[i])) continue;
            codes_.push_back(codes[i] == '\t' ? ' ' : codes[i]);
            starts_.push_back(starts[i]);
        }
    }

    Shaped run() {
        const auto boundaries =
            mayJoin(codes_) ? characterBoundaries(codes_) : std::vector<bool>(codes_.size() + 1, true);
        auto* fonts = Fonts::getInstance();
        for (std::size_t at = 0; at < codes_.size();) {
            std::size_t end = at + 1;
            while (end < codes_.size() && !boundaries[end] && codes_[end] != '\n' && codes_[at] != '\n') ++end;
            const std::u32string_view sequence = std::u32string_view(codes_).substr(at, end - at);
            const auto cluster = static_cast<std::uint32_t>(result_.characters.size());
            result_.characters.push_back({sequence.front(), 0, 0, 0, starts_[at]});
            if (sequence.front() == '\n') {
                flush();
                at = end;
                continue;
            }
            const Typeface face = fonts->faceFor(style_.face, sequence.front(), presentationOf(sequence));
            for (const char32_t code : sequence) {
                if (code == sequence.front() || onlySteers(code) ||
                    ((face == Typeface::Emoji || !isMark(code)) && fonts->has(face, code))) {
                    add(face, code, cluster);
                } else {
                    foreign_.push_back({code, cluster});
                }
            }
            at = end;
        }
        flush();
        placeForeignMarks();
        return std::move(result_);
    }

private:
    void add(Typeface face, char32_t code, std::uint32_t cluster) {
        if (!runCodes_.empty() && face != runFace_) flush();
        runFace_ = face;
        runCodes_.push_back(code);
        runClusters_.push_back(cluster);
    }

    void flush() {
        if (runCodes_.empty()) return;
        shaped_.clear();
        Fonts::getInstance()->shape(runFace_, runCodes_, runClusters_, shaped_);
        for (const auto& glyph : shaped_) {
            Character& owner = result_.characters[glyph.cluster];
            if (owner.glyphCount == 0) owner.firstGlyph = static_cast<std::uint32_t>(result_.glyphs.size());
            // Glyphs of one character come together, since the shaper keeps their order.
            result_.glyphs.push_back({glyph.id, Vec2{owner.advance, 0} + glyph.offset * style_.fontSize});
            ++owner.glyphCount;
            owner.advance += glyph.advance * style_.fontSize;
        }
        runCodes_.clear();
        runClusters_.clear();
    }

    // They follow the glyphs of their characters, which need not be next to each other once all is shaped, so the
    // glyphs are put in order of their characters again.
    void placeForeignMarks() {
        if (foreign_.empty()) return;
        std::vector<std::vector<Placed>> extra(result_.characters.size());
        auto* fonts = Fonts::getInstance();
        for (const auto& [code, cluster] : foreign_) {
            Character& owner = result_.characters[cluster];
            const Typeface face = fonts->faceFor(style_.face, code);
            shaped_.clear();
            const std::uint32_t one = 0;
            fonts->shape(face, {&code, 1}, {&one, 1}, shaped_);
            for (const auto& glyph : shaped_) {
                if (isMark(code) && owner.glyphCount > 0) {
                    extra[cluster].push_back(
                        {glyph.id, markOffset(glyph.id, result_.glyphs[owner.firstGlyph], style_.fontSize)});
                } else {
                    extra[cluster].push_back({glyph.id, Vec2{owner.advance, 0} + glyph.offset * style_.fontSize});
                    owner.advance += glyph.advance * style_.fontSize;
                }
            }
        }
        std::vector<Placed> glyphs;
        glyphs.reserve(result_.glyphs.size() + foreign_.size());
        for (std::size_t i = 0; i < result_.characters.size(); ++i) {
            Character& character = result_.characters[i];
            const auto first = static_cast<std::uint32_t>(glyphs.size());
            glyphs.insert(glyphs.end(), result_.glyphs.begin() + character.firstGlyph,
                          result_.glyphs.begin() + character.firstGlyph + character.glyphCount);
            glyphs.insert(glyphs.end(), extra[i].begin(), extra[i].end());
            character.firstGlyph = first;
            character.glyphCount = static_cast<std::uint32_t>(glyphs.size() - first);
        }
        result_.glyphs = std::move(glyphs);
    }

    const TextStyle& style_;
    std::u32string codes_;
    std::vector<std::size_t> starts_;
    Shaped result_;
    Typeface runFace_ = Typeface::Regular;
    std::vector<char32_t> runCodes_;
    std::vector<std::uint32_t> runClusters_;
    std::vector<Fonts::Shaped> shaped_;
    std::vector<std::pair<char32_t, std::uint32_t>> foreign_;
};

bool isLetter(char32_t code) {
    return code != ' ' && !isMark(code) && !neverStartsLine(code) && !neverEndsLine(code);
}

bool holdsOneLetter(Line line) {
    return std::ranges::count_if(line, isLetter, &Character::code) == 1;
}

float widthOf(Line line) {
    float width = 0;
    for (const Character& character : line) width += character.advance;
    return width;
}

Line withoutTrailingSpaces(Line line) {
    while (!line.empty() && line.back().code == ' ') line = line.first(line.size() - 1);
    return line;
}

// A paragraph being broken into lines. Breaks go where words meet, as the word rules and their dictionary for Chinese
// find them; a word is cut only when it is too long for a line of its own, between any two characters that may part.
class Breaker {
public:
    Breaker(Line paragraph, float maxWidth, float fontSize)
        : paragraph_(paragraph), maxWidth_(maxWidth), fontSize_(fontSize) {}

    void breakInto(std::vector<Line>& lines) {
        const std::size_t firstLine = lines.size();
        Line rest = paragraph_;
        float room = maxWidth_ - indent_;
        if (maxWidth_ > 0 && widthOf(rest) > room + kSlack) {
            findWords();
            for (Line line = rest.first(fittingCount(rest, room, mayLeaveEmpty_)); line.size() < rest.size();
                 line = rest.first(fittingCount(rest, room, false))) {
                rest = rest.subspan(line.size());
                lines.push_back(withoutTrailingSpaces(line));
                room = maxWidth_;
            }
        }
        lines.push_back(rest);
        if (evenOut_) evenOutLastBreak(lines, firstLine);
    }

    Breaker& keepingBreaks() {
        evenOut_ = false;
        return *this;
    }

    // The first line already holds this much; when `mayLeaveEmpty`, what it holds may end it.
    Breaker& startingAt(float indent, bool mayLeaveEmpty) {
        indent_ = indent;
        mayLeaveEmpty_ = mayLeaveEmpty;
        return *this;
    }

private:
    // In ems. Below it a line holds a few words, and a short last line stands out; a wider paragraph reads as text.
    static constexpr float kBalancedMeasure = 16;

    void findWords() {
        std::u32string codes;
        codes.reserve(paragraph_.size());
        for (const Character& character : paragraph_) codes.push_back(character.code);
        words_ = wordBoundaries(codes);
    }

    std::size_t indexOf(const Character* character) const {
        return static_cast<std::size_t>(character - paragraph_.data());
    }

    bool endsWord(Line before) const { return words_.empty() || words_[indexOf(before.data()) + before.size()]; }

    bool isWordBreak(Line text, std::size_t i) const {
        return mayBreakBetween(text[i - 1].code, text[i].code) && endsWord(text.first(i));
    }

    // Whether the word that `text` starts with, spaces after it apart, fits on a line of its own.
    bool firstWordFits(Line text) const {
        float width = 0;
        for (std::size_t i = 0; i < text.size() && (i == 0 || !isWordBreak(text, i)); ++i) {
            if (text[i].code != ' ') width += text[i].advance;
            if (width > maxWidth_ + kSlack) return false;
        }
        return true;
    }

    // How many characters of `rest` go on a line with `room` left. Spaces may hang over the edge, and a word too long
    // for a line is cut, though never just before a closing mark.
    std::size_t fittingCount(Line rest, float room, bool mayLeaveEmpty) const {
        std::size_t lastBreak = 0;
        std::optional<std::size_t> lastWordBreak;
        if (mayLeaveEmpty) lastWordBreak = 0;
        float width = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Character& next = rest[i];
            if (i > 0 && mayBreakBetween(rest[i - 1].code, next.code)) {
                lastBreak = i;
                if (endsWord(rest.first(i))) lastWordBreak = i;
            }
            width += next.advance;
            const bool overflows = width > room + kSlack && next.code != ' ' && next.advance > 0;
            if (!overflows) continue;
            if (i == 0) {
                if (mayLeaveEmpty) return 0;
                continue;
            }
            if (lastWordBreak && firstWordFits(rest.subspan(*lastWordBreak))) return *lastWordBreak;
            if (lastBreak > 0) return lastBreak;
            std::size_t cut = i;
            while (cut > 1 && neverStartsLine(rest[cut].code)) --cut;
            return cut;
        }
        return rest.size();
    }

    // Moves the break between the last two lines back, so that a short label of two lines has lines of about the
    // same width and the last line of a longer paragraph never holds a single letter. A break between words moves
    // only to another between words. Where no break does better, the lines stay as they are.
    void evenOutLastBreak(std::vector<Line>& lines, std::size_t firstLine) const {
        if (lines.size() - firstLine < 2) return;
        Line& before = lines[lines.size() - 2];
        Line& last = lines.back();
        const Line both{before.data(), static_cast<std::size_t>(last.data() + last.size() - before.data())};
        const bool balance = lines.size() - firstLine == 2 && maxWidth_ < kBalancedMeasure * fontSize_;
        if (!balance && !holdsOneLetter(last)) return;
        const bool betweenWords = endsWord(both.first(static_cast<std::size_t>(last.data() - before.data())));

        std::size_t best = 0;
        float bestWidth = widthOf(withoutTrailingSpaces(before));
        if (balance) bestWidth = std::max(bestWidth, widthOf(last));
        for (std::size_t k = before.size(); k-- > 1;) {
            if (!mayBreakBetween(both[k - 1].code, both[k].code)) continue;
            if (betweenWords && !endsWord(both.first(k))) continue;
            const Line first = withoutTrailingSpaces(both.first(k));
            const Line second = both.subspan(k);
            if (widthOf(second) > maxWidth_ + kSlack) break;
            if (holdsOneLetter(first) || holdsOneLetter(second)) continue;
            if (!balance) {
                best = k;
                break;
            }
            const float width = std::max(widthOf(first), widthOf(second));
            if (width < bestWidth - kSlack) {
                best = k;
                bestWidth = width;
            }
        }
        if (best == 0) return;
        before = withoutTrailingSpaces(both.first(best));
        last = both.subspan(best);
    }

    Line paragraph_;
    float maxWidth_;
    float fontSize_;
    float indent_ = 0;
    bool mayLeaveEmpty_ = false;
    bool evenOut_ = true;
    std::vector<bool> words_;  // found once the paragraph needs more than one line
};

std::vector<Line> breakLines(Line text, const TextStyle& style, bool evenOut) {
    std::vector<Line> lines;
    for (auto start = text.begin(); !text.empty();) {
        const auto end = std::ranges::find(start, text.end(), U'\n', &Character::code);
        Breaker breaker({start, end}, style.box.width, style.fontSize);
        if (!evenOut) breaker.keepingBreaks();
        breaker.breakInto(lines);
        if (end == text.end()) break;
        start = end + 1;
    }
    return lines;
}

// The share of the free room that goes before the text.
float shareBefore(auto alignment) {
    return static_cast<int>(alignment) / 2.f;
}

}  // namespace

std::vector<TextLayout::Span> breakRun(std::string_view text, const TextStyle& style, float indent, char32_t before) {
    const auto characters = Shaper(text, style).run().characters;
    const auto byteAt = [&](const Character* at) {
        const auto index = static_cast<std::size_t>(at - characters.data());
        return index < characters.size() ? characters[index].byte : text.size();
    };
    std::vector<TextLayout::Span> spans;
    std::vector<Line> lines;
    const Line all = characters;
    for (auto start = all.begin();;) {
        const auto end = std::ranges::find(start, all.end(), U'\n', &Character::code);
        Breaker breaker({start, end}, style.box.width, style.fontSize);
        breaker.keepingBreaks();
        if (start == all.begin() && indent > 0) {
            breaker.startingAt(indent, start == end || before == 0 || mayBreakBetween(before, start->code));
        }
        lines.clear();
        breaker.breakInto(lines);
        for (const Line line : lines) spans.push_back({byteAt(line.data()), byteAt(line.data() + line.size())});
        if (end == all.end()) break;
        start = end + 1;
    }
    return spans;
}

TextLayout layOutText(std::string_view text, const TextStyle& style) {
    const auto [characters, glyphs] = Shaper(text, style).run();
    const float lineHeight = style.lineHeight > 0 ? style.lineHeight : style.fontSize * kLineHeight;
    auto lines = breakLines(characters, style, true);
    // A box too low for every line shows as much text as the lines before the cut can hold.
    const auto tooMany = [&] {
        return style.box.height > 0 && lines.size() > 1 && lines.size() * lineHeight > style.box.height + kSlack;
    };
    if (tooMany()) lines = breakLines(characters, style, false);
    while (tooMany()) lines.pop_back();

    Size natural{0, lines.size() * lineHeight};
    for (const Line line : lines) natural.width = std::max(natural.width, widthOf(line));

    TextLayout layout;
    layout.lineCount = static_cast<int>(lines.size());
    layout.size = {style.box.width > 0 ? style.box.width : natural.width,
                   style.box.height > 0 ? style.box.height : natural.height};
    const float top = layout.size.height - (layout.size.height - natural.height) * shareBefore(style.verticalAlign);
    layout.firstBaseline = lines.empty() ? 0 : top - lineHeight / 2 - style.fontSize * kMiddleAboveBaseline;

    Vec2 pen{0, layout.firstBaseline};
    for (const Line line : lines) {
        pen.x = (layout.size.width - widthOf(line)) * shareBefore(style.align);
        for (const Character& character : line) {
            if (character.code != ' ') {
                for (std::uint32_t i = 0; i < character.glyphCount; ++i) {
                    const Placed& glyph = glyphs[character.firstGlyph + i];
                    layout.glyphs.push_back({glyph.id, pen + glyph.offset});
                }
            }
            pen.x += character.advance;
        }
        pen.y -= lineHeight;
    }
    return layout;
}

}  // namespace qm
