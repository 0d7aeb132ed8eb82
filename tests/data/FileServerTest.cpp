#include <sched.h>
#include <sys/mount.h>

#include <chrono>
#include <filesystem>

#include "base/Digest.h"
#include "base/Text.h"
#include "data/files/FileServer.h"
#include "data/files/FileServerInner.h"
#include "data/files/VFileUtils.h"
#include "demo/service/Zip.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "tests/support/DeflatedZip.h"
#include "tests/support/DownloadCacheTest.h"
#include "tests/support/Measuring.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {
namespace {

using demo::Fault;
using demo::makeZip;

// 200 MiB of nothing in about 200 KB.
const std::string& zipBomb() {
    static const std::string bomb = deflatedZip({{"c.txt", std::string(1 << 20, '\0'), 200}});
    return bomb;
}

// 64 MiB of nothing in 64 entries, none of which expands beyond what an entry may, in about 70 KB.
const std::string& manyBlankEntries() {
    static const std::string archive = [] {
        std::vector<DeflatedEntry> entries;
        for (int entry = 0; entry < 64; ++entry)
            entries.push_back({format("%d.txt", entry), std::string(1 << 20, '\0')});
        return deflatedZip(entries);
    }();
    return archive;
}

// `count` empty entries and c.txt.
std::string entriesAndC(int count) {
    std::vector<demo::ZipEntry> entries;
    for (int entry = 0; entry < count; ++entry) entries.push_back({format("e/%d", entry), ""});
    entries.push_back({"c.txt", "c"});
    return makeZip(entries);
}

// The sizes of the files below a directory, added up.
std::uintmax_t bytesBelow(const std::string& directory) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        total += entry.is_regular_file() ? entry.file_size() : 0;
    return total;
}

class FileServerTest : public DownloadCacheTest {
protected:
    DownloadCallback note(const std::string& who) {
        return [this, who](bool ok, const std::string& path) {
            heard.push_back(who + ":" + (ok ? *files::read(path) : "failed"));
        };
    }

    // Serves a file and gives its element of a group's list.
    Json listed(const std::string& name, const std::string& bytes) {
        return {{"url", service.addFile(name, bytes)}, {"filename", name}, {"size", bytes.size()}};
    }

    const std::string url = service.addFile("a.png", "picture");
};

TEST_F(FileServerTest, FileNamesComeFromTheWholeUrl) {
    EXPECT_EQ(FileServer::urlToFilename("/files/a.png"), MD5(url).toStr() + ".png");
    for (const char* bare : {"http://h/a.png?v=2", "http://h.org/a", "name", ""})
        EXPECT_EQ(FileServer::urlToFilename(bare), MD5(bare).toStr());
}

TEST_F(FileServerTest, CallersShareOneTransferAndThenTheFile) {
    const int owners[3]{};
    server()->download(url, note("replaced"), &owners[0]);
    server()->download(
        "/files/a.png",
        [&](bool ok, const std::string& path) {
            note("first")(ok, path);
            server()->removeCallback(&owners[2]);
        },
        &owners[0]);
    server()->download(url, note("second"), &owners[1]);
    server()->download(url, note("removed in delivery"), &owners[2]);
    server()->download(url, note("removed"), this);
    OwnerRelease::getInstance()->release(this);
    EXPECT_EQ(outcome(), "first:picture second:picture");

    EXPECT_TRUE(server()->download(url, note("cached"), this));
    EXPECT_EQ(outcome(), "cached:picture");
    EXPECT_EQ(service.requests().size(), 1);

    service.addFile("a.png", "newer");
    EXPECT_FALSE(server()->download(url, note("forced"), this, true));
    EXPECT_EQ(outcome(), "forced:newer");
}

TEST_F(FileServerTest, ACallbackMayRetryAndMayBeEmpty) {
    service.addFault(Fault::status(503).once());
    server()->download(
        url, [this](bool, const std::string&) { server()->download(url, {}, this); }, this);
    settle();
    EXPECT_NE(server()->getFile(url), "");
}

TEST_F(FileServerTest, OneUrlAtTwoPathsIsTwoTransfers) {
    service.addFault(Fault::hold());
    server()->downloadFile(url, note("dropped"), &heard, "one");
    server()->downloadFile(url, note("kept"), this, "two");
    waitUntil([this] { return service.requests().size() == 2; });
    server()->removeCallback(&heard);
    advance(0);
    service.clearFaults();
    EXPECT_EQ(outcome(), "kept:picture");
}

