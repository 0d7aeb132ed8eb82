#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "base/Digest.h"
#include "base/Text.h"
#include "data/files/FileServer.h"
#include "data/files/FileServerInner.h"
#include "data/files/VFileUtils.h"
#include "demo/service/Zip.h"
#include "engine/core/Budgets.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "tests/support/DeflatedZip.h"
#include "tests/support/DiskOfItsOwn.h"
#include "tests/support/DownloadCacheTest.h"
#include "tests/support/Measuring.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {
namespace {

using demo::Fault;
using demo::makeZip;

// 1,025 MiB of nothing in about 1 MB: more than any disk may be given.
const std::string& zipBomb() {
    static const std::string bomb = deflatedZip({{"c.txt", std::string(1 << 20, '\0'), 1025}});
    return bomb;
}

// One entry that states a petabyte in the 64-bit extension, more than any disk has room for.
std::string statesAPetabyte() {
    std::string zip = makeZip({{"c.txt", "content"}});
    const auto number = [&zip](size_t at, size_t bytes) {
        std::uint64_t value = 0;
        for (size_t byte = bytes; byte-- > 0;) value = (value << 8) | static_cast<unsigned char>(zip[at + byte]);
        return value;
    };
    const auto write = [&zip](size_t at, size_t bytes, std::uint64_t value) {
        for (size_t byte = 0; byte < bytes; ++byte) zip[at + byte] = static_cast<char>(value >> (8 * byte));
    };
    const size_t central = zip.find("PK\1\2");
    const size_t extra = number(central + 30, 2);
    std::string extension = std::string("\1\0\x08\0", 4) + std::string(8, '\0');
    for (size_t byte = 0; byte < 8; ++byte)
        extension[4 + byte] = static_cast<char>((std::uint64_t{1} << 50) >> (8 * byte));
    write(central + 24, 4, 0xFFFFFFFF);
    zip.insert(central + 46 + number(central + 28, 2) + extra, extension);
    write(central + 30, 2, extra + extension.size());
    const size_t end = zip.find("PK\5\6", central);
    write(end + 12, 4, number(end + 12, 4) + extension.size());
    return zip;
}

const std::string& deepFolders() {
    static const std::string archive = deepFoldersZip();
    return archive;
}

// 64 MiB of nothing in 64 entries, in about 70 KB.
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

// What opens every PNG, which the cache checks before it stores a picture.
const std::string kPng = "\x89PNG\r\n\x1A\n";

// Files and folders below a directory, or files alone; none when it is not there.
std::size_t entriesBelow(const std::string& directory, bool filesAlone = false) {
    std::error_code error;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error))
        count += !filesAlone || entry.is_regular_file() ? 1 : 0;
    return count;
}

// The archive that the zip tool makes of a folder, as the service's packs are made.
std::string zipTool(const std::string& folder, const std::string& archive, const std::string& options = {}) {
    EXPECT_EQ(std::system(format("cd '%s' && zip -q -r %s '%s' .", folder, options, archive).c_str()), 0);
    return archive;
}

