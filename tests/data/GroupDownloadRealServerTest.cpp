/*
 * Downloads lists of files from a local web server through the real file server and checks what
 * ends up on disk. A test puts files on the server, starts a group with a JSON list, lets
 * outcome() give the result, and then reads the group's folder with inPack(). In these tests the
 * outcome "3" goes with a stored file and "1下载失败" with a failed one. Cases in a loop share the
 * group "pack", so its files are removed between them.
 */
#include <cstdlib>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "net/VDataRequest.h"
#include "tests/support/DownloadCacheTest.h"
#include "tests/support/WebServer.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

class GroupDownloadRealServerTest : public DownloadCacheTest {
protected:
    GroupDownloadRealServerTest() {
        // Set on the shared instance before each test, so that a reply that stops arriving fails
        // after half a second. The time limit in the stall test depends on it.
        VDataRequest::getInstance()->setStallTimeout(500ms);
        web.put("files/big.bin", first, 1'700'000'000);
    }

    // A size below 0 is none.
    Json listed(const std::string& path, const std::string& filename, int64_t size = -1) const {
        Json file{{"url", web.url(path)}, {"filename", filename}};
        // A size of 0 is still written, because an entry listed as empty is treated differently
        // from one without a size.
        if (size >= 0) file.SetMember("size", size);
        return file;
    }

    // An archive as the zip tool makes it, of the given files.
    std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string folder = temporary.path("zipped/");
        for (const auto& [name, bytes] : entries) files::writeAtomically(folder + name, bytes);
        const std::string archive = temporary.path("archive.zip");
        // Zipping from inside the folder keeps the names relative to it, such as deep/media.bin,
        // so they unpack to the same places in the group.
        EXPECT_EQ(std::system(format("cd '%s' && zip -q -r '%s' .", folder, archive).c_str()), 0);
        files::remove(folder);
        return files::read(archive).value_or("");
    }

    WebServer web;
    // Large enough to be interrupted after 200,000 bytes, and 500,000 bytes short of the 3,000,000
    // that one case lists for it.
    const std::string first = randomBytes(2'500'000, 1);
};

TEST_F(GroupDownloadRealServerTest, APackFromTheZipToolIsUnpackedBesideItsFiles) {
    const std::string media = randomBytes(1'000'000, 4);
    const std::string json = R"({"pages":[1,2,3]})";
    const std::string archive = zipOf({{"deep/media.bin", media}, {"book.json", json}});
    web.put("files/pack.zip", archive);
    web.put("files/words.json", json);
    startGroup(Json::array({listed("/files/pack.zip", "pack.zip", static_cast<int64_t>(archive.size())),
                            listed("/files/words.json", "words.json")}));
    EXPECT_EQ(outcome(), "3");
    // Comparing to a bool keeps a million random bytes out of the failure message. A missing file
    // compares unequal too.
    EXPECT_EQ(inPack("deep/media.bin") == media, true);
    EXPECT_EQ(inPack("book.json"), json);
    EXPECT_EQ(inPack("words.json"), json) << "stored as sent, though the server compresses JSON";
    EXPECT_EQ(inPack("pack.zip"), std::nullopt);
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
}

