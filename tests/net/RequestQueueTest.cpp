/*
 * Runs the request queue against a local service whose faults decide how each transfer ends. Tests
 * queue tasks through the fixture's helpers, pump the queue with update(), settle() or
 * waitUntil(), and then compare the tasks' fields, the requests the service recorded and the files
 * under dataPath(). A fault has to be added before the transfer it is meant for starts. The
 * helpers pass the fixture as owner, so a test can drop its tasks as a group.
 */
#include <curl/curl.h>

#include <algorithm>
#include <filesystem>

#include "base/Deployment.h"
#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "net/VDataRequest.h"
#include "platform/Settings.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {
namespace {

using demo::Fault;
using State = VDataRequestTask::State;

class RequestQueueTest : public ServiceTest {
protected:
    static VDataRequest* queue() { return VDataRequest::getInstance(); }

    TaskPtr get(TaskCallback callback = {}) { return queue()->get(url, {}, std::move(callback), this); }
    TaskPtr download(const std::string& name) { return queue()->download(url, dataPath(name), {}, this); }
    TaskPtr downloadFile(const std::string& name) { return queue()->downloadFile(url, dataPath(name), {}, this); }

    // Settles the whole queue, not only this task, and hands the task back so that a check can be
    // chained to the call.
    TaskPtr finish(TaskPtr task) {
        settle();
        return task;
    }

    // Queues one transfer for each letter (get, download, file download) and tells which of them start.
    std::string started(const std::string& kinds) {
        // Held transfers cannot end, so none gives up its place to a later one while the marks are
        // taken.
        service.addFault(Fault::hold());
        std::vector<TaskPtr> tasks;
        for (const char kind : kinds) {
            // Kinds and index together give each download a path of its own, such as "ffffg-2".
            const std::string name = format("%s-%zu", kinds, tasks.size());
            tasks.push_back(kind == 'g' ? get() : kind == 'd' ? download(name) : downloadFile(name));
        }
        queue()->update();
        std::string marks;
        for (size_t i = 0; i < tasks.size(); ++i) marks += tasks[i]->state == State::Queued ? '-' : kinds[i];
        // The held transfers must be let go before settling. Those that had to wait then run too,
        // and all have to succeed.
        service.clearFaults();
        settle();
        EXPECT_TRUE(std::ranges::all_of(tasks, &VDataRequestTask::ok)) << kinds;
        return marks;
    }

