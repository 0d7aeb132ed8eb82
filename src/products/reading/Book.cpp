/*
 * Reads a book's JSON once, in the constructor, and then answers questions about it without
 * changing. Areas are kept twice: under their page for drawing, and in a map sorted by id, whose
 * order is the order of reading on. The first track of each page is worked out from that map after
 * all pages are read, and the catalogue is flattened into rows of headings and items.
 */
#include "products/reading/Book.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Text.h"

namespace qm {

namespace {

// Seconds left out before the next clip's start, so that its beginning is not heard.
constexpr double kGapBeforeNextClip = 0.3;
constexpr double kEndOfFile = 10000000;

// Some books spell their numbers as text.
double numberOf(const Json& value) {
    // from_chars leaves the number alone when the text does not start with one, so the value from
    // asDouble stands. Infinity and NaN become 0.
    double number = value.asDouble();
    const std::string text = trimmed(value.view());
    std::from_chars(text.data(), text.data() + text.size(), number);
    return std::isfinite(number) ? number : 0;
}

Book::Area readArea(const Json& record, int page) {
    const auto edge = [&](const char* name) { return static_cast<float>(std::clamp(numberOf(record[name]), 0., 1.)); };
    const float left = edge("track_left");
    const float bottom = edge("track_bottom");
    // The record measures from the top, the box from the bottom: a top of 0.2 and a bottom of 0.5
    // give y 0.5 and height 0.3.
    return {.id = record.has("track_id") ? record["track_id"].asInt() : 1,
            .page = page,
            .box = {left, 1 - bottom, edge("track_right") - left, bottom - edge("track_top")},
            .audio = record["mp3name"].asString(),
            .start = numberOf(record["track_austart"]),
            .end = numberOf(record["track_auend"]),
            .translation = record["track_genre"].asString()};
}

}  // namespace

std::string bookKey(int productId) {
    return format("diandu-%d", productId);
}

Book::Book(const Json& document) {
    for (const Json& record : document["bookpage"].elements()) {
        Page page{record["page_name"].asString(), {}};
        for (const Json& track : record["track_info"].elements()) {
            // This page is not in pages_ yet, so pageCount() is its index.
            const Area& area = page.areas.emplace_back(readArea(track, pageCount()));
            areas_.insert_or_assign(area.id, area);
        }
        pages_.push_back(std::move(page));
    }
    firstTracks_.assign(pages_.size(), kNoTrack);
    // Ids come in rising order, so the first one met for a page is its lowest. An id used on two
    // pages counts for the later page alone.
    for (const auto& [id, area] : areas_) {
        if (firstTracks_[area.page] == kNoTrack) firstTracks_[area.page] = id;
    }
    readCatalogue(document["bookaudio"]["bookitem"]);
}

void Book::readCatalogue(const Json& items) {
    startPage_ = std::max(items[0]["page"].asInt(), 1);
    std::string_view unit;
    for (const Json& item : items.elements()) {
        const int printedPage = item["page"].asInt();
        // A heading is added whenever the unit differs from the item before, so a unit that comes
        // back later gets a second one.
        if (catalogue_.empty() || item["unit"].view() != unit) {
            unit = item["unit"].view();
            catalogue_.push_back({RowKind::Unit, std::string(unit), printedPage, -1});
        }
        catalogue_.push_back({RowKind::Item, item["title"].asString(), printedPage, item["pageindex"][0].asInt(-1)});
    }
}

std::string Book::numbering(int screen) const {
    // With 38 pages from printed page 14, screen 2 gives "16/51". The wide type keeps a huge start
    // page from overflowing the sum.
    const long long first = startPage_;
    return format("%lld/%lld", first + leftPageOf(screen), first + pageCount() - 1);
}

const Book::Area* Book::area(int id) const {
    const auto found = areas_.find(id);
    return found == areas_.end() ? nullptr : &found->second;
}

const Book::Area* Book::areaAfter(int id) const {
    const auto next = areas_.upper_bound(id);
    return areas_.contains(id) && next != areas_.end() ? &next->second : nullptr;
}

int Book::getFirstTrack(int page) const {
    return page >= 0 && page < pageCount() ? firstTracks_[page] : kNoTrack;
}

double Book::endWithinRun(const Area& area) const {
    const Area* next = areaAfter(area.id);
    // If the next area goes on in the same file and starts at 12.5, this clip ends at 12.2. With
    // another file next, the end lies far out, so the file's own end decides.
    if (!next) return area.end;
    return next->audio == area.audio ? next->start - kGapBeforeNextClip : kEndOfFile;
}

int Book::rowOfPage(int page) const {
    // Searches from the end and passes over headings and items without a page, which both carry
    // -1.
    int row = static_cast<int>(catalogue_.size()) - 1;
    while (row >= 0 && (catalogue_[row].page < 0 || catalogue_[row].page > page)) --row;
    return row;
}

}  // namespace qm
