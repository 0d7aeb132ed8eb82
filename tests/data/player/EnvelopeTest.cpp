#include <sys/mount.h>

#include "base/Text.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "engine/core/Budgets.h"
#include "tests/support/DiskOfItsOwn.h"
#include "tests/support/Heard.h"
#include "tests/support/Measuring.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

using PlayerEnvelope = PlayerTest;

Json item(const char* type, Json data, const Json& extras = {}) {
    Json item{{"type", type},    {"data", std::move(data)}, {"grade_id", 1}, {"course_id", 2},
              {"version_id", 3}, {"category_id", 4},        {"stage_id", 5}, {"page", 6},
              {"product_id", 7}, {"order_id", 8},           {"id", 9}};
    for (const auto& [name, value] : extras.members()) item.SetMember(name.view(), value);
    return item;
}

Json withIds(std::initializer_list<int> ids) {
    Json list = Json::array();
    for (const int id : ids) list.PushBack({{"id", id}});
    return list;
}

// `count` objects with the ids 0, 1, 2 and so on.
Json listOf(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.PushBack({{"id", i}, {"name", "x"}});
    return list;
}

// The items of a reply made for a list of `count` elements, what the last of them left, and what it should be.
struct GrowingCase {
    const char* name;
    Json (*items)(int count);
    int (*left)();
    int last;
};

TEST_F(PlayerEnvelope, ItemsAreStoredUnderTheirKeysAndAnnounced) {
    const struct {
        const char* type;
        const char* key;
        const char* event = "";
        bool announcesData = false;
    } cases[] = {
        {"profile", "profile", "reset_profile", true},
        {"top_players", "top_players", "reset_top_players", true},
        {"courses", "courses-1", "reset_courses"},
        {"categories", "categories-1-2-3", "reset_categories"},
        {"stages", "stages-4", "reset_categories"},
        {"exercise", "exercise-5", "reset_exercise"},
        {"m_categories", "m_categories-1-2", "reset_m_categories"},
        {"m_questions", "m_questions-4-6", "reset_m_questions"},
        {"pocket", "pocket", "reset_pocket"},
        {"homework", "homework-9"},
        {"diandu", "diandu-7"},
        {"gem_order_result", "gem_order_result-8"},
        {"goods", "goods"},
        {"ks_stages", "own-key"},
    };
    for (const auto& [type, key, event, announcesData] : cases) {
        Heard heard(event);
        const Json sent = item(type, type, {{"key", "own-key"}});
        receive({sent});
        EXPECT_EQ(player().getData(key), type);
        if (*event) {
            EXPECT_EQ(heard.events, std::vector{announcesData ? Json(type) : sent}) << type;
        }
    }
    receive({item("rolling", 1)});
    EXPECT_EQ(player().getData("rolling"), 1);
}

TEST_F(PlayerEnvelope, TimesDecideWhatIsFresh) {
    const int64_t now = Client::serverTime() + 500;
    const Json fresh{{"expire", now + 100}};
    player().dealServerData({{"servertime", now},
                             {"errcode", 1},
                             {"data",
                              {{"timestamp", "77"},
                               {"items", Json::array({item("goods", 1, fresh), item("pocket", 2),
                                                      item("gone", 3, {{"unavail", now - 1}})})}}}});
    player().dealServerData({{"servertime", "soon"}});
    EXPECT_EQ(Client::serverTime(), now);
    EXPECT_EQ(player().getRuntime("timestamp"), "77");
    EXPECT_FALSE(player().isExpired("goods"));
    EXPECT_TRUE(player().getPocketInfo().isNull());

    receive({item("refresh", {{"keys", Json::array({"pocket", 5, "absent", "gone"})}},
                  {{"expire", now + 100}, {"unavail", now + 100}})});
    EXPECT_EQ(player().getPocketInfo(), 2);
    EXPECT_FALSE(player().hasCache("absent"));
    EXPECT_FALSE(player().hasCache("gone"));

    receive({item("gettime_refresh", {{"timestamp", now + 1}})});
    EXPECT_TRUE(player().isExpired("goods"));
}

