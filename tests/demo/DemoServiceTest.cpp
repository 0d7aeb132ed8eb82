/*
 * Posts to a running demo service over HTTP and checks both sides: the JSON that comes back, and
 * what the service itself has kept of records, logs, bad signatures and unknown requests. The
 * helpers build input that is correctly signed, so that a test can spoil one thing at a time and
 * know which check refused it. Signatures, logins, stored state, settings and request size each
 * have a test.
 */
#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/player/Player.h"
#include "engine/core/Budgets.h"
#include "net/Signing.h"
#include "net/VDataRequest.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {
namespace {

class DemoServiceTest : public ServiceTest {
protected:
    Json post(const std::string& script, RequestParams params) {
        const auto task =
            VDataRequest::getInstance()->post(service.baseUrl() + "/" + script, std::move(params), {}, this);
        // The body is filled in as the request completes, so it is parsed only after settling.
        settle();
        return Json::parse(task->body);
    }

    // Signing comes last, over the parameters as they then stand; a value changed afterwards no
    // longer fits the signature.
    static RequestParams signedAction(const std::string& type) {
        RequestParams params{{"type", type}};
        Client::signWithTimestamp(params);
        return params;
    }

    static Json record(const std::string& id, int userId = demo::kDemoUserId) {
        // The braces are literal text and must equal the empty object sent as data. For
        // record("1.2", 7) the sum is taken over "data={}&unique_id=1.2&user_id=7".
        const int sum = codeSign(format("data={}&unique_id=%s&user_id=%d", id, userId));
        return {{"type", "note"}, {"unique_id", id}, {"data", Json::object()}, {"cs", sum}};
    }

    // The error is added to the batch's sum alone: the records inside keep their right sums, so 1
    // spoils the batch and 0 sends it sound.
    Json sync(const Json& batch, int error = 0) {
        return post("sync_data.php", {{"logs", batch.dump()}, {"cs", codeSign(batch.dump()) + error}});
    }
};

TEST_F(DemoServiceTest, RefusesAnActionWithAnyParameterChanged) {
    EXPECT_EQ(post("act.php", signedAction("online_log"))["errcode"], 0);
    for (int index = 0; index < 5; ++index) {
        RequestParams params = signedAction("online_log");
        // Flips the lowest bit of the value's last character, so '0' becomes '1'. The set is
        // signed afresh each round, which leaves one parameter wrong at a time.
        std::next(params.begin(), index)->value.back() ^= 1;
        EXPECT_EQ(post("act.php", params)["errcode"], 1) << index;
    }
    EXPECT_EQ(service.badSignatures().size(), 5);
}

TEST_F(DemoServiceTest, CountsEachSoundRecordOnce) {
    logIn();
    EXPECT_EQ(sync(Json::array({record("1.1")}), 1)["errcode"], 1);
    EXPECT_TRUE(service.records().empty());

    // Of this batch only 1.1 counts: 1.2 is signed for user 7 while the demo user is logged in.
    // The next batch repeats 1.1 and adds 1.3, which leaves 1.1 and 1.3.
    sync(Json::array({record("1.1"), record("1.2", 7)}));
    sync(Json::array({record("1.1"), record("1.3")}));
    const auto records = service.records("note");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1]["unique_id"], "1.3");
    // The refused batch is one and record 1.2 the other; a repeated record is dropped without
    // counting as a bad signature.
    EXPECT_EQ(service.badSignatures().size(), 2);
}

TEST_F(DemoServiceTest, TellsGuestsFromExpiredLogins) {
    EXPECT_EQ(logIn("00000000").message, "密码不正确，请重新输入");
    EXPECT_FALSE(post("act.php", signedAction("online_log"))["data"].has("user_id"));
    // A guest may post an action, but records need a login: even one signed for user 0 gets 400,
    // the code that an expired login gets below.
    EXPECT_EQ(sync(Json::array({record("1.1", 0)}))["errcode"], 400);

    logIn();
    EXPECT_EQ(post("get_data.php", {{"type", "items"}})["data"]["user_id"], demo::kDemoUserId);
    service.expireLogins();
    EXPECT_EQ(post("get_data.php", {{"type", "items"}})["errcode"], 400);
}

