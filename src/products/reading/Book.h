#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Geometry.h"

namespace qm {

/// Both the cache key of a book's record and the download group of its files.
std::string bookKey(int productId);

/// What a textbook's "book.json" says: its pages, the areas to tap on them, and its catalogue. Pages have indexes from
/// 0, and are shown two at a time on screens that count from 1.
class Book {
public:
    static constexpr int kNoTrack = -1;
    static constexpr int kRowsPerColumn = 11;
    static constexpr int kRowsPerScreen = 2 * kRowsPerColumn;

    struct Area {
        int id;
        int page;
        /// In fractions of the page, from its bottom left.
        Rect box;
        std::string audio;
        double start;
        double end;
        std::string translation;
    };

    struct Page {
        std::string picture;
        std::vector<Area> areas;
    };

    enum class RowKind { Item = 1, Unit = 2 };

    struct CatalogueRow {
        RowKind kind;
        std::string text;
        int printedPage;
        /// -1 when the item names no page.
        int page;
    };

    explicit Book(const Json& document = {});

    static int screenOf(int page) { return page < 0 ? 0 : page / 2 + 1; }
    static int leftPageOf(int screen) { return 2 * (screen - 1); }

    const std::vector<Page>& pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// The printed number of the first page.
    int startPage() const { return startPage_; }
    /// "14/51": the printed numbers of the screen's left page and of the last page.
    std::string numbering(int screen) const;

    /// Null when there is none. Of two areas with one id, the later counts.
    const Area* area(int id) const;
    /// The area with the next higher id; null after the last, and for an unknown id.
    const Area* areaAfter(int id) const;
    /// The lowest id on the page, or kNoTrack.
    int getFirstTrack(int page) const;
    /// Where the clip ends when reading goes on: just before the next one, or with its file.
    double endWithinRun(const Area& area) const;

    /// The items in order, with a heading before each unit.
    const std::vector<CatalogueRow>& catalogue() const { return catalogue_; }
    /// The row of the last item that begins on or before the page, or -1.
    int rowOfPage(int page) const;

private:
    void readCatalogue(const Json& items);

    std::vector<Page> pages_;
    std::map<int, Area> areas_;
    // For each page, the lowest id of the areas that count on it.
    std::vector<int> firstTracks_;
    std::vector<CatalogueRow> catalogue_;
    int startPage_ = 1;
};

}  // namespace qm
