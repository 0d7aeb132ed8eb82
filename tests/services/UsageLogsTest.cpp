#include <thread>

#include "base/Deployment.h"
#include "engine/io/UserDefaults.h"
#include "platform/PlatformUtils.h"
#include "services/logs/Stat.h"
#include "services/logs/TraceLog.h"
#include "services/logs/UmengUtils.h"
#include "tests/support/EmptySceneTest.h"

namespace qm::test {
namespace {

using demo::Fault;
using testing::ElementsAre;

class UsageLogsTest : public EmptySceneTest {
protected:
    void switchLogsOn() {
        useSettings(R"({"enable_vatrace": true, "enable_trace_admall": true, "enable_log_trace": true})");
    }

    // The number of records in each upload so far.
    std::vector<int> batches(const std::string& path, const std::string& field = "logs") {
        finishRequests();
        std::vector<int> sizes;
        for (const auto& request : service.requests(path)) sizes.push_back(Json::parse(request.param(field)).size());
        return sizes;
    }

    static void logEverywhere(int times) {
        for (int i = 0; i < times; ++i) {
            Stat::getInstance()->track("event");
            TraceLog::getInstance()->log("step");
            UmengUtils::getInstance()->log("/page");
        }
    }
};

TEST_F(UsageLogsTest, EachLogUploadsAtItsOwnBatchSize) {
    switchLogsOn();
    logEverywhere(9);
    EXPECT_THAT(batches(".php"), ElementsAre());
    logEverywhere(1);
    EXPECT_THAT(batches("/filter/log.php", "data"), ElementsAre(10));
    logEverywhere(4);
    EXPECT_THAT(batches("trace.php"), ElementsAre());
    logEverywhere(1);
    EXPECT_THAT(batches("/vatrace.php"), ElementsAre(15));
    EXPECT_THAT(batches("/cr/service/trace.php"), ElementsAre(15));
}

TEST_F(UsageLogsTest, OnlyPageViewsFollowASwitchThatComesLater) {
    logEverywhere(20);
    EXPECT_EQ(host.tracked("event").size(), 20U);
    EXPECT_THAT(batches(".php"), ElementsAre());

    switchLogsOn();
    logEverywhere(15);
    EXPECT_THAT(batches("/filter/log.php", "data"), ElementsAre(21, 14));
    EXPECT_THAT(batches("trace.php"), ElementsAre());
}

TEST_F(UsageLogsTest, AFailedBatchIsSentAgainUnchangedBeforeNewerRecords) {
    switchLogsOn();
    service.addFault(Fault::status(503).on("trace.php").times(2));
    for (const char* step : {"a", "b", "c"}) {
        TraceLog::getInstance()->log(step);
        TraceLog::getInstance()->flush();
        TraceLog::getInstance()->flush();
        finishRequests();
    }
    EXPECT_THAT(batches("trace.php"), ElementsAre(1, 1, 1, 2));
    std::string steps;
    for (const Json& record : service.logs("trace")) steps += record["p"].asString();
    EXPECT_EQ(steps, "abc");
}

TEST_F(UsageLogsTest, AnEventCarriesTypedParametersAndStartsUploadingWithoutAFrame) {
    switchLogsOn();
    RequestParamData sloppy("n", "12a");
    sloppy.type = RequestParamData::Type::Int;
    const auto tenths = PlatformUtils::current() / 100;
    Stat::getInstance()->track("exercise_in", {{"name", "7"}, sloppy, {"big", 5'000'000'000LL}});
    Stat::getInstance()->flush();
    // No frame is stepped: as the app ends there may be none.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (service.logs("events").empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();

    const Json attributes{{"name", "7"}, {"n", 12}, {"big", 5'000'000'000LL}};
    EXPECT_THAT(host.tracked("exercise_in"), ElementsAre(attributes));
    EXPECT_THAT(service.logs("events"), ElementsAre(Json{{"event", "exercise_in"},
                                                         {"time", tenths},
                                                         {"uid", 0},
                                                         {"device_id", ScriptedHost::kDeviceId},
                                                         {"version", "1.0.0"},
                                                         {"channel", "test"},
                                                         {"attr", attributes}}));
    EXPECT_EQ(UserDefaults::getInstance()->getInt("session_id"), 2);
}

TEST_F(UsageLogsTest, TheEventLogGoesWhereTheSettingsSay) {
    Settings::getInstance()->reset(
        {{"data", {{"enable_vatrace", true}, {"vatrace_url", service.origin() + "/vatrace.php?elsewhere=1"}}}});
    Stat::getInstance()->track("event");
    Stat::getInstance()->flush();
    finishRequests();
    EXPECT_EQ(service.requests("vatrace").at(0).param("elsewhere"), "1");
}

TEST_F(UsageLogsTest, TheTraceNamesTheNetworkAtUploadTime) {
    switchLogsOn();
    TraceLog::getInstance()->log("mall-close");
    host.setNetwork("4G");
    TraceLog::getInstance()->flush();
    finishRequests();
    EXPECT_EQ(service.requests("trace.php").at(0).param("client"),
              "app(qm)vs(1.0.0)os(12)br(Scripted Tablet)ch(test)net(4G)");
}

TEST_F(UsageLogsTest, PageViewsChainTheirReferersUnderTheConfiguredTrackId) {
    const auto now = clock.seconds();
    for (const char* extra : {"", R"(, "vanto_track_id": "own")", R"(, "vanto_track_id": 5)"}) {
        useSettings(std::string(R"({"enable_log_trace": true)") + extra + "}");
        UmengUtils::getInstance()->log("/p" + std::to_string(service.logs("pages").size()));
        UmengUtils::getInstance()->flush();
        finishRequests();
    }
    EXPECT_EQ(service.logs("pages").at(0), (Json{{"uri", "/p0"}, {"referer", ""}, {"timestamp", now}}));
    EXPECT_EQ(service.logs("pages").at(1)["referer"], "/p0");
    std::vector<std::string> ids;
    for (const auto& request : service.requests("log.php")) ids.push_back(request.param("track_id"));
    EXPECT_THAT(ids, ElementsAre(Deployment::current().pageTrackId, "own", ""));
}

}  // namespace
}  // namespace qm::test