TEST_F(PlayerEnvelope, PatchesChangeOneElementAndAreSaved) {
    Heard patched("reset_stage_me");
    receive({item("stage_me", {{"stars", 1}})});
    EXPECT_EQ(patched.events.size(), 1u);
    EXPECT_FALSE(player().hasCache("stages-4"));

    receive({item("stages", withIds({5, 6})), item("categories", withIds({3, 4})), item("product_cates", withIds({40})),
             item("m_categories", Json::array({{{"id", 4}, {"name", "分数"}, {"mistakes", 9}}})),
             item("stage_me", {{"stars", 2}, {"lock_time", 1}}),
             item("stage", {{"id", 6}, {"name", "新"}}, {{"stage_id", 6}}),
             item("category", {{"id", 3}, {"no", 1}}, {{"category_id", 3}}), item("category_me", {{"stars", 7}}),
             item("category_me", {{"stars", 8}},
                  {{"category_id", 40}, {"udkeys", Json::array({"../x", 1, "product_cates-7"})}}),
             item("m_category", {{"mistakes", 2}})});
    killAndRestart();
    EXPECT_EQ(player().getCateStages(4).dump(),
              R"([{"id":5,"me":{"stars":2,"lock_time":1,"locked":1}},{"id":6,"name":"新"}])");
    EXPECT_EQ(player().getCategories(1, 2, 3).dump(), R"([{"id":3,"no":1},{"id":4,"me":{"stars":7}}])");
    EXPECT_EQ(player().getProductCates(7)[0]["me"]["stars"], 8);
    EXPECT_EQ(player().getMCategories(1, 2).dump(), R"([{"id":4,"name":"分数","mistakes":2}])");
}

// Each time a reply named an entry it was written whole: 8,000 refreshes of an 800 KB entry, in a 900 KB reply, took
// 19 s. Now it is written once, as the reply ends or as the Player goes within it.
TEST_F(PlayerEnvelope, AnEntryThatOneReplyChangesOftenIsWrittenOnce) {
    Json big = Json::array();
    for (int i = 0; i < 1000; ++i) big.PushBack({{"id", i}, {"name", std::string(400, 'x')}});
    receive({item("homeworks", big)});
    const int64_t later = Client::serverTime() + 1000;
    const auto refreshes = [&](int times) {
        Json keys = Json::array();
        for (int i = 0; i < times; ++i) keys.PushBack("homeworks");
        Json items = Json::array();
        for (int i = 0; i < times; ++i) items.PushBack(item("refresh", {{"keys", keys}}, {{"expire", later}}));
        return Json{{"data", {{"items", items}}}};
    };
    const Json once = refreshes(1);
    const Json often = refreshes(30);
    const double one = leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(once)); });
    const double many = leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(often)); });
    EXPECT_TRUE(grewLessThan(20, one, many));
    killAndRestart();
    EXPECT_FALSE(player().isExpired("homeworks"));

    const int tokens = 0;
    VEventDispatcher::getInstance()->addEventListener(
        "reset_pocket", [](const Json&) { Client::getInstance()->reloadCurrentPlayer(); }, &tokens);
    EXPECT_FALSE(player().dealServerData(
        {{"data",
          {{"items", Json::array({item("goods", 5, {{"expire", later}}), item("pocket", 6), item("banjis", 7)})}}}}));
    OwnerRelease::getInstance()->release(&tokens);
    killAndRestart();
    EXPECT_EQ(player().getData("goods"), 5);
    EXPECT_EQ(player().getData("pocket"), 6);
    EXPECT_TRUE(player().getData("banjis").isNull());
}

