/*
 * Checks how a book is read from JSON and how its areas, clips and catalogue rows are looked up.
 * Most tests share one small book with deliberate flaws, while the timing test builds books of its
 * own.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "products/reading/Book.h"
#include "tests/support/Measuring.h"

namespace qm {
namespace {

// Parsed on the first call and kept until the program ends, so pointers to its areas stay valid
// between calls.
const Book& book() {
    static const Book book(Json::parse(R"({
        "bookaudio": {"bookitem": [
            {"unit": "A", "page": 12, "pageindex": [1]}, {"unit": "A", "page": 13}, {"unit": "B", "page": 14, "pageindex": [2]}]},
        "bookpage": [
            {"track_info": [
                {"track_id": 5, "mp3name": "a", "track_austart": "4.5", "track_auend": "soon"},
                {"track_id": 2, "mp3name": "a", "track_left": 0.25, "track_right": "0.75", "track_top": 0.25, "track_bottom": 0.5},
                {"track_id": 9, "mp3name": "a"}]},
            7,
            {"track_info": [{"track_id": 9, "mp3name": "b", "track_auend": 3}]}]})"));
    return book;
}

TEST(Book, ReadsAreasLenientlyAndKeepsTheLaterOfTwo) {
    EXPECT_EQ(book().area(5)->start, 4.5);
    // Text that is no number reads as 0.
    EXPECT_EQ(book().area(5)->end, 0);
    // Top and bottom count downwards, the box upwards: 1 - (0.25 + 0.5) / 2 = 0.625.
    EXPECT_EQ(book().area(2)->box.center(), Vec2(0.5f, 0.625f));
    EXPECT_EQ(book().area(9)->page, 2);
    // The lowest id of the page, though 5 is listed before it.
    EXPECT_EQ(book().getFirstTrack(0), 2);
    EXPECT_EQ(book().getFirstTrack(1), Book::kNoTrack);
    // No area has the id 3, so none follows it, though 5 and 9 are greater.
    EXPECT_EQ(book().areaAfter(3), nullptr);
}

// The first area of a page is found at once, however many areas the book has: each call searched them all.
TEST(Book, FindsTheFirstAreaOfAPageWithoutASearch) {
    const auto bookOf = [](int pages) {
        std::string text = R"({"bookpage": [)";
        for (int page = 0; page < pages; ++page) {
            text += page ? ",{\"track_info\": [" : "{\"track_info\": [";
            for (int area = 0; area < 10; ++area)
                text += format("%s{\"track_id\": %d}", area ? "," : "", page * 10 + area);
            text += "]}";
        }
        return Book(Json::parse(text + "]}"));
    };
    const auto finding = [](const Book& book) {
        return test::leastProcessorTime([&] {
            for (int i = 0; i < 1000; ++i)
                EXPECT_EQ(book.getFirstTrack(book.pageCount() - 1), (book.pageCount() - 1) * 10);
        });
    };
    const Book few = bookOf(100), many = bookOf(20'000);
    // The areas grow 200 times, from 1,000 to 200,000. Asking for the last page makes a search
    // from the front show its full cost.
    EXPECT_TRUE(test::grewLessThan(20, finding(few), finding(many)));
    EXPECT_EQ(many.getFirstTrack(many.pageCount()), Book::kNoTrack);
    EXPECT_EQ(many.getFirstTrack(-1), Book::kNoTrack);
}

TEST(Book, AClipOfARunEndsBeforeTheNextOrWithItsFile) {
    // Area 5 follows in the same file and starts at 4.5, so the clip stops 0.3 before it.
    EXPECT_DOUBLE_EQ(book().endWithinRun(*book().area(2)), 4.2);
    // Its own end is unreadable and area 9 plays another file, so nothing in the book cuts it
    // short.
    EXPECT_DOUBLE_EQ(book().endWithinRun(*book().area(5)), 10000000);
    EXPECT_DOUBLE_EQ(book().endWithinRun(*book().area(9)), 3);
}

TEST(Book, NumbersPagesFromTheFirstItemAndFindsTheRowOfEach) {
    EXPECT_EQ(book().numbering(2), "14/14");
    // Three pages and a heading for each of the units A and B. The rows are A, 12, 13, B, 14, so a
    // page past the last item falls on row 4.
    EXPECT_EQ(book().catalogue().size(), 5);
    EXPECT_EQ(book().rowOfPage(0), -1);
    EXPECT_EQ(book().rowOfPage(1), 1);
    EXPECT_EQ(book().rowOfPage(7), 4);
}

}  // namespace
}  // namespace qm
