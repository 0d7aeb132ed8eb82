/*
 * Drives the update dialog through the pupil's taps against a local service that delivers the
 * package and can be told to redirect, stall, cut or hold a download. Each test offers a version,
 * presses the update button and then counts two things: the requests that reached the service and
 * the packages handed to the host for installing. Between them they cover closing the dialog,
 * repeated and resumed downloads, refused addresses, and downloads that go on while the dialog is
 * covered or gone.
 */
#include "base/Text.h"
#include "engine/scene/Stage.h"
#include "platform/host/HostCallbacks.h"
#include "services/update/NewVersionPanel.h"
#include "tests/support/EmptySceneTest.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

using demo::Fault;

class NewVersionPanelTest : public EmptySceneTest {
protected:
    NewVersionPanel* offer(const std::string& from, bool forced = false) {
        openPanel<NewVersionPanel>(
            {{"data", {{"version", "2.0"}, {"desc", "更好用了"}, {"url", from}, {"force_update", forced}}}});
        return awaitPanel<NewVersionPanel>();
    }

    std::size_t installs() const { return host.calls(host::system::kOpenPackage).size(); }
    std::size_t downloads() const { return service.requests("app.apk").size(); }

    // Resuming the app stands for coming back from the installer; the wait makes sure that the
    // button is there for the next press.
    void returnFromInstaller() {
        host::onSystemEvent(SystemEventCode::AppResumed);
        pupil.waitFor("doupdate");
    }

    const std::string url = service.addFile("app.apk", std::string(4096, 'p'));
};

TEST_F(NewVersionPanelTest, AnOptionalUpdateCanBeClosed) {
    offer(url);
    pupil.waitFor("最新版本：2.0");
    pupil.tap("close").waitUntilGone("doupdate");
}

TEST_F(NewVersionPanelTest, AForcedUpdateIsLeftOnlyByTwoQuickBackPresses) {
    offer(url, true);
    pupil.wait(1);
    EXPECT_FALSE(pupil.sees("close"));
    // The second press comes 1.6 seconds after the first, too late to count as a pair, so both
    // only show the hint. The third follows the second at once and ends the program.
    pupil.back().wait(1.6f).back();
    EXPECT_THAT(host.toasts(), testing::ElementsAre("再按一次退出程序", "再按一次退出程序"));
    EXPECT_TRUE(pupil.sees("doupdate"));
    EXPECT_FALSE(Stage::getInstance()->hasEnded());
    pupil.back();
    EXPECT_TRUE(Stage::getInstance()->hasEnded());
}

TEST_F(NewVersionPanelTest, ADownloadedPackageIsTriedOnceMoreAndThenFetchedAgain) {
    offer(url);
    // The first press downloads, the second opens the stored package again without a request, and
    // the third fetches it anew. Each press reaches the installer, which makes three installs.
    for (const std::size_t expectedDownloads : {1, 1, 2}) {
        pupil.tap("doupdate");
        finishRequests();
        EXPECT_EQ(downloads(), expectedDownloads);
        returnFromInstaller();
    }
    EXPECT_EQ(installs(), 3U);
}

TEST_F(NewVersionPanelTest, APackageFromAnInsecureAddressFailsRedirectsIncluded) {
    // 0.0.0.0 reaches the service too, yet is not a loopback address.
    const std::string insecure = replaceAll(url, "127.0.0.1", "0.0.0.0");
    service.addFault(Fault::redirect(insecure).on("moved"));
    recordToasts();
    // An insecure address given directly, one reached by a redirect from an accepted address, and
    // a local file. The panel is closed after each, so the next offer opens a new one.
    for (const std::string& from : {insecure, service.filesUrl() + "/moved", "file://" + dataPath("settings.json")}) {
        offer(from);
        pupil.tap("doupdate").waitFor("doupdate").tap("close");
    }
    EXPECT_EQ(downloads(), 0U);
    EXPECT_EQ(installs(), 0U);
    EXPECT_THAT(toasts,
                testing::AllOf(testing::SizeIs(3), testing::Each(testing::Pair("更新失败，请重试", kToastError))));

    // The same starting address with a redirect to an accepted target succeeds, so it was the
    // target that decided above.
    service.clearFaults();
    service.addFault(Fault::redirect(url).on("moved"));
    offer(service.filesUrl() + "/moved");
    pupil.tap("doupdate").waitUntil([&] { return installs() == 1; });
}

TEST_F(NewVersionPanelTest, ADownloadOutlastsBeingCoveredAndConsentStartsOnlyOne) {
    // On a mobile network the press first asks for consent. The stall after 1024 of 4096 bytes
    // then keeps the download running while the panel is covered.
    host.setNetwork("4G");
    service.addFault(Fault::stallAfter(1024).on("app.apk"));
    auto* panel = offer(url);
    pupil.tap("doupdate").tap("继续下载").waitUntil([&] { return downloads() == 1; });
    const auto coverAndUncover = [&](const std::function<void()>& meanwhile) {
        openPanel<VPanel>();
        meanwhile();
        pupil.back().step(2);
    };

    coverAndUncover([] {});
    // A second call during the download must not start another; the counts at the end would show
    // it.
    panel->doUpdate(url, false);
    EXPECT_TRUE(pupil.sees("正在下载更新"));
    EXPECT_FALSE(pupil.sees("doupdate"));

    // This time the download finishes while the panel is covered, and the package must still be
    // opened exactly once.
    coverAndUncover([&] {
        service.clearFaults();
        finishRequests();
    });
    finishRequests();
    EXPECT_EQ(downloads(), 1U);
    EXPECT_EQ(installs(), 1U);
    EXPECT_TRUE(pupil.sees("doupdate"));
}

TEST_F(NewVersionPanelTest, AResumedDownloadShowsNoSizeBeforeTheReplyTellsIt) {
    const std::string large = service.addFile("large.apk", std::string(3'000'000, 'p'));
    // The first attempt breaks off halfway and leaves 1,500,000 bytes for the second to build on.
    service.addFault(Fault::cutAfter(1'500'000).on("large.apk").once());
    offer(large);
    pupil.tap("doupdate").waitFor("doupdate");

    service.addFault(Fault::hold().on("large.apk"));
    pupil.tap("doupdate").waitUntil([&] { return service.requests("large.apk").size() == 2; }).wait(1);
    // The held request has no reply yet, so both sizes read zero although half of the package is
    // already stored.
    EXPECT_EQ(pupil.read("progress_text"), "正在下载更新，请稍候~（0.00M/0.00M）");
    service.clearFaults();
    pupil.waitUntil([&] { return installs() == 1; });
    // Bytes 0 to 1499999 are present, so the range begins at the next one.
    EXPECT_EQ(service.requests("large.apk").back().range, "bytes=1500000-");
}

TEST_F(NewVersionPanelTest, ADownloadOutlastsTheDialogItself) {
    offer(url)->doUpdate(url, true);
    // Replaces the scene that holds the dialog while its download is still running.
    VDirector::getInstance()->replaceAndPopTo(makeRef<VScene>(), 0);
    finishRequests();
    EXPECT_EQ(installs(), 1U);
}

}  // namespace
}  // namespace qm::test