TEST_F(DemoServiceTest, KeepsItsStateAndPortForTheNextRun) {
    logIn();
    sync(Json::array({record("1.1")}));
    // The avatar is kept with a placeholder for the address, and the profile that reaches the
    // player has the running service's address in its place.
    service.editUser([](Json& user) { user.at("profile").at("avatar") = "{base}/files/me.png"; });
    // Stopped first, so that its port is free for the next service to take up again.
    service.stop();

    demo::DemoService next(serviceOptions(temporary.path("service"), clock));
    ASSERT_TRUE(next.start());
    EXPECT_EQ(next.port(), service.port());
    EXPECT_EQ(next.records().size(), 1);
    Player::me()->syncToServer("start_app", {}, this, true);
    settle();
    EXPECT_EQ(Player::me()->getProfile()["avatar"], next.filesUrl() + "/me.png");

    ASSERT_TRUE(service.start());
    EXPECT_NE(service.port(), next.port()) << "a port in use is not shared";
}

TEST_F(DemoServiceTest, SendsSettingsOnlyWhenTheyChanged) {
    const Json settings = post("get_config.php", {})["data"]["settings"];
    EXPECT_TRUE(settings["data"]["experience_threshold"].isArray());
    EXPECT_TRUE(settings["data"]["enable_vatrace"].isTrue());

    // Sending back the version code leaves the settings out of the answer; after the edit below,
    // the same code is out of date and they come again.
    const RequestParams upToDate{{"svc", settings["version_code"].asString()}};
    EXPECT_FALSE(post("get_config.php", upToDate)["data"].has("settings"));
    service.editContent("settings", [](Json& data) { data.at("show_tip") = false; });
    EXPECT_TRUE(post("get_config.php", upToDate)["data"].has("settings"));
}

// A camera's photo comes as it is, in Base64, and is taken whole; a body past what one request may carry is refused
// before it is read.
TEST_F(DemoServiceTest, TakesACamerasPhotoAsTheAvatarAndRefusesABodyPastItsBudget) {
    logIn();
    const auto upload = [this](std::size_t size) {
        // Noise, 64 KiB of it over and over: what a compressed photo looks like to Base64 and the form.
        std::string noise(64 << 10, '\0');
        std::uint32_t grain = 1;
        // Unsigned arithmetic wraps by definition, so the noise is the same on every run. The top
        // byte is taken because the low bits of such a generator repeat after a few steps.
        for (char& byte : noise) byte = static_cast<char>((grain = grain * 1103515245u + 12345u) >> 24);
        std::string photo = "\xFF\xD8\xFF\xE0";
        // The loop may overshoot by nearly one block of noise before the resize cuts it, hence the
        // extra room.
        photo.reserve(size + noise.size());
        while (photo.size() < size) photo += noise;
        photo.resize(size);
        RequestParams params{{"type", "set_profile"}, {"nickname", ""}, {"avatar", base64(photo)}};
        Client::signWithTimestamp(params);
        const auto task =
            VDataRequest::getInstance()->post(service.baseUrl() + "/act.php", std::move(params), {}, this);
        settle();
        return task;
    };
    const auto photo = upload(12'000'000);
    EXPECT_EQ(Json::parse(photo->body)["errcode"], 0) << photo->body.substr(0, 200);
    EXPECT_NE(post("get_data.php", {{"type", "profile"}}).dump().find("/files/uploads/"), std::string::npos);

    // Base64 makes four characters of three bytes, so one byte past three quarters of the budget
    // is enough to exceed it. With a budget of 400, 301 bytes become 404 characters.
    const auto hostile = upload(budget::kDemoRequestBytes * 3 / 4 + 1);
    EXPECT_EQ(hostile->responseCode, 413) << hostile->body.substr(0, 300);
}

TEST_F(DemoServiceTest, CollectsLogsAndNotesWhatItDoesNotKnow) {
    post("trace.php", {{"logs", R"([{"p":"app_open"}])"}});
    EXPECT_EQ(service.logs("trace").at(0)["p"], "app_open");
    EXPECT_TRUE(service.unknownRequests().empty());

    post("get_data.php", {{"type", "horoscope"}});
    post("files/no-such.png", {});
    // The escapes spell "..", a path that leads out of the files folder; it yields nothing and is
    // noted like the other two unknown requests.
    EXPECT_TRUE(post("files/%2E%2E/CMakeCache.txt", {}).isNull());
    EXPECT_EQ(service.unknownRequests().size(), 3);
}

}  // namespace
}  // namespace qm::test