    const std::string content = "0123456789abcdefghij";
    // Needs content, which is declared first and therefore initialised first.
    const std::string url = service.addFile("a.bin", content);
};

TEST_F(RequestQueueTest, SendsParametersInOrderWithCookiesAndUserAgent) {
    UserDefaults::getInstance()->setString("gs_token", "%41 b");
    finish(get());
    finish(queue()->get(url, {{"b", 2}}, {}, this));
    finish(queue()->get(url + "?a=1", {{"b", "中 &"}}, {}, this));
    const std::string large(20'000, '{');
    const auto post = finish(queue()->post(url, {{"z", large}, {"a", 1}}, {}, this));
    finish(download("a"));

    // Each finish() settles before the next request is queued, so the indices follow the order of
    // the calls.
    const auto seen = service.requests();
    EXPECT_EQ(seen[0].target, "/files/a.bin");
    // A URL without a query gets "?" first; each parameter then adds "&" in front of the first and
    // "&" behind. With "?a=1" already there, no second "?" appears.
    EXPECT_EQ(seen[1].target, "/files/a.bin?&b=2&");
    EXPECT_EQ(seen[2].target, "/files/a.bin?a=1&b=%E4%B8%AD%20%26&");
    EXPECT_EQ(seen[3].method, "POST");
    EXPECT_EQ(seen[3].params, (decltype(seen[3].params){{"z", large}, {"a", "1"}}));
    EXPECT_EQ(seen[3].cookies,
              (decltype(seen[3].cookies){{"gs_token", "%41 b"}, {"netstate", "Wifi"}, {"version", "1.0.0"}}));
    EXPECT_NE(seen[3].userAgent, "");
    EXPECT_EQ(post->body, content);
    EXPECT_TRUE(seen[4].cookies.empty());
}

TEST_F(RequestQueueTest, LimitsEachKindOfTransfer) {
    // The ninth get waits, but the download behind it starts: a waiting task does not block one of
    // another kind.
    EXPECT_EQ(started("gggggggggd"), "gggggggg-d");
    EXPECT_EQ(started("ffffg"), "fff-g");
    // Running downloads take places from the gets: with five of them under way only three gets
    // start, eight transfers in all.
    EXPECT_EQ(started("dddffdgggg"), "dddff-ggg-");
}

TEST_F(RequestQueueTest, ACallbackMayQueueAndPump) {
    int deliveries = 0;
    TaskPtr next;
    get([&](VDataRequestTask*) {
        ++deliveries;
        next = get();
        queue()->update();
        // The nested update() must not start the new task while the callback is still running; the
        // outer pump does so afterwards.
        EXPECT_EQ(next->state, State::Queued);
    });
    waitUntil([&] { return next != nullptr; });
    EXPECT_NE(next->state, State::Queued);
    settle();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(RequestQueueTest, RemovedRequestsNeverCallBackAndFreeTheirPlaces) {
    const auto forbidden = [](VDataRequestTask*) { ADD_FAILURE(); };
    // One more than the eight gets that may run at once, so the release below meets both started
    // and queued tasks.
    for (int i = 0; i < 9; ++i) get(forbidden);
    queue()->update();
    OwnerRelease::getInstance()->release(this);
    // Has no owner, so releasing the fixture would not reach it; it can only be removed by its
    // URL.
    queue()->get(url + "?other", {}, forbidden, nullptr);
    queue()->removeTaskByUrl(url + "?other");
    settle();
    // The ninth get and the "?other" request were dropped before they were sent.
    EXPECT_EQ(service.requests().size(), 8);
    EXPECT_EQ(started("gggggggg"), "gggggggg");
}

TEST_F(RequestQueueTest, OnlyTransportErrorsAreReportedAndOnlyWhenAskedFor) {
    Settings::getInstance()->reset({{"data", Json::object()}});
    // The cuts serve the first two gets and the 503 the third. Two equal cuts under different
    // settings give a single report, so the setting decides; the 503 is a complete answer and
    // gives none.
    service.addFault(Fault::cutAfter(3).times(2));
    service.addFault(Fault::status(503));
    EXPECT_FALSE(finish(get())->ok);
    Settings::getInstance()->reset({{"data", {{"enable_log_net_error", 0}}}});
    EXPECT_FALSE(finish(get())->ok);
    const auto refused = finish(get());
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->responseCode, 503);

    const auto reports = host.calls(host::system::kReportNetError);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], (HostArguments{"curl error: 18, " + url, 1, "127.0.0.1"}));
}

TEST_F(RequestQueueTest, CookiesFollowARedirectOnlyToTheSameHost) {
    service.addFile("b.bin", "moved");
    const auto redirectTo = [this](const char* host) {
        service.addFault(Fault::redirect(format("http://%s:%d/files/b.bin", host, service.port())).once());
    };
    // A read of another server than the service's.
    Deployment::current().useOrigin("http://127.0.0.1:1");
    // Both names lead to the same service, so only the host name in the redirect differs between
    // the rounds.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        redirectTo(host);
        EXPECT_EQ(finish(get())->body, "moved");
    }
    const auto redirected = service.requests("b.bin");
    EXPECT_FALSE(redirected.at(0).cookies.empty());
    EXPECT_TRUE(redirected.at(1).cookies.empty());