// Saves are held while a reply is applied, and the value that a later item kept in memory only was written in place of
// the one stored before it.
TEST_F(PlayerEnvelope, AValueKeptInMemoryOnlyNeverReachesTheFile) {
    const Json durable{{"expire", Client::serverTime() + 1000}};
    const Json inMemory{{"expire", CacheBase::kMemoryOnly}};
    receive({item("goods", 1, durable), item("goods", 2, inMemory), item("pocket", 3, durable),
             item("pocket", 4, inMemory), item("pocket", 5, durable), item("banjis", 6, inMemory),
             item("mall_items", 7, durable), item("mall_items", 8, inMemory), item("mall_items", 9, inMemory)});
    EXPECT_EQ(player().getData("goods"), 2);
    EXPECT_EQ(player().getData("mall_items"), 9);
    killAndRestart();
    EXPECT_EQ(player().getData("goods"), 1);
    EXPECT_FALSE(player().isExpired("goods"));
    EXPECT_EQ(player().getData("pocket"), 5);
    EXPECT_EQ(player().getData("mall_items"), 7);
    EXPECT_TRUE(player().getData("banjis").isNull());
}

// An object of `count` members.
Json membersOf(int count) {
    Json members = Json::object();
    for (int i = 0; i < count; ++i) members.at(format("m%05d", i)) = i;
    return members;
}

