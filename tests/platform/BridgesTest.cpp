/*
 * Checks the thin layers between the app and its host: signing, nonces, directories, audio clips
 * and speech evaluation. The scripted host supplies answers and records calls, while advance()
 * moves time on, so clips and evaluations progress only when a test says so.
 */
#include "base/Deployment.h"
#include "base/Digest.h"
#include "platform/IseHelper.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"
#include "platform/VAudioTrack.h"
#include "tests/platform/PlatformTest.h"

namespace qm::test {
namespace {

using BridgesTest = PlatformTest;

TEST_F(BridgesTest, SignatureCoversTheParametersInOrderAndTheKey) {
    const std::string key = "appkey-" + Deployment::current().appKey;
    EXPECT_EQ(System::sign({}), MD5(key).toStr());
    // The parameters stay in the given order, b before a, and each is followed by "&", the last
    // one too.
    EXPECT_EQ(System::sign({{"b", "x"}, {"a", 1}}), MD5("b-x&a-1&" + key).toStr());
}

TEST_F(BridgesTest, NoncesUseTheWholeAlphabetAndNothingElse) {
    EXPECT_EQ(System::noncestr(0), "");
    // With 36 characters to draw from, 2000 draws leave one out with negligible probability.
    const std::string nonce = System::noncestr(2000);
    EXPECT_EQ(nonce.size(), 2000U);
    EXPECT_THAT(std::set(nonce.begin(), nonce.end()),
                testing::UnorderedElementsAreArray(std::string("abcdefghijklmnopqrstuvwxyz0123456789")));
}

TEST_F(BridgesTest, WithoutAHostEveryResultIsNeutral) {
    Host::install(nullptr);
    EXPECT_EQ(PlatformUtils::getDeviceId(), "");
    EXPECT_EQ(PlatformUtils::getAvailableInternalMemorySize(), 0);
    EXPECT_FALSE(System::openAppstore());
    EXPECT_EQ(IseHelper::getInstance()->startListen("cat"), 10001);
    EXPECT_EQ(VAudioTrack::getInstance()->getCurrentTrackId(), -1);
    // Although -1 is reported as the current id, it must not pass for a clip that has ended.
    EXPECT_FALSE(VAudioTrack::getInstance()->isTrackEnd(-1));
}

TEST_F(BridgesTest, DirectoriesFallBackStepByStep) {
    EXPECT_EQ(PlatformUtils::getExternalCacheDir(), dataPath("external_cache/"));
    host.answer(host::device::kGetExternalFilesDir, "/sdcard/x");
    EXPECT_EQ(PlatformUtils::getExternalCacheDir(), "/sdcard/x/external_cache/");
    host.answer(host::device::kGetExternalCacheDir, "/sdcard/cache");
    EXPECT_EQ(PlatformUtils::getExternalCacheDir(), "/sdcard/cache/");
}

TEST_F(BridgesTest, ClipsTakeFreshIdsAndPassTheModeNotTheChannel) {
    auto* track = VAudioTrack::getInstance();
    // -1 asks for a fresh id. The explicit 7 does not use up a number, so the ids are 10001, 7 and
    // 10002.
    for (const int id : {-1, 7, -1}) track->playTrack("a.mp3", id, 1, 2.5, 3, 1);
    EXPECT_EQ(host.calls(host::clips::kPlayTrack),
              (std::vector<HostArguments>{
                  {"a.mp3", 10001, 1.0, 2.5, 3}, {"a.mp3", 7, 1.0, 2.5, 3}, {"a.mp3", 10002, 1.0, 2.5, 3}}));
}

TEST_F(BridgesTest, AClipHasEndedOnlyWhileItIsTheLastOneAskedFor) {
    auto* track = VAudioTrack::getInstance();
    const std::string anyFile = dataPath();
    track->playTrack(anyFile, 5, 1, 2);
    // The clip runs from second 1 to 2: after 0.5 s it is still playing, after 1.1 s it has ended.
    advance(0.5f);
    EXPECT_FALSE(track->isTrackEnd(5));
    advance(0.6f);
    EXPECT_TRUE(track->isTrackEnd(5));
    EXPECT_FALSE(track->isTrackEnd(6));

    // A missing file ends with the next advance, long before its nominal second is over, so a
    // caller waiting for the end is not stuck.
    track->playTrack(dataPath("missing.mp3"), 5, 0, 1);
    EXPECT_FALSE(track->isTrackEnd(5));
    advance(0.1f);
    EXPECT_TRUE(track->isTrackEnd(5));
}

TEST_F(BridgesTest, AnEvaluationIsPolledThroughToItsResult) {
    auto* speech = IseHelper::getInstance();
    host.speech.willScore(3.25);
    const int id = speech->startListen("cat");
    EXPECT_EQ(speech->getStatus(id), IseStatus::Listening);
    speech->stopListen();
    EXPECT_EQ(speech->getStatus(id), IseStatus::Evaluating);
    advance(0.5f);
    EXPECT_EQ(speech->getStatus(id), IseStatus::ResultReady);
    EXPECT_THAT(speech->getListenResult(), testing::HasSubstr("total_score=\"3.25"));
    EXPECT_EQ(speech->startListen("dog"), id + 1);
}

}  // namespace
}  // namespace qm::test