TEST_F(GroupDownloadRealServerTest, AFilePausedInItsGroupResumesOnlyFromTheSameUrlAndVersion) {
    // Longer than the first file, so a wrong resume would go unnoticed by size: 200,000 old bytes
    // and the remaining 2,400,000 new ones make exactly the 2,600,000 listed. Only comparing the
    // contents tells them apart.
    const std::string second = randomBytes(first.size() + 100'000, 2);
    const struct {
        const char* what;
        const char* paused;
        const char* resumed;
        const char* stored;  // where the second file is put
        // The second case repeats the first file's time, so the time alone cannot show that the
        // file is another one.
        long modified;
    } cases[] = {
        {"the file changed", "/files/big.bin", "/files/big.bin", "files/big.bin", 1'700'000'100},
        {"the entry names another file of the same second", "/dated/big.bin", "/dated/next.bin", "files/next.bin",
         1'700'000'000},
    };
    for (const auto& [what, paused, resumed, stored, modified] : cases) {
        SCOPED_TRACE(what);
        // Put again for each case, since the first case replaces this file with the second one.
        web.put("files/big.bin", first, 1'700'000'000);
        web.setPace(WebServer::Pace::Slow);
        startGroup(Json::array({listed(paused, "big.bin", first.size())}));
        // The group is removed once part of the file has arrived, so that there is something to
        // resume from.
        waitUntil([] { return server()->getGroupDownloadProgress("pack").downloadedBytes >= 200'000; });
        server()->removeGroupDownload("pack");
        // A removed group reports no result, neither success nor failure.
        EXPECT_EQ(outcome(), "");
        web.setPace(WebServer::Pace::Full);

        web.put(stored, second, modified);
        startGroup(Json::array({listed(resumed, "big.bin", second.size())}));
        EXPECT_EQ(outcome(), "3");
        EXPECT_EQ(inPack("big.bin") == second, true) << "the old head and the new tail";
        server()->removeFileByGroup("pack");
    }
}

// A pupil deletes a pack while it downloads and fetches it again at once: the new download is one of its own, and
// stores the whole file.
TEST_F(GroupDownloadRealServerTest, AGroupRemovedWhileItDownloadsIsDownloadedAnew) {
    web.setPace(WebServer::Pace::Slow);
    startGroup(Json::array({listed("/files/big.bin", "big.bin", first.size())}));
    waitUntil([] { return server()->getGroupDownloadProgress("pack").downloadedBytes >= 200'000; });
    // Nothing waits between the removal and the new start, so the old download may still be ending
    // when the new one begins. The single "3" below shows that only the new one reports.
    server()->removeGroupDownload("pack");
    server()->removeFileByGroup("pack");
    web.setPace(WebServer::Pace::Full);
    startGroup(Json::array({listed("/files/big.bin", "big.bin", first.size())}));
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(inPack("big.bin") == first, true);
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
    const auto fetched = web.requests("/files/big.bin", 2);
    // Stops the test here on a wrong count, since back() needs at least one request.
    ASSERT_EQ(fetched.size(), 2);
    EXPECT_EQ(fetched.back().range, "") << "from the first byte: the partial file went with the folder";
}

TEST_F(GroupDownloadRealServerTest, AnEmptyReplyIsAFileOnlyWhenTheListSaysItIsEmpty) {
    web.put("files/empty.txt", "");
    const struct {
        const char* what;
        Json file;
        const char* outcome;
    } cases[] = {
        {"an empty file without a size", listed("/files/empty.txt", "empty.txt"), "3"},
        {"no content for a file without a size", listed("/empty/a.txt", "empty.txt"), "1下载失败"},
        {"no content for a file with a size", listed("/empty/a.txt", "empty.txt", 100), "1下载失败"},
        {"an empty file listed as empty", listed("/files/empty.txt", "empty.txt", 0), "3"},
        {"no content for a file listed as empty", listed("/empty/a.txt", "empty.txt", 0), "3"},
    };
    for (const auto& [what, file, expected] : cases) {
        SCOPED_TRACE(what);
        // The cases share one file name, so a file left by the case before would hide a failure to
        // store or pass for a wrong success.
        server()->removeFileByGroup("pack");
        startGroup(Json::array({file}));
        EXPECT_EQ(outcome(), expected);
        // An empty string means that the file exists with no bytes, nullopt that there is no file.
        EXPECT_EQ(inPack("empty.txt"), std::string(expected) == "3" ? std::optional<std::string>("") : std::nullopt);
    }
}

TEST_F(GroupDownloadRealServerTest, AnErrorPageIsNeverStoredAsAFile) {
    const struct {
        const char* what;
        Json file;
        const char* outcome;
    } cases[] = {
        {"a captive portal's page", listed("/portal/pack.zip", "pack.zip", 3'000'000), "1下载失败"},
        {"a page without a size", listed("/portal/pack.zip", "pack.zip"), "1下载失败"},
        {"a small file for a large one", listed("/sorry/pack.bin", "pack.bin", 3'000'000), "1下载失败"},
        {"a large file for a small one", listed("/files/big.bin", "big.bin", 1'000'000), "1下载失败"},
        {"a page that is asked for", listed("/portal/index.html", "index.html"), "3"},
        {"a size rounded to a megabyte", listed("/files/big.bin", "big.bin", 3'000'000), "3"},
    };
    for (const auto& [what, file, expected] : cases) {
        SCOPED_TRACE(what);
        server()->removeFileByGroup("pack");
        startGroup(Json::array({file}));
        EXPECT_EQ(outcome(), expected);
        const bool finished = std::string(expected) == "3";
        EXPECT_EQ(inPack(file["filename"].asString()).has_value(), finished);
        // The group's mark has to agree with the file: a refused page must leave neither behind.
        EXPECT_EQ(server()->isGroupDownloaded("pack"), finished);
    }
}

TEST_F(GroupDownloadRealServerTest, AFailedUpdateUnmarksItsGroup) {
    web.put("files/a.txt", "a");
    startGroup(Json::array({listed("/files/a.txt", "a.txt")}));
    EXPECT_EQ(outcome(), "3");
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));

    // Only the first pass starts from a marked group and so shows the mark being taken away. The
    // second shows that another kind of failure does not bring it back.
    for (const char* failing : {"/gone/c.txt", "/broken/c.txt"}) {
        startGroup(Json::array({listed("/files/a.txt", "a.txt"), listed(failing, "c.txt")}));
        EXPECT_EQ(outcome(), "1下载失败");
        EXPECT_FALSE(server()->isGroupDownloaded("pack")) << failing;
    }

    // With the missing file in place, the same kind of list succeeds and marks the group again.
    web.put("files/c.txt", "c");
    startGroup(Json::array({listed("/files/a.txt", "a.txt"), listed("/files/c.txt", "c.txt")}));
    EXPECT_EQ(outcome(), "3");
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
}

TEST_F(GroupDownloadRealServerTest, StalledGroupsFailInTimeAndFreeTheirPlaces) {
    const auto started = std::chrono::steady_clock::now();
    // As many as may download at once.
    for (const char* group : {"one", "two", "three"}) startGroup(Json::array({listed("/stall/head", "s.bin")}), group);
    EXPECT_EQ(outcome(), "1下载失败 1下载失败 1下载失败");
    // At 500 ms a stall, the three would take 1.5 s even one after another, which leaves slack for
    // a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

    // This download can start only if the failed groups gave their places back.
    startGroup(Json::array({listed("/files/big.bin", "big.bin")}));
    EXPECT_EQ(outcome(), "3");
}

TEST_F(GroupDownloadRealServerTest, AForcedRefreshThatFailsKeepsTheCachedFile) {
    // What opens every picture of its format, which the cache checks.
    const std::string kOpening = "\x89PNG\r\n\x1A\n";
    web.put("files/a.png", kOpening + "picture");
    const std::string url = web.url("/files/a.png");
    // Gives the text after the signature, or "failed". With force the server is asked even though
    // a cached file exists.
    const auto fetch = [&](bool force) {
        server()->download(
            url,
            [this](bool ok, const std::string& path) { heard.push_back(ok ? files::read(path)->substr(8) : "failed"); },
            this, force);
        return outcome();
    };
    EXPECT_EQ(fetch(false), "picture");
    web.remove("files/a.png");
    EXPECT_EQ(fetch(true), "failed");
    EXPECT_EQ(files::read(server()->getFile(url)), kOpening + "picture");
    // The server no longer has the picture, so this success can only come from the cache.
    EXPECT_EQ(fetch(false), "picture");

    // A reply without a body leaves the picture as it was.
    web.put("files/a.png", "");
    EXPECT_EQ(fetch(true), "failed");
    EXPECT_EQ(files::read(server()->getFile(url)), kOpening + "picture");

    web.put("files/a.png", kOpening + "newer");
    // A forced refresh that succeeds does replace the cached picture, so the failures above did
    // not block later updates.
    EXPECT_EQ(fetch(true), "newer");
}

}  // namespace
}  // namespace qm::test