TEST_F(FileServerTest, AnOwnerWaitingSeveralTimesIsCalledInTurn) {
    const int owners[2]{};
    server()->downloadFile(url, note("a1"), &owners[0], "one");
    server()->downloadFile(url, note("b1"), &owners[1], "one");
    server()->downloadFile(
        url,
        [&](bool ok, const std::string& path) {
            note("a2")(ok, path);
            server()->removeCallback(&owners[1]);
        },
        &owners[0], "one");
    server()->downloadFile(url, note("b2"), &owners[1], "one");
    server()->downloadFile(url, note("a3"), &owners[0], "one");
    EXPECT_EQ(outcome(), "a1:picture b1:picture a2:picture a3:picture");
    EXPECT_TRUE(server()->isIdle());
}

// Each picture of a rich text waits for its file as an owner of its own. Replacing or dropping an owner's waiter, or
// finding the transfer of a URL, once searched them all, so that thirty-two times as many pictures cost hundreds of
// times as much to show and to leave. The margin allows for a loaded machine.
TEST_F(FileServerTest, ManyWaitersComeAndGoWithoutASearch) {
    service.addFault(Fault::hold());
    for (const bool oneUrl : {true, false}) {
        const auto waiting = [&](int count) {
            std::vector<char> owners(count);
            return leastProcessorTime(
                [&] {
                    for (int i = 0; i < count; ++i) {
                        server()->download(oneUrl ? url : format("%s?%d", url, i), {}, &owners[i]);
                        if (i % 2) server()->download(url, note("dropped"), &owners[i]);
                    }
                    for (int i = 0; i < count; ++i) server()->removeCallback(&owners[i]);
                },
                2);
        };
        const double shortTime = waiting(1'000);
        const double longTime = waiting(32'000);
        EXPECT_TRUE(grewLessThan(120, shortTime, longTime)) << oneUrl;
        advance(0);
        EXPECT_TRUE(server()->isIdle());
    }
    service.clearFaults();
    EXPECT_EQ(outcome(), "");
}

// A waiter of a file that is on its way joins by its URL: looking for the file on the disk, in each search directory,
// took many pictures of one URL a search each as they entered the stage.
TEST_F(FileServerTest, AWaiterOfAMissingFileJoinsWithoutLookingAtTheDisk) {
    service.addFault(Fault::hold());
    const auto joining = [&] {
        std::vector<char> owners(4'000);
        return leastProcessorTime(
            [&] {
                for (auto& owner : owners) {
                    EXPECT_TRUE(server()->isFetchingMissing(url) || &owner == owners.data());
                    server()->download(url, {}, &owner);
                }
                for (auto& owner : owners) server()->removeCallback(&owner);
            },
            3);
    };
    const double alone = joining();
    for (int i = 0; i < 64; ++i) server()->addSearchPath(format("s%d", i));
    const double searching = joining();
    EXPECT_TRUE(grewLessThan(3, alone, searching));
    advance(0);
    EXPECT_TRUE(server()->isIdle());
    service.clearFaults();
    EXPECT_EQ(outcome(), "");
}

TEST_F(FileServerTest, SearchDirectoriesFollowTheDefaultOneInOrder) {
    for (const char* group : {"a", "b"}) files::writeAtomically(server()->getGroupPath(group) + "x", group);
    const auto found = [] { return files::read(server()->getFileByName("x")).value_or("none"); };
    server()->addSearchPath("a");
    server()->addSearchPath("b", true);
    server()->addSearchPath("b");
    EXPECT_EQ(found(), "b");
    server()->removeSearchPath("b");
    EXPECT_EQ(found(), "a");
    server()->removeSearchPath("a");
    EXPECT_EQ(found(), "none");
}

TEST_F(FileServerTest, AGroupIsFetchedUnpackedAndMarked) {
    const Json plain = listed("sub/b.txt", "b");
    startGroup(Json::array(
        {plain, plain, listed("c.zip", makeZip({{"empty/", ""}, {"deep/er/c.txt", std::string(20'000, 'c')}}))}));
    EXPECT_FALSE(server()->isGroupDownloaded("pack"));
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(inPack("sub/b.txt"), "b");
    EXPECT_EQ(inPack("deep/er/c.txt"), std::string(20'000, 'c'));
    EXPECT_EQ(inPack("c.zip"), std::nullopt);
    EXPECT_EQ(inPack("__dl.info"), format(R"({"finished":true,"update_time":%ld})", clock.seconds()));
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
    EXPECT_EQ(server()->getGroupDownloadProgress("pack").state, GroupState::Failed);

    startGroup(Json::array({plain}));
    startGroup(Json::array(), "other");
    EXPECT_EQ(join(heard, " "), "3 3没有需要下载的文件") << "both answer at once";
    EXPECT_FALSE(server()->isGroupDownloaded("other"));
}

TEST_F(FileServerTest, APausedGroupResumesWithoutItsProgressFalling) {
    const Json list = Json::array({listed("small", "12"), listed("large", "0123456789")});
    const auto received = [] { return server()->getGroupDownloadProgress("pack").downloadedBytes; };
    service.addFault(Fault::stallAfter(4).on("large").once());
    startGroup(list);
    waitUntil([&] { return received() == 6; });
    EXPECT_EQ(server()->getGroupDownloadProgress("pack").totalBytes, 12);
    server()->removeGroupDownload("pack");
    EXPECT_EQ(outcome(), "");

    startGroup(list);
    EXPECT_EQ(received(), 6);
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(service.requests("small").size(), 1);
    EXPECT_EQ(service.requests("large").back().range, "bytes=4-");
    EXPECT_EQ(inPack("large"), "0123456789");
}

TEST_F(FileServerTest, AFailedGroupReportsOnceAndMayBeRetriedFromItsCallback) {
    const Json list = Json::array({listed("a", "a"), listed("b", "b")});
    service.addFault(Fault::status(500).once());
    server()->groupDownload(list, "pack", this, [&](const GroupDownloadContext& context) {
        heard.push_back(context.message);
        EXPECT_FALSE(server()->isGroupDownloaded("pack"));
        startGroup(list);
    });
    EXPECT_EQ(outcome(), "下载失败 3");
}

TEST_F(FileServerTest, ABadArchiveFailsItsGroupAndMakesRoomForAGoodOne) {
    const std::string good = makeZip({{"c.txt", "content"}});
    const std::string bad[] = {"no archive",
                               replaceAll(good, "content", "CONTENT"),
                               makeZip({{"../c.txt", "out"}}),
                               makeZip({{"/c.txt", "out"}}),
                               zipBomb(),
                               manyBlankEntries()};
    for (const auto& archive : bad) {
        startGroup(Json::array({listed("c.zip", archive)}));
        EXPECT_EQ(outcome(), "1解压失败");
        for (const char* name : {"c.txt", "../c.txt", "c.zip", "__dl.info"})
            EXPECT_EQ(inPack(name), std::nullopt) << name;
        EXPECT_EQ(bytesBelow(server()->getGroupPath("pack")), 0);
    }
    startGroup(Json::array({listed("c.zip", good)}));
    EXPECT_EQ(outcome(), "3");
}

TEST(Unzip, NeitherAnEntryNorTheWholeMayExpandFarBeyondItsSize) {
    std::string noise(3 << 20, '\0');
    for (char& byte : noise) byte = static_cast<char>(Random::integer(0, 255));
    const std::string blank(1 << 19, '\0');
    // With what c.txt holds once unpacked, if it is.
    const struct {
        const char* name;
        std::string archive;
        std::optional<std::string> unpacked;
    } cases[] = {
        {"200 MiB from 204 KB", zipBomb(), std::nullopt},
        {"a blank half MiB", deflatedZip({{"c.txt", blank}}), blank},
        {"3 MiB of noise", deflatedZip({{"c.txt", noise}}), noise},
        {"3 MiB stored", makeZip({{"c.txt", noise}}), noise},
        // Refused before the first is written.
        {"a blank half MiB, then 200 MiB", deflatedZip({{"b.txt", blank}, {"c.txt", blank, 400}}), std::nullopt},
        {"64 MiB in 64 entries of 1 MiB", manyBlankEntries(), std::nullopt},
        {"1024 entries", entriesAndC(1023), "c"},
        {"1025 entries", entriesAndC(1024), std::nullopt},
    };
    for (const auto& [name, archive, unpacked] : cases) {
        const TemporaryDirectory directory;
        files::writeAtomically(directory.path("c.zip"), archive);
        const std::string destination = directory.path("out/");
        files::makeDirectories(destination);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = VFileUtils::unzip(directory.path("c.zip"), destination);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << name << " (" << archive.size() << " bytes): " << (ok ? "unpacked" : "refused") << " in "
                  << took.count() << " ms, leaving " << bytesBelow(destination) << " bytes\n";
        EXPECT_EQ(ok, unpacked.has_value()) << name;
        EXPECT_EQ(files::read(destination + "c.txt"), unpacked) << name;
        EXPECT_LE(bytesBelow(destination), 3 << 20) << name;
        if (!ok) {
            EXPECT_TRUE(std::filesystem::is_empty(destination)) << name;
        }
    }
}

TEST(Unzip, MakesTheFolderThatItUnpacksInto) {
    const TemporaryDirectory directory;
    files::writeAtomically(directory.path("c.zip"), makeZip({{"c.txt", "content"}}));
    const std::string destination = directory.path("new/folder/");
    EXPECT_TRUE(VFileUtils::unzip(directory.path("c.zip"), destination));
    EXPECT_EQ(files::read(destination + "c.txt"), "content");
}

// On a disk of 1 MiB, which this thread alone sees.
TEST(Unzip, AnArchiveThatTheDiskCannotHoldIsNotBegun) {
    const TemporaryDirectory directory;
    const std::string disk = directory.path("disk/");
    files::makeDirectories(disk);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a file system here";
    }
    const std::string blank(1 << 19, '\0');
    const struct {
        std::string archive;
        bool fits;
    } cases[] = {{deflatedZip({{"b.txt", blank}}), true},
                 {deflatedZip({{"b.txt", blank}, {"c.txt", blank, 2}}), false}};
    for (const auto& [archive, fits] : cases) {
        files::writeAtomically(directory.path("c.zip"), archive);
        EXPECT_EQ(VFileUtils::unzip(directory.path("c.zip"), disk), fits);
        EXPECT_EQ(bytesBelow(disk), fits ? blank.size() : 0);
        files::remove(disk + "b.txt");
    }
    umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(FileServerTest, AGroupWhoseMarkerCannotBeWrittenFails) {
    files::makeDirectories(server()->getGroupPath("pack") + "__dl.info/taken");
    startGroup(Json::array({listed("a", "a")}));
    EXPECT_EQ(outcome(), "1下载失败");
}

TEST_F(FileServerTest, NamesCannotLeaveTheRoot) {
    const std::string outside = server()->getRootDirectory() + "../outside/";
    files::writeAtomically(outside + "x", "private");
    for (const std::string& group : {std::string("../outside"), std::string("a/../../outside"), outside}) {
        startGroup(Json::array({{{"url", url}}}), group);
        startGroup(Json::array({{{"url", url}, {"filename", group + "/y"}}}));
        EXPECT_EQ(outcome(), "1下载失败 1下载失败");
        server()->addSearchPath(group);
        EXPECT_EQ(server()->getFile(url, group, "x") + server()->getFileByName("x") +
                      server()->getFileByName("../" + group + "/x"),
                  "");
        server()->removeFileByGroup(group);
    }
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(files::isFile(outside + "x"));

    for (const char* whole : {"", ".", "./"}) server()->removeFileByGroup(whole);
    EXPECT_TRUE(files::isDirectory(server()->getGroupPath("")));
}

TEST_F(FileServerTest, ClearingSilencesDownloadsAndSparesTheStyleCache) {
    FileServerInner::getInstance()->download(url, {}, this);
    server()->download(url, {}, this);
    settle();
    files::writeAtomically(server()->getGroupPath("pack") + "c.zip", makeZip({{"c.txt", "c"}}));
    startGroup(Json::array({listed("c.zip", "")}));
    EXPECT_EQ(server()->getGroupDownloadProgress("pack").state, GroupState::Unzipping);
    server()->download(service.addFile("b.png", "b"), note("dropped"), this);

    server()->removeAllData();
    EXPECT_EQ(outcome(), "");
    EXPECT_EQ(server()->getFile(url), "");
    EXPECT_FALSE(server()->isGroupDownloaded("pack"));
    EXPECT_NE(FileServerInner::getInstance()->getFile(url), "");
    server()->download(url, note("afresh"), this);
    EXPECT_EQ(outcome(), "afresh:picture");
}

}  // namespace
}  // namespace qm::test