// An archive of one file whose name is the bytes `raw` (in hexadecimal), as the tools of the system `host` write it
// (0 MS-DOS, 3 Unix, 11 NTFS), with the flag that says UTF-8 or with Info-ZIP's Unicode path of the name beside it.
std::string namedArchive(const TemporaryDirectory& directory, int host, const std::string& raw, bool utf8Flag,
                         const std::string& unicodePath) {
    const std::string script = directory.path("named.py"), archive = directory.path("named.zip");
    files::writeAtomically(script, R"(import struct, sys, zipfile, zlib
out, host, raw, flag, unicode = sys.argv[1], int(sys.argv[2]), bytes.fromhex(sys.argv[3]), sys.argv[4], sys.argv[5]
placeholder = b"#" * len(raw)
info = zipfile.ZipInfo(placeholder.decode())
info.create_system = host
if unicode:
    # One that a tool kept when it renamed the entry stands for another name, and says so by the CRC-32 of that one.
    stale = unicode.startswith("!")
    path = unicode.lstrip("!").encode()
    info.extra = struct.pack("<HHBI", 0x7075, 5 + len(path), 1, zlib.crc32(raw + (b"~" if stale else b""))) + path
with zipfile.ZipFile(out, "w") as archive:
    archive.writestr(info, "meow")
data = bytearray(open(out, "rb").read().replace(placeholder, raw))
if flag == "1":
    for header, at in ((b"PK\3\4", 6), (b"PK\1\2", 8)):
        data[data.find(header) + at + 1] |= 0x08
open(out, "wb").write(data)
)");
    EXPECT_EQ(
        std::system(format("python3 '%s' '%s' %d %s %d '%s'", script, archive, host, raw, utf8Flag ? 1 : 0, unicodePath)
                        .c_str()),
        0);
    return archive;
}

// A book's pages as a person writes them, indented by four spaces a level.
std::string prettyBook(int pages) {
    std::string text = "{\n    \"bookpage\": [\n";
    for (int page = 0; page < pages; ++page) {
        text +=
            format("        {\n            \"page_name\": \"page_%04d.jpg\",\n            \"track_info\": [\n", page);
        for (int track = 0; track < 10; ++track) {
            text += format(
                "                {\n                    \"track_id\": %d,\n                    \"mp3name\": "
                "\"unit%02d.mp3\",\n                    \"track_austart\": 0.0,\n                    "
                "\"track_auend\": 0.0,\n                    \"left\": 0.1,\n                    \"top\": 0.2,\n"
                "                    \"right\": 0.3,\n                    \"bottom\": 0.4\n                }%s\n",
                page * 10 + track, page / 20, track < 9 ? "," : "");
        }
        text += format("            ]\n        }%s\n", page + 1 < pages ? "," : "");
    }
    return text + "    ]\n}\n";
}

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Random::integer(0, 255));
    return bytes;
}

class FileServerTest : public DownloadCacheTest {
protected:
    // Heard with what follows the opening of a PNG.
    DownloadCallback note(const std::string& who) {
        return [this, who](bool ok, const std::string& path) {
            heard.push_back(who + ":" +
                            (ok ? files::read(path)->substr(path.ends_with(".png") ? kPng.size() : 0) : "failed"));
        };
    }

    // Serves a file and gives its element of a group's list.
    Json listed(const std::string& name, const std::string& bytes) {
        return {{"url", service.addFile(name, bytes)}, {"filename", name}, {"size", bytes.size()}};
    }

    const std::string url = service.addFile("a.png", kPng + "picture");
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

