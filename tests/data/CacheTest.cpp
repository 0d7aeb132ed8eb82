/*
 * Exercises the cache against real files in a sandbox directory. Entries are set through a group,
 * which keeps them in memory and writes one file for each; tests then read the file itself, or
 * release the group and open it again, to tell what was stored from what was only in memory. The
 * times kept with an entry decide whether it can still be read and whether it is fresh. The last
 * test covers the server clock, which is kept in a cache file of its own.
 */
#include <filesystem>

#include "data/Client.h"
#include "data/cache/Cache.h"
#include "engine/io/Files.h"
#include "tests/support/Sandbox.h"

namespace qm::test {
namespace {

class CacheTest : public Sandbox {
protected:
    static CacheBase& group() { return *Cache::getInstance()->createGroup("u_1"); }
    // Drops the group from memory, so that what follows comes from its files.
    static CacheBase& reopened() {
        Cache::getInstance()->releaseGroup("u_1");
        return group();
    }
    std::string fileOf(const std::string& name) const { return dataPath("ncache/u_1/" + name + ".cache"); }

    const int64_t now = clock.seconds();
};

TEST_F(CacheTest, StoresEachEntryWithItsTimes) {
    group().setAndSave("a", {{"z", 1}, {"b", "中"}}, 5, 6);
    EXPECT_EQ(files::read(fileOf("a")), R"({"mtime":-1,"expire":5,"gettime":6,"unavail":-1,"data":{"z":1,"b":"中"}})");
    EXPECT_EQ(reopened().get("__attribute__"), (Json{{"gettime_refresh", 0}}));

    reopened().setAndSave("a", 7);
    // A time of -1 leaves the stored one alone: only expire changes, and gettime is still the 6
    // written before the group was reopened.
    reopened().setTimesAndSave("a", 8, -1, -1);
    EXPECT_EQ(files::read(fileOf("a")), R"({"mtime":-1,"expire":8,"gettime":6,"unavail":-1,"data":7})");
}

TEST_F(CacheTest, TimesDecideWhatIsUsableAndFresh) {
    // A time equal to now still holds. An entry past its expire time, or fetched before the
    // refresh mark, is expired but still readable; one past its unavail time is gone. A
    // memory-only entry does not outlive the reopening.
    const struct {
        int64_t expire, gettime, unavail;
        bool has, expired;
    } cases[] = {
        {now, now, now, true, false},
        {now - 1, now, -1, true, true},
        {0, now, -1, true, true},
        {now + 9, now - 1, -1, true, true},
        {now + 9, now, now - 1, false, true},
        {CacheBase::kMemoryOnly, now, -1, false, true},
    };
    group().setGettimeRefresh(now);
    for (const auto& entry : cases) {
        SCOPED_TRACE(&entry - cases);
        group().setAndSave("a", 1, entry.expire, entry.gettime, entry.unavail);
        // Holds for every row, even one past its unavail time: the value just set is served from
        // memory until the group is reopened.
        EXPECT_EQ(group().get("a"), 1);
        EXPECT_EQ(reopened().has("a"), entry.has);
        EXPECT_EQ(group().isExpired("a"), entry.expired);
        EXPECT_EQ(group().get("a").isNull(), !entry.has);
        // The next row then starts from an absent entry, with no times carried over.
        group().remove("a");
    }
}

TEST_F(CacheTest, ReadsAbsentPlainAndBrokenFiles) {
    group().save("absent");
    EXPECT_TRUE(group().get("absent").isNull());
    // Loaded means only that the file was looked for, so it is true of an absent entry too.
    EXPECT_TRUE(group().hasLoaded("absent"));
    EXPECT_FALSE(group().has("absent"));

    files::writeAtomically(fileOf("plain"), R"({"data":3})");
    files::writeAtomically(fileOf("torn"), R"({"expire":1,"da)");
    // Without any times beside it, "data" is an ordinary member and the whole object is the value.
    EXPECT_EQ(group().get("plain"), (Json{{"data", 3}}));
    EXPECT_TRUE(group().get("torn").isNull());
}

TEST_F(CacheTest, SavingNeverWritesIntoTheOldFile) {
    group().setAndSave("log0", "old");
    const auto old = files::read(fileOf("log0"));
    // The link keeps the old file reachable: a save that wrote into it would show through the
    // link, while one that puts a new file in its place does not.
    std::filesystem::create_hard_link(fileOf("log0"), dataPath("link"));
    group().setAndSave("log0", "new");
    EXPECT_EQ(files::read(dataPath("link")), old);
    EXPECT_EQ(reopened().get("log0"), "new");
}

TEST_F(CacheTest, NamesCannotLeaveTheDirectory) {
    // Creates the file that "../runtime" would reach from the group's directory, so there is
    // something to damage.
    Client::setRuntime("current_user_id", 1);
    const auto runtime = files::read(dataPath("ncache/runtime.cache"));
    group().setAndSave("../runtime", 0);
    // get returns a reference that can be written to, so this assignment must not reach the file
    // either.
    group().get("../runtime") = 5;
    group().setTimesAndSave("../runtime", 1, 1, 1);
    EXPECT_FALSE(group().has("../runtime"));
    EXPECT_TRUE(group().get("../runtime").isNull());
    group().remove("../runtime");
    EXPECT_EQ(files::read(dataPath("ncache/runtime.cache")), runtime);
}

TEST_F(CacheTest, AGroupCanBeEmptiedOfAllButItsUnsentRecords) {
    // Only loginfo and log followed by nothing but digits belong to the queue; the others are near
    // misses.
    for (const char* name : {"loginfo", "log12", "log", "logo", "log1x", "profile"}) group().setAndSave(name, 1);
    Cache::getInstance()->removeGroupExceptLogQueue("u_1");
    for (const char* name : {"loginfo", "log12"}) EXPECT_TRUE(group().has(name)) << name;
    for (const char* name : {"log", "logo", "log1x", "profile"}) EXPECT_FALSE(group().has(name)) << name;

    Cache::getInstance()->removeGroup("u_1");
    EXPECT_FALSE(Cache::getInstance()->hasGroup("u_1"));
}

TEST_F(CacheTest, TheServerClockIsAStoredDifference) {
    // Data that is not an object holds no difference, so the server time is the local one.
    files::writeAtomically(dataPath("ncache/runtime.cache"), R"({"expire":0,"unavail":99999999999,"data":[1]})");
    EXPECT_EQ(Client::serverTime(), now);

    Client::setServerTime(now + 100);
    // An absurd time is ignored, and the difference of 100 stays.
    Client::setServerTime(INT64_MIN);
    // Makes the next call read the difference from the file.
    Cache::destroyInstance();
    clock.advance(5);
    EXPECT_EQ(Client::serverTime(), now + 105);

    files::remove(dataPath("ncache/runtime.cache"));
    // The local clock is at now + 5, so the difference is again 100, as stored.
    Client::setServerTime(now + 105);
    EXPECT_FALSE(files::isFile(dataPath("ncache/runtime.cache"))) << "an unchanged difference is not written again";
}

}  // namespace
}  // namespace qm::test