// A reply was refused past 256 entries that it named, so that a refresh of a grade's 400 exercises failed every read,
// while what it cost was not counted: a mistake category of 3,000 members merged into 10,000 elements of its id took
// 3.4 s and 1.65 GiB, and 100,000 entries of distinct types took 11.5 s and 394 MiB of disk blocks. A reply is now
// refused for what applying it writes and copies, and every reply that a real service sends applies.
TEST_F(PlayerEnvelope, AReplyIsRefusedForWhatApplyingItCostsNotForItsEntries) {
    const std::string questions(5000, 'q');
    Json exercises = Json::array(), keys = Json::array(), lists = Json::array(), prolonged = Json::array();
    for (int i = 0; i < 400; ++i) {
        exercises.PushBack(item("exercise", questions, {{"stage_id", i}}));
        prolonged.PushBack(format("exercise-%d", i));
        lists.PushBack(item("any", withIds({4}), {{"key", format("list-%d", i)}}));
        keys.PushBack(format("list-%d", i));
    }
    const auto receiveAll = [](const Json& items) {
        EXPECT_TRUE(player().dealServerData({{"data", {{"items", items}}}}));
    };
    receiveAll(exercises);
    receiveAll(lists);

    const auto repeated = [] {
        Json names = Json::array();
        for (int i = 0; i < 100'000; ++i) names.PushBack("list-0");
        return Json::array({item("category_me", membersOf(1000), {{"udkeys", names}})});
    };
    const auto stages = [&] {
        Json items = Json::array();
        for (int i = 0; i < 600; ++i)
            items.PushBack(item("exercise", questions.substr(0, 1000), {{"stage_id", 1000 + i}}));
        return items;
    };
    const auto merged = [] {
        Json elements = Json::array();
        for (int i = 0; i < 2000; ++i) elements.PushBack({{"id", 4}});
        return Json::array({item("m_categories", elements), item("m_category", membersOf(1000))});
    };
    const auto tiny = [] {
        Json items = Json::array();
        for (int i = 0; i < 20'000; ++i) items.PushBack({{"type", format("t%d", i)}, {"data", 1}});
        return items;
    };
    const struct {
        const char* what;
        Json items;
        bool refused;
    } cases[] = {
        {"a grade's 400 exercises prolonged", Json::array({item("refresh", {{"keys", prolonged}}, {{"expire", 1}})}),
         false},
        {"600 exercises stored", stages(), false},
        {"a category's state in 400 lists", Json::array({item("category_me", {{"stars", 3}}, {{"udkeys", keys}})}),
         false},
        {"one list named 100,000 times", repeated(), false},
        {"1,000 members merged into 2,000 elements of one id", merged(), true},
        {"20,000 entries of a number each", tiny(), true},
    };
    for (const auto& [what, items, refused] : cases) {
        const int64_t before = Client::serverTime();
        EXPECT_TRUE(
            player().dealServerData({{"servertime", before + 100}, {"data", {{"timestamp", what}, {"items", items}}}}));
        EXPECT_EQ(player().getRuntime("timestamp") == what, !refused) << what;
        EXPECT_EQ(Client::serverTime(), before + 100) << what << ": the clock is the service's";
    }
    EXPECT_EQ(player().getData("list-399")[0]["me"]["stars"], 3);
    EXPECT_EQ(player().getData("list-0")[0]["me"], membersOf(1000));
    EXPECT_TRUE(player().hasCache("exercise-1599"));
    EXPECT_FALSE(player().hasCache("t0"));
    EXPECT_FALSE(player().getData("m_categories-1-2")[0].has("m00000")) << "the merge was not applied";
}

// A reply whose entries would leave less than its reserve of the free space is refused, so that the records that the
// pupil makes after it still have room. The group's folder is a disk of its own here, seen by this thread alone.
TEST_F(PlayerEnvelope, AReplyLeavesRoomOnTheDisk) {
    const std::string group = dataPath(format("ncache/u_%d/", player().userId()));
    if (!mountDiskOfItsOwn(group, 8 << 20, 1 << 16)) {
        GTEST_SKIP() << "cannot mount a disk of its own here";
    }
    const auto entries = [](const char* what, int count) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i)
            items.PushBack(item("any", std::string(100'000, 'x'), {{"key", format("%s-%d", what, i)}}));
        return Json{{"data", {{"timestamp", what}, {"items", items}}}};
    };
    // 2 MB of 8 MiB, and then 6 more, which would leave less than the reserve.
    EXPECT_TRUE(player().dealServerData(entries("fits", 20)));
    EXPECT_TRUE(player().dealServerData(entries("more", 60)));
    EXPECT_EQ(player().getRuntime("timestamp"), "fits");
    EXPECT_TRUE(player().hasCache("fits-19"));
    EXPECT_FALSE(player().hasCache("more-0"));
    player().addPlays(1);
    EXPECT_TRUE(player().hasSyncData());
    umount2(group.c_str(), MNT_DETACH);
}

// A list that a patch named again and again got a deep copy of the data each time: 100,000 times a list of 1,000
// members took 2.9 s. It is written once, so a patch of much data costs what one of little does.
TEST_F(PlayerEnvelope, AListNamedAgainAndAgainIsWrittenOnce) {
    receive({item("any", withIds({4}), {{"key", "list"}})});
    Json names = Json::array();
    for (int i = 0; i < 20'000; ++i) names.PushBack("list");
    const auto patchTime = [&](const Json& data) {
        const Json reply{{"data", {{"items", Json::array({item("category_me", data, {{"udkeys", names}})})}}}};
        return leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(reply)); }, 3);
    };
    const double little = patchTime(membersOf(1));
    const double much = patchTime(membersOf(1000));
    EXPECT_TRUE(grewLessThan(4, little, much));
    EXPECT_EQ(player().getData("list")[0]["me"].size(), 1000);
}

// Each store dropped the rows of its key by looking at every row that any list had given: 20,000 stores beside 20,000
// indexed stages took 1.8 s, growing with the stages. Beside 64 times as many stages the same stores now take 1.3
// times as long, and a loaded machine's shared caches have made a growth of 1.3 read 4.5. An id that a later list
// holds too stays that list's.
TEST_F(PlayerEnvelope, StoresCostNoMoreBesideALargeIndex) {
    const auto storesBeside = [](int stages) {
        Json list = Json::array();
        for (int i = 0; i < stages; ++i) list.PushBack({{"id", i}});
        receive({item("stages", list)});
        Json items = Json::array();
        for (int i = 0; i < 2000; ++i) items.PushBack(item("any", i, {{"key", format("k%d", i % 10)}}));
        const Json reply{{"data", {{"items", items}}}};
        return leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(reply)); });
    };
    const double few = storesBeside(1000);
    const double many = storesBeside(64000);
    EXPECT_TRUE(grewLessThan(8, few, many));
    EXPECT_TRUE(player().hasStage(63999));
    EXPECT_EQ(player().getData("k9"), 1999);

    receive({item("categories", withIds({3, 4})), item("product_cates", withIds({4}))});
    receive({item("categories", withIds({3}))});
    EXPECT_TRUE(player().hasCategory(3));
    EXPECT_TRUE(player().hasCategory(4));
    receive({item("product_cates", withIds({}))});
    EXPECT_FALSE(player().hasCategory(4));
}

