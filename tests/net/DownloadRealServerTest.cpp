#include <curl/curl.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/io/Files.h"
#include "net/VDataRequest.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/WebServer.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;
using State = VDataRequestTask::State;

constexpr long kFirstVersion = 1'700'000'000;
constexpr int64_t kEnoughToCancel = 200'000;

std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

class DownloadRealServerTest : public ServiceTest {
protected:
    DownloadRealServerTest() {
        queue()->setStallTimeout(500ms);
        web.put("files/big.bin", first, kFirstVersion);
        web.put("files/data.json", json);
    }

    static VDataRequest* queue() { return VDataRequest::getInstance(); }

    TaskPtr downloadFile(const std::string& path, const std::string& name = "big") {
        return queue()->downloadFile(web.url(path), dataPath(name), {}, this);
    }

    TaskPtr finish(TaskPtr task) {
        settle();
        return task;
    }

    // Leaves the partial file of a download cancelled part of the way, as a pupil who leaves the screen does.
    int64_t cancelPartWay(const std::string& path, const std::string& name = "big") {
        web.setPace(WebServer::Pace::Slow);
        const auto task = downloadFile(path, name);
        waitUntil([&] { return task->getProgress().received >= kEnoughToCancel; });
        queue()->removeTask(this);
        settle();
        web.setPace(WebServer::Pace::Full);
        const int64_t size = files::size(dataPath(name + ".tmp"));
        EXPECT_GE(size, kEnoughToCancel);
        EXPECT_LT(size, static_cast<int64_t>(first.size()));
        return size;
    }

    WebServer web;
    const std::string first = randomBytes(2'500'000, 1);
    const std::string json = R"({"units":[)" + std::string(5000, ' ') + R"(1,2,3]})";
};

TEST_F(DownloadRealServerTest, AResumedDownloadContinuesOnlyTheSameVersion) {
    // An ETag, or only a Last-Modified date.
    for (const std::string prefix : {"/files/", "/dated/"}) {
        SCOPED_TRACE(prefix);
        const int64_t kept = cancelPartWay(prefix + "big.bin");
        const std::string tag = *files::read(dataPath("big.tmp.tag"));
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        EXPECT_EQ(files::read(dataPath("big")), first);
        const auto resumed = web.requests(prefix + "big.bin", 2).back();
        EXPECT_EQ(resumed.range, "bytes=" + std::to_string(kept) + "-");
        EXPECT_EQ(tag, web.url(prefix + "big.bin") + "\n" + resumed.ifRange);
        EXPECT_EQ(resumed.status, 206);
        EXPECT_FALSE(files::isFile(dataPath("big.tmp.tag")));

        cancelPartWay(prefix + "big.bin");
        const std::string second = randomBytes(first.size(), 2);
        web.put("files/big.bin", second, kFirstVersion + 100);
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        EXPECT_EQ(files::read(dataPath("big")) == second, true) << "the old head and the new tail";
        EXPECT_EQ(web.requests(prefix + "big.bin", 4).back().status, 200);
        web.put("files/big.bin", first, kFirstVersion);
    }
}

