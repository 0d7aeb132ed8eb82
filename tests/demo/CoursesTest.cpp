/*
 * Plays the demo's courses through the player's own requests, from the lists down to single
 * questions, and checks the stars and coins that come back. The test walks section, course and
 * chapter; the fixture fetches each chapter's pack and plays its stages, and the textbook is then
 * read again to compare stars won with stars on offer. Results are looked up in what the player
 * holds, so requests are settled before anything is checked.
 */
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

class DemoCourses : public PlayerTest {
protected:
    Json read(const RequestParams& params, const std::string& key) {
        player().preload(params, {}, this, true);
        settle();
        return player().getData(key);
    }

    // Fetches the chapter's pack, which brings its stages and exams, and plays all of it without a mistake.
    void playThrough(int chapter) {
        player().act({{"type", "package"}, {"category_id", chapter}}, {}, this);
        settle();
        const Json stages = player().getCateStages(chapter);
        // A failed ASSERT leaves only this helper: the failure is recorded and the caller's loop
        // goes on with the next chapter.
        ASSERT_FALSE(stages.empty());
        for (const Json& stage : stages.elements()) {
            const int id = stage["id"].asInt();
            // One R for each question, so a stage of five is played as "RRRRR".
            play(id, std::string(stage["questions"].asInt(), 'R'));
            EXPECT_EQ(progress(id)["stars"], 3) << id;
            EXPECT_EQ(player().getExercise()["coins"], stage["award"]["total"]["coins"]) << id;
        }
    }
};

TEST_F(DemoCourses, EveryStageOfEverySectionCanBeWon) {
    for (const int section : {10, 20, 30}) {
        const Json courses = read({{"type", "courses"}, {"grade_id", section}}, "courses-" + std::to_string(section));
        ASSERT_FALSE(courses.empty());
        for (const Json& course : courses.elements()) {
            const int courseId = course["id"].asInt();
            const RequestParams textbook{
                {"type", "categories"}, {"grade_id", section}, {"course_id", courseId}, {"version_id", 1}};
            // Section 10 and course 3 give "categories-10-3-1"; the last 1 repeats version_id
            // above.
            const std::string key = "categories-" + std::to_string(section) + "-" + std::to_string(courseId) + "-1";
            const Json chapters = read(textbook, key);
            for (const Json& chapter : chapters.elements()) playThrough(chapter["id"].asInt());
            settle();

            // Read a second time under the same key, because the first copy dates from before the
            // stages were played.
            const Json finished = read(textbook, key);
            ASSERT_FALSE(finished.empty());
            for (const Json& chapter : finished.elements())
                EXPECT_EQ(chapter["me"]["stars"], chapter["stars"]) << chapter;
        }
    }
}

}  // namespace
}  // namespace qm::test