    service.addFile("a.png", kPng + "newer");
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
// finding the transfer of a URL, once searched them all, so that thirty-two times as many pictures cost 244 times as
// much to show and to leave for one URL, and 3,604 times for as many URLs. Now they cost 26 to 50 times and 40 to 132
// times as much, since as many URLs outgrow the processor's caches; each bound leaves room for a loaded machine.
TEST_F(FileServerTest, ManyWaitersComeAndGoWithoutASearch) {
    service.addFault(Fault::hold());
    for (const auto& [oneUrl, bound] : {std::pair{true, 120}, {false, 600}}) {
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
        EXPECT_TRUE(grewLessThan(bound, shortTime, longTime)) << oneUrl;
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
    const std::string bad[] = {"no archive", replaceAll(good, "content", "CONTENT"), makeZip({{"../c.txt", "out"}}),
                               makeZip({{"/c.txt", "out"}}), statesAPetabyte()};
    for (const auto& archive : bad) {
        startGroup(Json::array({listed("c.zip", archive)}));
        // What is no archive at all is refused before it becomes a file.
        EXPECT_EQ(outcome(), &archive == &bad[0] ? "1下载失败" : "1解压失败");
        for (const char* name : {"c.txt", "../c.txt", "c.zip", "__dl.info"})
            EXPECT_EQ(inPack(name), std::nullopt) << name;
        EXPECT_EQ(entriesBelow(server()->getGroupPath("pack")), 0);
    }
    startGroup(Json::array({listed("c.zip", good)}));
    EXPECT_EQ(outcome(), "3");
}

// Real packs, as the zip tool makes them from a folder: how far they compress and how many entries they hold say
// nothing of what they cost.
TEST(Unzip, PacksOfTheZipToolAreUnpackedWhateverTheyHold) {
    const struct {
        const char* name;
        std::function<void(const std::string& folder)> write;
        std::size_t files;
        const char* sample;  // the name of a file, compared with what was zipped
        const char* options = "";
    } cases[] = {
        {"1,000 small files in 40 folders",
         [](const std::string& folder) {
             for (int unit = 0; unit < 40; ++unit) {
                 for (int word = 0; word < 25; ++word)
                     files::writeAtomically(folder + format("unit%02d/word%02d.txt", unit, word),
                                            format("word %d of unit %d", word, unit));
             }
         },
         1000, "unit39/word24.txt"},
        {"pretty-printed JSON",
         [](const std::string& folder) { files::writeAtomically(folder + "book.json", prettyBook(3000)); }, 1,
         "book.json"},
        {"a book's 5,000 clips",
         [](const std::string& folder) {
             files::writeAtomically(folder + "book.json", prettyBook(2));
             for (int clip = 0; clip < 5000; ++clip)
                 files::writeAtomically(folder + format("audio/%04d.mp3", clip), randomBytes(400));
         },
         5001, "audio/4999.mp3"},
        {"sizes in the 64-bit extension (zip -fz)",
         [](const std::string& folder) {
             files::writeAtomically(folder + "words.txt", "cat dog");
             files::writeAtomically(folder + "audio/0001.mp3", randomBytes(70'000));
         },
         2, "words.txt", "-fz"},
    };
    for (const auto& [name, write, count, sample, options] : cases) {
        const TemporaryDirectory directory;
        const std::string folder = directory.path("pack/"), destination = directory.path("out/");
        write(folder);
        const std::string archive = zipTool(folder, directory.path("pack.zip"), options);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(VFileUtils::unzip(archive, destination)) << name;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << name << ": " << entriesBelow(folder) << " entries, " << files::size(archive) << " bytes holding "
                  << bytesBelow(folder) << ", unpacked in " << took.count() << " ms\n";
        EXPECT_EQ(entriesBelow(destination, true), count) << name;
        EXPECT_EQ(files::read(destination + sample), files::read(folder + sample)) << name;
    }
}

TEST(Unzip, AnArchiveIsBoundByWhatItPutsOnDisk) {
    const std::string noise = randomBytes(3 << 20);
    const std::string blank(1 << 19, '\0');
    // With what c.txt holds once unpacked, if it is.
    const struct {
        const char* name;
        std::string archive;
        bool unpacks;
        std::optional<std::string> unpacked;
    } cases[] = {
        {"a blank half MiB", deflatedZip({{"c.txt", blank}}), true, blank},
        {"3 MiB of noise", deflatedZip({{"c.txt", noise}}), true, noise},
        {"3 MiB stored", makeZip({{"c.txt", noise}}), true, noise},
        {"64 MiB in 64 entries of 1 MiB", manyBlankEntries(), true, std::nullopt},
        {"1,025 entries", entriesAndC(1024), true, "c"},
    };
    for (const auto& [name, archive, unpacks, unpacked] : cases) {
        const TemporaryDirectory directory;
        files::writeAtomically(directory.path("c.zip"), archive);
        const std::string destination = directory.path("out/");
        files::makeDirectories(destination);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = VFileUtils::unzip(directory.path("c.zip"), destination);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << name << " (" << archive.size() << " bytes): " << (ok ? "unpacked" : "refused") << " in "
                  << took.count() << " ms, leaving " << entriesBelow(destination) << " entries of "
                  << bytesBelow(destination) << " bytes\n";
        EXPECT_EQ(ok, unpacks) << name;
        EXPECT_EQ(files::read(destination + "c.txt"), unpacked) << name;
        if (!ok) {
            EXPECT_TRUE(std::filesystem::is_empty(destination)) << name;
        }
    }
}

// As a 32-bit phone's statfs fails on a large disk: on a thread of its own, whose calls to it fail so.
TEST(Unzip, AFreeSpaceThatCannotBeReadRefusesNothing) {
    const TemporaryDirectory directory;
    files::writeAtomically(directory.path("c.zip"), makeZip({{"c.txt", "content"}}));
    bool filtered = false, small = false;
    std::thread([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statfs, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOVERFLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        filtered =
            prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        struct statvfs space {};
        filtered = filtered && statvfs(directory.path().c_str(), &space) != 0 && errno == EOVERFLOW;
        small = VFileUtils::unzip(directory.path("c.zip"), directory.path("small/"));
    }).join();
    if (!filtered) GTEST_SKIP() << "cannot filter system calls here";
    EXPECT_TRUE(small);
    EXPECT_EQ(files::read(directory.path("small/c.txt")), "content");
}

TEST(Unzip, MakesTheFolderThatItUnpacksInto) {
    const TemporaryDirectory directory;
    files::writeAtomically(directory.path("c.zip"), makeZip({{"c.txt", "content"}}));
    const std::string destination = directory.path("new/folder/");
    EXPECT_TRUE(VFileUtils::unzip(directory.path("c.zip"), destination));
    EXPECT_EQ(files::read(destination + "c.txt"), "content");
}

// Where the disk has the room, a pack is unpacked whatever its size and its number of files: a course of videos of
// 1.2 GiB, and more files than a zip holds without its 64-bit extension. Each is stopped once it has begun.
TEST(Unzip, APackIsBoundByTheDiskAloneWhereItHasTheRoom) {
    const TemporaryDirectory directory;
    const struct {
        const char* name;
        std::function<std::string()> archive;
        std::uint64_t room;  // what it needs, about
    } cases[] = {
        {"1.2 GiB",
         [] {
             return deflatedZip({{"course.mp4", std::string(1 << 20, '\0'), 1229}});
         },
         std::uint64_t{1229} << 20},
        {"70,000 files", [] { return entriesAndC(70'000); }, std::uint64_t{70'001} * 4096},
    };
    for (const auto& [name, archive, room] : cases) {
        SCOPED_TRACE(name);
        struct statvfs space {};
        statvfs(directory.path().c_str(), &space);
        if (std::uint64_t{space.f_bavail} * space.f_frsize < room * 2 + budget::kArchiveReserveBytes ||
            (space.f_files > 0 && space.f_favail < 2 * 70'001 + budget::kArchiveReserveNodes)) {
            std::cout << name << ": skipped, for want of room on this disk\n";
            continue;
        }
        files::writeAtomically(directory.path("c.zip"), archive());
        const std::string destination = directory.path(format("%s/", name));
        std::atomic<bool> stop{false}, done{false};
        bool ok = true;
        std::thread unpacking([&] {
            ok = VFileUtils::unzip(directory.path("c.zip"), destination, &stop);
            done = true;
        });
        bool begun = false;
        while (!done && !(begun = entriesBelow(destination, true) > 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop = true;
        unpacking.join();
        EXPECT_TRUE(begun);
        EXPECT_FALSE(ok) << "stopped";
    }
}

// On a disk of 2 MiB besides the reserve, which this thread alone sees.
TEST(Unzip, AnArchiveThatTheDiskCannotHoldIsNotBegun) {
    const TemporaryDirectory directory;
    const std::string disk = directory.path("disk/");
    files::makeDirectories(disk);
    // With room for 255 files and folders besides its own, and the reserve.
    if (!mountDiskOfItsOwn(disk, (2 << 20) + budget::kArchiveReserveBytes, 256 + budget::kArchiveReserveNodes)) {
        GTEST_SKIP() << "cannot mount a file system here";
    }
    const std::string blank(1 << 19, '\0');
    const auto folders = [](int count) {
        std::vector<demo::ZipEntry> entries;
        for (int folder = 0; folder < count; ++folder) entries.push_back({format("f%03d/", folder), ""});
        return makeZip(entries);
    };
    const struct {
        std::string archive;
        bool fits;
        std::uintmax_t bytes;
        std::size_t entries;
    } cases[] = {{deflatedZip({{"b.txt", blank}}), true, blank.size(), 1},
                 {deflatedZip({{"b.txt", blank}, {"c.txt", blank, 4}}), false, 0, 0},
                 {folders(200), true, 0, 200},
                 {folders(300), false, 0, 0},
                 {zipBomb(), false, 0, 0},
                 {statesAPetabyte(), false, 0, 0},
                 {deepFolders(), false, 0, 0}};
    for (const auto& [archive, fits, bytes, entries] : cases) {
        files::writeAtomically(directory.path("c.zip"), archive);
        EXPECT_EQ(VFileUtils::unzip(directory.path("c.zip"), disk), fits);
        EXPECT_EQ(bytesBelow(disk), bytes);
        EXPECT_EQ(entriesBelow(disk), entries);
        for (const auto& entry : std::filesystem::directory_iterator(disk)) std::filesystem::remove_all(entry);
    }
    umount2(disk.c_str(), MNT_DETACH);
}

// Names as the tools of each system write them: a name in GBK without the flag of UTF-8 from Chinese Windows, which
// is valid UTF-8 too, a name with backslashes, and the Unicode path that Info-ZIP writes beside a name.
TEST(Unzip, NamesAreReadAsTheSystemThatMadeTheArchiveWroteThem) {
    const std::string gbk = "cdbcc6ac2fc3a82e747874";         // 图片/猫.txt in GBK
    const std::string utf8 = "e59bbee789872fe78cab2e747874";  // 图片/猫.txt in UTF-8
    const struct {
        const char* what;
        int host;
        std::string raw;
        bool utf8Flag;
        std::string unicodePath;
        std::string name;  // of the file unpacked
    } cases[] = {
        {"GBK from MS-DOS or Windows on FAT", 0, gbk, false, "", "图片/猫.txt"},
        {"GBK from Windows on NTFS", 11, gbk, false, "", "图片/猫.txt"},
        {"UTF-8 with its flag, from Windows", 0, utf8, true, "", "图片/猫.txt"},
        {"UTF-8 from Unix", 3, utf8, false, "", "图片/猫.txt"},
        {"a code page's name with its Unicode path beside it", 3, gbk, false, "图片/猫.txt", "图片/猫.txt"},
        {"a Unicode path that stands for another name", 3, utf8, false, "!其他/狗.txt", "图片/猫.txt"},
        {"backslashes from Windows", 0, "6469725c66696c652e747874", false, "", "dir/file.txt"},
        {"GBK whose second byte is that of a backslash", 0, "955c2e747874", false, "", "昞.txt"},
    };
    for (const auto& [what, host, raw, utf8Flag, unicodePath, name] : cases) {
        SCOPED_TRACE(what);
        const TemporaryDirectory directory;
        const std::string destination = directory.path("out/");
        EXPECT_TRUE(VFileUtils::unzip(namedArchive(directory, host, raw, utf8Flag, unicodePath), destination));
        EXPECT_EQ(files::read(destination + name), "meow");
        EXPECT_EQ(entriesBelow(destination, true), 1u);
    }
}

// Killed once the update's first file is new, the app must find the group unfinished, or it would show old and new
// files together for good.
TEST_F(FileServerTest, AnUpdateUnmarksItsGroupBeforeItReplacesAFile) {
    startGroup(Json::array({listed("a.zip", makeZip({{"a.txt", "old"}, {"b.txt", "old"}}))}));
    EXPECT_EQ(outcome(), "3");
    // The update's archive is there already, so that its worker begins at once; no frame runs meanwhile.
    files::writeAtomically(server()->getGroupPath("pack") + "b.zip", makeZip({{"a.txt", "new"}, {"b.txt", "new"}}));
    startGroup(Json::array({listed("b.zip", "")}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (inPack("a.txt") != "new" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_FALSE(server()->isGroupDownloaded("pack"));
    EXPECT_EQ(outcome(), "3");
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
    EXPECT_EQ(inPack("b.txt"), "new");
}

// A pack of thousands of files leaves in a moment of the main thread, and the next download of the group, at once,
// meets none of them. What a killed app left to remove goes when the cache is next used.
TEST_F(FileServerTest, AGroupsFolderIsRemovedOnAWorker) {
    const std::string folder = server()->getGroupPath("pack");
    for (int file = 0; file < 10'000; ++file)
        files::writeAtomically(folder + format("old/%02d/%04d", file % 100, file), "old");
    const double milliseconds = leastProcessorTime([] { server()->removeFileByGroup("pack"); }, 1);
    std::cout << "10,000 files in 100 folders removed in " << milliseconds << " ms of the main thread\n";
    EXPECT_LT(milliseconds, 20);
    EXPECT_FALSE(files::isDirectory(folder));

    startGroup(Json::array({listed("c.zip", makeZip({{"old/00/0000", "new"}}))}));
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(inPack("old/00/0000"), "new");
    EXPECT_EQ(entriesBelow(folder), 4) << "old/, old/00/, the new file and the marker";
    const std::string aside =
        server()->getRootDirectory().substr(0, server()->getRootDirectory().size() - 1) + ".removing/";
    EXPECT_EQ(entriesBelow(aside), 0);

    files::writeAtomically(aside + "left/a/b", "left by a killed app");
    FileServer::destroyInstance();
    server();
    settle();
    EXPECT_EQ(entriesBelow(aside), 0);
    EXPECT_EQ(inPack("old/00/0000"), "new");
}

// An archive of nothing, as a tool writes one of an empty folder: its end record of 22 bytes alone.
TEST_F(FileServerTest, AGroupWhoseArchiveHoldsNothingFinishes) {
    const std::string empty = std::string("PK\5\6", 4) + std::string(18, '\0');
    startGroup(Json::array({listed("a.txt", "a"), listed("c.zip", empty)}));
    EXPECT_EQ(outcome(), "3");
    EXPECT_TRUE(server()->isGroupDownloaded("pack"));
    EXPECT_EQ(inPack("a.txt"), "a");
    EXPECT_EQ(inPack("c.zip"), std::nullopt);
}

// A screen that finds its pack spoilt removes its folder while an earlier download of it is still unpacking. The
// unpacking ends first, and makes nothing of the folder again.
TEST_F(FileServerTest, RemovingAGroupsFolderEndsItsUnpacking) {
    std::vector<demo::ZipEntry> entries;
    for (int entry = 0; entry < 3000; ++entry) entries.push_back({format("old/%d", entry), "old"});
    const std::string folder = server()->getGroupPath("pack");
    files::writeAtomically(folder + "c.zip", makeZip(entries));
    startGroup(Json::array({listed("c.zip", "")}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inPack("old/0") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    server()->removeFileByGroup("pack");
    EXPECT_FALSE(files::isDirectory(folder));
    EXPECT_EQ(outcome(), "") << "a download that was removed";
    EXPECT_FALSE(files::isDirectory(folder));
    EXPECT_FALSE(server()->isGroupDownloaded("pack"));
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
    server()->download(service.addFile("b.png", kPng + "b"), note("dropped"), this);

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