    // One of the service goes to no other host at all.
    Deployment::current().useOrigin(service.origin());
    redirectTo("localhost");
    // The transfer is aborted before the new host is asked, which is why the count for b.bin stays
    // at two.
    EXPECT_EQ(finish(get())->curlCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(service.requests("b.bin").size(), 2);
}

TEST_F(RequestQueueTest, LocalFilesCannotBeFetched) {
    files::writeAtomically(dataPath("secret"), "secret");
    const std::string local = "file://" + dataPath("secret");
    EXPECT_FALSE(finish(queue()->download(local, dataPath("copy"), {}, this))->ok);
    EXPECT_FALSE(files::isFile(dataPath("copy")));
    // The second way to a local file: the request goes to the service, which then points to the
    // file.
    service.addFault(Fault::redirect(local));
    EXPECT_EQ(finish(get())->body, "");
}

TEST_F(RequestQueueTest, ACancelledDownloadIsResumedOnceItsWorkerHasEnded) {
    service.addFault(Fault::stallAfter(8).once());
    const auto first = downloadFile("a");
    // The removal must come after the eight bytes have arrived, or there would be nothing to
    // resume.
    waitUntil([&] { return first->getProgress().received == 8; });
    queue()->removeTask(this);
    const auto second = downloadFile("a");
    waitUntil([&] { return second->state != State::Queued; });
    // Both downloads use the same partial file, so the second may leave the queue only when the
    // first is done with it.
    EXPECT_EQ(first->state, State::Delivered);

    settle();
    EXPECT_EQ(service.requests().back().range, "bytes=8-");
    // Progress counts the eight bytes already on disk: 20, not the 12 that this request fetched.
    EXPECT_EQ(second->getProgress().total, 20);
    EXPECT_EQ(second->getProgress().received, 20);
    EXPECT_EQ(files::read(dataPath("a")), content);
    EXPECT_FALSE(files::isFile(dataPath("a.tmp")));
}

TEST_F(RequestQueueTest, AWorkerThatOutlivesItsQueueDoesNotSpoilTheNextDownload) {
    service.addFault(Fault::stallAfter(8).once());
    const auto orphan = downloadFile("a");
    waitUntil([&] { return orphan->getProgress().received == 8; });
    restart();
    EXPECT_TRUE(finish(downloadFile("a"))->ok);
    // Wait for the orphan's end before reading the file, so that anything its worker did last
    // would show.
    waitUntil([&] { return orphan->state == State::Finished; });
    EXPECT_EQ(files::read(dataPath("a")), content);
}

TEST_F(RequestQueueTest, AFailedDownloadKeepsOnlyWhatARetryCanUseAndTheOldFile) {
    const struct {
        const char* what;
        std::string partial;
        Fault fault;
        std::optional<std::string> left;
    } cases[] = {
        {"a cut transfer", "0123", Fault::cutAfter(2), "012345"},
        {"an error status", "0123", Fault::status(404), std::nullopt},
        {"a web page in its place", "0123", Fault::htmlBody(), std::nullopt},
        {"a range past the end", content + "more", Fault::delay(0), std::nullopt},
    };
    for (const auto& [what, partial, fault, left] : cases) {
        SCOPED_TRACE(what);
        files::writeAtomically(dataPath("a"), "old");
        // A cut transfer leaves a partial file that knows its version.
        service.addFault(Fault::cutAfter(1).once());
        EXPECT_FALSE(finish(download("a"))->ok);
        // Swaps the partial bytes but leaves the tag file. In the first case "0123" is continued
        // at byte 4, and two more bytes make "012345".
        files::writeAtomically(dataPath("a.tmp"), partial);
        service.addFault(fault.once());
        EXPECT_FALSE(finish(download("a"))->ok);
        EXPECT_EQ(files::read(dataPath("a")), "old");
        // An empty optional stands for a missing file: what cannot be continued is deleted.
        EXPECT_EQ(files::read(dataPath("a.tmp")), left);
        EXPECT_TRUE(finish(download("a"))->ok);
        EXPECT_EQ(files::read(dataPath("a")), content);
        EXPECT_FALSE(files::isFile(dataPath("a.tmp.tag")));
    }
}

TEST_F(RequestQueueTest, ADownloadThatCannotBeStoredFails) {
    files::writeAtomically(dataPath("taken/by-a-directory"), "");
    EXPECT_FALSE(finish(download("taken"))->ok);
    EXPECT_FALSE(finish(download("missing/a"))->ok);
    EXPECT_FALSE(finish(queue()->download(url, "", {}, this))->ok);

    // Every write to /dev/full fails for lack of space, so the link makes the partial file
    // unwritable.
    std::filesystem::create_symlink("/dev/full", dataPath("full.tmp"));
    EXPECT_FALSE(finish(download("full"))->ok);
    EXPECT_FALSE(std::filesystem::exists(dataPath("full")));
}

}  // namespace
}  // namespace qm::test