// Each patch looked at the whole list that it patched: 20,000 stage patches into as many stages, in a 1.4 MB reply,
// took 30 s. Now one reply looks at each list once.
TEST_F(PlayerEnvelope, PatchesCostNoMoreThanTheirListsOnce) {
    const GrowingCase cases[] = {
        {"stage_me",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i) items.PushBack(item("stage_me", {{"stars", i}}, {{"stage_id", i}}));
             return items;
         },
         [] { return player().getCateStages(4)[3999]["me"]["stars"].asInt(); }, 3999},
        {"category_me",
         [](int count) {
             Json keys = Json::array();
             for (int i = 0; i < 5 * count; ++i) keys.PushBack("m_categories-1-2");
             return Json::array({item("category_me", {{"stars", 1}}, {{"category_id", count - 1}, {"udkeys", keys}})});
         },
         [] { return player().getMCategories(1, 2)[3999]["me"]["stars"].asInt(); }, 1},
        {"m_category",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i)
                 items.PushBack(item("m_category", {{"mistakes", i}}, {{"category_id", i}}));
             return items;
         },
         [] { return player().getMCategories(1, 2)[3999]["mistakes"].asInt(); }, 3999},
    };
    for (const auto& [name, items, left, last] : cases) {
        const auto patchTime = [&](int count) {
            receive({item("stages", listOf(count)), item("m_categories", listOf(count))});
            const Json reply{{"data", {{"items", items(count)}}}};
            return leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(reply)); });
        };
        const double few = patchTime(500);
        const double many = patchTime(4000);
        EXPECT_TRUE(grewLessThan(20, few, many)) << name;
        killAndRestart();
        EXPECT_EQ(left(), last) << name;
    }
}

// A mistake category's merge looked for each member of the item among those of the element: 40,000 members took 5.8 s.
TEST_F(PlayerEnvelope, AMergeCostsWhatItsMembersDo) {
    const auto mergeTime = [](int count) {
        std::string members = "{";
        for (int i = 0; i < count; ++i) members += format(R"("m%d":%d,)", i, i);
        members.back() = '}';
        receive({item("m_categories", withIds({4}))});
        const Json reply{{"data", {{"items", Json::array({item("m_category", Json::parse(members))})}}}};
        return leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(reply)); });
    };
    const double few = mergeTime(2000);
    const double many = mergeTime(32'000);
    EXPECT_TRUE(grewLessThan(40, few, many));
    EXPECT_EQ(player().getMCategories(1, 2)[0]["m31999"], 31999);
}