TEST_F(DownloadRealServerTest, APartialFileIsResumedOnlyFromItsOwnUrl) {
    // Another file of the same second at another URL, as when a group's entry keeps its name.
    const std::string other = randomBytes(first.size() + 100'000, 5);
    web.put("files/other.bin", other, kFirstVersion);
    cancelPartWay("/dated/big.bin");
    EXPECT_TRUE(finish(downloadFile("/dated/other.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == other, true) << "one file's head and the other's tail";
    EXPECT_EQ(web.requests("/dated/other.bin", 1).back().range, "");

    // A tag as older builds wrote it, with the version alone, names no URL.
    cancelPartWay("/dated/big.bin");
    const std::string tag = *files::read(dataPath("big.tmp.tag"));
    ASSERT_TRUE(tag.starts_with(web.url("/dated/big.bin") + "\n"));
    files::writeAtomically(dataPath("big.tmp.tag"), tag.substr(tag.find('\n') + 1));
    EXPECT_TRUE(finish(downloadFile("/dated/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    const auto fetched = web.requests("/dated/big.bin", 3).back();
    EXPECT_EQ(fetched.range, "");
    EXPECT_EQ(fetched.status, 200);
}

TEST_F(DownloadRealServerTest, APartialFileThatHoldsEveryByteIsCompletedByTheRefusedRange) {
    // The app ended after the last byte arrived and before the file was renamed.
    for (const std::string prefix : {"/files/", "/dated/"}) {
        SCOPED_TRACE(prefix);
        const int64_t kept = cancelPartWay(prefix + "big.bin");
        files::writeAtomically(dataPath("big.tmp"), *files::read(dataPath("big.tmp")) + first.substr(kept));
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        EXPECT_EQ(files::read(dataPath("big")) == first, true);
        const auto seen = web.requests(prefix + "big.bin", 2);
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen.back().status, 416);
        EXPECT_FALSE(files::isFile(dataPath("big.tmp")));
        EXPECT_FALSE(files::isFile(dataPath("big.tmp.tag")));
    }

    // More bytes than the file has are no copy of it: they go, and the next download starts afresh.
    const int64_t kept = cancelPartWay("/files/big.bin");
    files::writeAtomically(dataPath("big.tmp"), *files::read(dataPath("big.tmp")) + first.substr(kept) + "more");
    files::remove(dataPath("big"));
    const auto refused = finish(downloadFile("/files/big.bin"));
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->responseCode, 416);
    EXPECT_FALSE(files::isFile(dataPath("big")));
    EXPECT_FALSE(files::isFile(dataPath("big.tmp")));
    EXPECT_TRUE(finish(downloadFile("/files/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    EXPECT_EQ(web.requests("/files/big.bin", 5).back().status, 200);
}

TEST_F(DownloadRealServerTest, APartialFileThatCannotBeResumedIsReplaced) {
    const std::string stale = randomBytes(first.size(), 3);
    const struct {
        const char* what;
        bool knowsItsVersion;
        const char* path;
    } cases[] = {
        {"a stale partial as long as the file, and a server that ignores ranges", true, "/noranges/big.bin"},
        {"a partial of an unknown version", false, "/files/big.bin"},
    };
    for (const auto& [what, knowsItsVersion, path] : cases) {
        SCOPED_TRACE(what);
        if (knowsItsVersion) {
            cancelPartWay(path);
        } else {
            files::remove(dataPath("big.tmp.tag"));
        }
        files::writeAtomically(dataPath("big.tmp"), stale);
        const auto task = finish(downloadFile(path));
        EXPECT_TRUE(task->ok);
        EXPECT_EQ(files::read(dataPath("big")) == first, true);
        const auto seen = web.requests(path).back();
        EXPECT_EQ(seen.status, 200);
        EXPECT_EQ(seen.range, knowsItsVersion ? "bytes=" + std::to_string(stale.size()) + "-" : "");
    }
}

TEST_F(DownloadRealServerTest, ADownloadThatReceivesNothingFailsAndCanBeResumed) {
    const struct {
        const char* name;
        std::string kept;
    } cases[] = {{"head", std::string(1000, 'x')}, {"silent", ""}};
    for (const auto& [name, kept] : cases) {
        SCOPED_TRACE(name);
        const auto started = std::chrono::steady_clock::now();
        const auto task = finish(downloadFile(std::string("/stall/") + name, name));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_FALSE(task->ok);
        EXPECT_EQ(task->curlCode, CURLE_OPERATION_TIMEDOUT);
        EXPECT_EQ(files::read(dataPath(name) + ".tmp"), kept);
        EXPECT_FALSE(files::isFile(dataPath(name)));
    }
    // Its place in the queue is free again.
    EXPECT_TRUE(finish(downloadFile("/files/data.json", "data"))->ok);
}

TEST_F(DownloadRealServerTest, AResumedDownloadHasNoTotalUntilTheReplyTellsIt) {
    const int64_t kept = cancelPartWay("/files/big.bin");
    // The same file, from a server that says nothing for now.
    web.setPace(WebServer::Pace::Silent);
    const auto silent = downloadFile("/files/big.bin");
    waitUntil([&] { return silent->state != State::Queued; });
    std::this_thread::sleep_for(200ms);
    const auto [total, received] = silent->getProgress();
    EXPECT_EQ(received, kept);
    EXPECT_EQ(total, 0);
    EXPECT_FALSE(finish(silent)->ok);
    EXPECT_EQ(files::size(dataPath("big.tmp")), kept);
    web.setPace(WebServer::Pace::Full);

    const auto resumed = downloadFile("/files/big.bin");
    waitUntil([&] { return resumed->getProgress().total > 0; });
    EXPECT_EQ(resumed->getProgress().total, static_cast<int64_t>(first.size()));
    EXPECT_TRUE(finish(resumed)->ok);
    EXPECT_EQ(resumed->getProgress().received, static_cast<int64_t>(first.size()));
}

TEST_F(DownloadRealServerTest, AFailedDownloadKeepsTheFileItWouldHaveReplaced) {
    web.put("files/empty.bin", "");
    const std::string nowhere = web.url("/").replace(web.url("/").rfind(':'), std::string::npos, ":1/x");
    const struct {
        const char* what;
        std::string url;
        long status;
        int curlCode;
    } cases[] = {
        {"not found", web.url("/gone/x"), 404, CURLE_OK},
        {"a server error", web.url("/broken/x"), 503, CURLE_OK},
        {"a web page in its place", web.url("/portal/x.png"), 200, CURLE_WRITE_ERROR},
        {"no content", web.url("/empty/x"), 204, CURLE_OK},
        {"an empty file", web.url("/files/empty.bin"), 200, CURLE_OK},
        {"too many redirects", web.url("/loop"), 302, CURLE_TOO_MANY_REDIRECTS},
        {"no server", nowhere, 0, CURLE_COULDNT_CONNECT},
    };
    for (const auto& [what, url, status, curlCode] : cases) {
        SCOPED_TRACE(what);
        for (const bool large : {false, true}) {
            files::writeAtomically(dataPath("kept"), "good");
            const auto task = finish(large ? queue()->downloadFile(url, dataPath("kept"), {}, this)
                                           : queue()->download(url, dataPath("kept"), {}, this));
            EXPECT_FALSE(task->ok);
            EXPECT_EQ(task->responseCode, status);
            EXPECT_EQ(task->curlCode, curlCode);
            EXPECT_EQ(files::read(dataPath("kept")), "good");
            if (status != 0) {
                EXPECT_FALSE(files::isFile(dataPath("kept.tmp")));
            }
        }
    }
    EXPECT_EQ(web.requests("/loop").size(), 2 * 21) << "the first request and 20 redirects, twice";
    // A web page is a file where one is asked for.
    EXPECT_TRUE(finish(queue()->download(web.url("/portal/x"), dataPath("page.html"), {}, this))->ok);
    EXPECT_EQ(files::read(dataPath("page.html"))->find("<html>"), 0);
}

TEST_F(DownloadRealServerTest, RedirectsToAnotherHostLeaveTheCookiesBehind) {
    const auto task = finish(queue()->get(web.url("/away/data.json"), {}, {}, this));
    EXPECT_EQ(task->body, json) << "sent compressed";
    const auto seen = web.requests("data.json", 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].address, "127.0.0.1");
    EXPECT_NE(seen[0].cookie.find("netstate="), std::string::npos);
    EXPECT_EQ(seen[1].address, "127.0.0.2");
    EXPECT_EQ(seen[1].cookie, "");

    EXPECT_EQ(finish(queue()->get(web.url("/loop"), {}, {}, this))->curlCode, CURLE_TOO_MANY_REDIRECTS);

    // A download resumes behind a redirect too.
    const int64_t kept = cancelPartWay("/away/big.bin");
    EXPECT_TRUE(finish(downloadFile("/away/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    const auto resumed = web.requests("big.bin", 4).back();
    EXPECT_EQ(resumed.address, "127.0.0.2");
    EXPECT_EQ(resumed.range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(finish(queue()->download(web.url("/files/data.json"), dataPath("data"), {}, this))->ok, true);
    EXPECT_EQ(files::read(dataPath("data")), json) << "stored as sent";
}

}  // namespace
}  // namespace qm::test