// A stage or a chapter that took another id had its whole list indexed again, and so had a list that a patch named
// after the other one that shares its ids, and a list that a patch by listed keys named after a move: 8,000
// stages given new ids, in a 1.34 MB reply, took 14.7 s. Each list's index now follows what the items change.
TEST_F(PlayerEnvelope, ItemsThatChangeIdsCostWhatTheyChange) {
    const GrowingCase cases[] = {
        {"stage",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i) items.PushBack(item("stage", {{"id", count + i}}, {{"stage_id", i}}));
             return items;
         },
         [] { return player().getCateStages(4)[3999]["id"].asInt(); }, 7999},
        {"category",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i)
                 items.PushBack(item("category", {{"id", count + i}}, {{"category_id", i}}));
             return items;
         },
         [] { return player().getCategories(1, 2, 3)[3999]["id"].asInt(); }, 7999},
        {"alternating lists",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i) {
                 for (const int category : {4, 5})
                     items.PushBack(item("stage_me", {{"stars", i}}, {{"category_id", category}, {"stage_id", i}}));
             }
             return items;
         },
         [] { return player().getCateStages(5)[3999]["me"]["stars"].asInt(); }, 3999},
        {"listed after a move",
         [](int count) {
             Json items = Json::array();
             for (int i = 0; i < count; ++i) {
                 items.PushBack(item("stage", {{"id", count + i}}, {{"stage_id", i}}));
                 items.PushBack(item("category_me", {{"stars", i}},
                                     {{"category_id", count + i}, {"udkeys", Json::array({"stages-4"})}}));
             }
             return items;
         },
         [] { return player().getCateStages(4)[3999]["me"]["stars"].asInt(); }, 3999},
    };
    for (const auto& [name, items, left, last] : cases) {
        const auto changeTime = [&](int count) {
            receive({item("stages", listOf(count), {{"category_id", 5}})});
            const Json reply{{"data", {{"items", items(count)}}}};
            return leastProcessorTime(
                [&] {
                    receive({item("stages", listOf(count)), item("categories", listOf(count))});
                    EXPECT_TRUE(player().dealServerData(reply));
                },
                3);
        };
        const double few = changeTime(500);
        const double many = changeTime(4000);
        EXPECT_TRUE(grewLessThan(20, few, many)) << name;
        killAndRestart();
        EXPECT_EQ(left(), last) << name;
    }
}

// Patches within one reply find what the patches before them made: locks, new ids and the list that last gave an id.
TEST_F(PlayerEnvelope, PatchesSeeThePatchesBeforeThem) {
    receive({item("stages", withIds({1, 2}), {{"category_id", 4}}), item("stages", withIds({1}), {{"category_id", 5}}),
             item("m_categories", withIds({4, 4, 6}))});
    receive({item("stage_me", {{"lock_time", 1}}, {{"category_id", 4}, {"stage_id", 2}}),
             item("stage_me", {{"stars", 2}}, {{"category_id", 4}, {"stage_id", 1}})});
    EXPECT_EQ(player().getStage(2)["me"].dump(), R"({"lock_time":1,"locked":1})");

    receive({item("stage_me", {{"stars", 3}}, {{"category_id", 4}, {"stage_id", 2}}),
             item("stage_me", {{"stars", 1}}, {{"category_id", 5}, {"stage_id", 1}}),
             item("stage_me", {{"stars", 9}}, {{"category_id", 4}, {"stage_id", 1}}),
             item("stage", {{"id", 7}, {"me", {{"lock_time", 1}}}}, {{"category_id", 4}, {"stage_id", 1}}),
             item("stage_me", {{"stars", 3}}, {{"category_id", 4}, {"stage_id", 2}}),
             item("m_category", {{"id", 6}}, {{"category_id", 4}}),
             item("m_category", {{"n", 1}}, {{"category_id", 6}}),
             item("category_me", 5, {{"category_id", 6}, {"udkeys", Json::array({"m_categories-1-2"})}})});
    EXPECT_EQ(player().getStage(7)["me"].dump(), R"({"lock_time":1,"locked":1})");
    EXPECT_EQ(player().getStage(2)["me"].dump(), R"({"stars":3})");
    EXPECT_EQ(player().getCateStages(5).dump(), R"([{"id":1,"me":{"stars":1}}])");
    EXPECT_EQ(player().getMCategories(1, 2).dump(), R"([{"id":6,"n":1,"me":5},{"id":6,"n":1},{"id":6,"n":1}])");
}

TEST_F(PlayerEnvelope, IndexesFollowAReplacedList) {
    receive({item("stages", withIds({1, 2, 3})), item("product_cates", withIds({1, 2}))});
    receive({item("any", withIds({3, 9}), {{"key", "stages-4"}}), item("product_cates", withIds({2}))});
    EXPECT_FALSE(player().hasStage(1));
    EXPECT_EQ(player().getStage(3)["id"], 3);
    EXPECT_TRUE(player().hasStage(9));
    EXPECT_FALSE(player().hasCategory(1));
    EXPECT_EQ(player().getCategory(2)["id"], 2);
}

// Each change of the task's status copied every message that the changes before it had left, and each look for a list
// that was not there asked the disk again: 100,000 changes took 70 s, and 300,000 names of an absent list in a patch
// 0.9 s. A reply costs about what it carries.
TEST_F(PlayerEnvelope, RepeatedItemsCostWhatTheyCarry) {
    const auto taskChanges = [](int count) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i) items.PushBack(item("task", {{"status", i % 2}}));
        const Json reply{{"data", {{"items", items}}}};
        return leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(reply)); }, 1);
    };
    const double few = taskChanges(1000);
    const double many = taskChanges(8000);
    EXPECT_TRUE(grewLessThan(20, few, many));
    // Every item but the very first changes the status.
    EXPECT_EQ(waitingMessages("task_change").size(), 8999u);

    Json names = Json::array();
    for (int i = 0; i < 100'000; ++i) names.PushBack("absent-list");
    const Json patch{{"data", {{"items", Json::array({item("category_me", 1, {{"udkeys", names}})})}}}};
    const std::string text = patch.dump();
    ASSERT_GT(text.size(), 1'000'000u);
    // Applied, it costs no more than a few times what its text takes to read.
    const double reading = leastProcessorTime([&] { EXPECT_FALSE(Json::parse(text).isNull()); }, 3);
    const double applying = leastProcessorTime([&] { EXPECT_TRUE(player().dealServerData(patch)); }, 3);
    EXPECT_TRUE(grewLessThan(5, reading, applying));
    EXPECT_FALSE(player().hasCache("absent-list"));
}

TEST_F(PlayerEnvelope, ChangedTaskStatusLeavesTheOldTaskAsAMessage) {
    receive(
        {item("task", {{"status", 0}}), item("task", {{"status", 0}, {"times", 3}}), item("task", {{"status", 1}})});
    EXPECT_EQ(waitingMessages("task_change"), std::vector{Json::parse(R"({"from_data": {"status": 0, "times": 3}})")});
}

TEST_F(PlayerEnvelope, BadItemsSpoilNeitherTheOthersNorTheRecords) {
    player().addPlays(1);
    receive({7,
             {{"type", 3}},
             item("x", 1, {{"key", "../escape"}}),
             item("x", Json::array(), {{"key", "log0"}}),
             item("loginfo", {{"head", 5}, {"top", 5}}),
             item("goods", withIds({4}))});
    EXPECT_FALSE(player().getGoodById(4).isNull());
    EXPECT_FALSE(player().hasCache("../escape"));
    EXPECT_TRUE(player().hasSyncData());
}

TEST_F(PlayerEnvelope, LogoutStopsTheItems) {
    Heard pockets("reset_pocket");
    const Json items = Json::array({item("profile", {}), item("pocket", 1)});
    EXPECT_FALSE(player().dealServerData({{"data", {{"user_id", 0}, {"items", items}}}}));
    EXPECT_FALSE(Client::hasPlayer());

    logIn();
    VEventDispatcher::getInstance()->addEventListener(
        "reset_profile", [](const Json&) { Client::getInstance()->logout(); }, this);
    EXPECT_FALSE(player().dealServerData({{"data", {{"items", items}}}}));
    EXPECT_TRUE(pockets.events.empty());
}

TEST_F(PlayerEnvelope, OnlyProcessValuesOutliveTheRun) {
    player().setProcess("page", 2);
    player().setProcessString("day", "周一");
    player().setSession("scroll", 40);
    EXPECT_TRUE(player().addEvent("award", 1, false));
    EXPECT_FALSE(player().addEvent("award", 2, false));
    EXPECT_EQ(player().getEvent("award"), 1);

    killAndRestart();
    EXPECT_EQ(player().getProcess("page"), 2);
    EXPECT_EQ(player().getProcess("other"), -1);
    EXPECT_EQ(player().getProcessString("day"), "周一");
    EXPECT_FALSE(player().hasSession("scroll"));
    EXPECT_FALSE(player().hasEvent("award"));
}

}  // namespace
}  // namespace qm::test
