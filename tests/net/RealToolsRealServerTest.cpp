#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "net/VDataRequest.h"
#include "tests/support/DownloadCacheTest.h"
#include "tests/support/RealTools.h"
#include "tests/support/WebServer.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

constexpr long kVersionSecond = 1'700'000'000;

// Archives made by the tools that teachers and publishers make packs with, and the habits of a real nginx, through
// the download cache and the group downloads that the screens use.
class RealToolsRealServerTest : public DownloadCacheTest {
protected:
    RealToolsRealServerTest() {
        VDataRequest::getInstance()->setStallTimeout(500ms);
        files::makeDirectories(made);
    }

    static VDataRequest* queue() { return VDataRequest::getInstance(); }

    Json listed(const std::string& path, const std::string& filename, int64_t size = -1) const {
        Json file{{"url", web.url(path)}, {"filename", filename}};
        if (size >= 0) file.SetMember("size", size);
        return file;
    }

    // The bytes of a file that a tool made in the folder.
    std::string madeFile(const std::string& name) const { return files::read(made + name).value_or(""); }

    WebServer web;
    const std::string made = temporary.path("made/");
};

// Each tool writes its names and sizes its own way; every one unpacks under the names that the pupil's pack uses.
TEST_F(RealToolsRealServerTest, APackFromEveryZipToolUnpacksUnderItsOwnNames) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"图片/猫.txt", "喵"}, {"说明.txt", "第一课"}, {"deep/words.json", R"({"words":["猫","狗"]})"}};
    std::string named;
    for (const auto& [name, text] : entries) named += format(" '%s=%s'", name, text);
    const std::string script = "/usr/bin/python3 " + madeScript(made);
    const struct {
        const char* what;
        std::string command;  // writes pack.zip in the folder, from the files in tree/ or of its own
        bool holdsTheFiles;
    } cases[] = {
        {"Info-ZIP", "cd tree && zip -q -r ../pack.zip .", true},
        {"Info-ZIP's zip64, sizes in the extra field", "cd tree && zip -q -r -fz ../pack.zip .", true},
        {"Info-ZIP's split archive of one part, which opens with the spanning marker",
         "cd tree && zip -q -r -s 1m ../pack.zip .", true},
        {"7-Zip", "cd tree && 7z a -tzip -bso0 -bsp0 ../pack.zip .", true},
        {"python's zipfile, with the UTF-8 flag", script + " zip pack.zip utf8" + named, true},
        {"a tool on Chinese Windows: GBK names, backslashes", script + " zip pack.zip gbk" + named, true},
        {"the Unicode path extra field over GBK names", script + " zip pack.zip extra" + named, true},
        {"an archive that holds nothing", script + " zip pack.zip utf8", false},
    };
    for (const auto& [name, text] : entries) files::writeAtomically(made + "tree/" + name, text);
    for (const auto& [what, command, holdsTheFiles] : cases) {
        SCOPED_TRACE(what);
        files::remove(made + "pack.zip");
        ASSERT_TRUE(runTool(made, command));
        const std::string archive = madeFile("pack.zip");
        web.put("files/pack.zip", archive);
        server()->removeFileByGroup("pack");
        startGroup(Json::array({listed("/files/pack.zip", "pack.zip", static_cast<int64_t>(archive.size()))}));
        EXPECT_EQ(outcome(), "3");
        EXPECT_TRUE(server()->isGroupDownloaded("pack"));
        for (const auto& [name, text] : entries) {
            EXPECT_EQ(inPack(name), holdsTheFiles ? std::optional(text) : std::nullopt) << name;
        }
        EXPECT_FALSE(files::isFile(server()->getGroupPath("pack") + "pack.zip"));
    }
}

// Sounds and videos as ffmpeg writes them for a course, each downloaded in a group under its own name, whose kind the
// download checks by the leading bytes.
TEST_F(RealToolsRealServerTest, EveryMediaFileOfTheRealToolsIsStored) {
    const std::string tone = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.5 ";
    const std::string film = "ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=2:size=64x64:rate=10 ";
    const struct {
        const char* what;
        std::string command;  // writes the file in the folder
        const char* file;     // its name there, and in the pack
    } cases[] = {
        {"MP3 with a tag", tone + "-c:a libmp3lame tagged.mp3", "tagged.mp3"},
        {"MP3 without one", tone + "-c:a libmp3lame -id3v2_version 0 -write_xing 0 plain.mp3", "plain.mp3"},
        {"WAV", tone + "voice.wav", "voice.wav"},
        {"Vorbis", tone + "-c:a libvorbis voice.ogg", "voice.ogg"},
        {"Opus in Ogg", tone + "-c:a libopus opus.ogg", "opus.ogg"},
        {"AAC in M4A", tone + "-c:a aac voice.m4a", "voice.m4a"},
        {"AAC in ADTS", tone + "-c:a aac -f adts voice.aac", "voice.aac"},
        {"H.264 in MP4", film + "-c:v libx264 -pix_fmt yuv420p film.mp4", "film.mp4"},
        {"H.264 in MOV", film + "-c:v libx264 -pix_fmt yuv420p film.mov", "film.mov"},
        {"fragmented MP4", film + "-c:v libx264 -movflags +frag_keyframe+empty_moov+default_base_moof frag.mp4",
         "frag.mp4"},
        {"a DASH segment, which opens with styp",
         film + "-c:v libx264 -g 10 -f dash -seg_duration 1 dash.mpd && cp chunk-stream0-00001.m4s segment.mp4",
         "segment.mp4"},
        {"VP8 in WebM", film + "-c:v libvpx -b:v 100k film.webm", "film.webm"},
        {"Matroska", film + "-c:v libx264 film.mkv", "film.mkv"},
        {"FLV", film + "-c:v flv film.flv", "film.flv"},
    };
    for (const auto& [what, command, file] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(runTool(made, command));
        const std::string bytes = madeFile(file);
        web.put(std::string("files/") + file, bytes);
        server()->removeFileByGroup("pack");
        startGroup(Json::array({listed(std::string("/files/") + file, file, static_cast<int64_t>(bytes.size()))}));
        EXPECT_EQ(outcome(), "3");
        EXPECT_EQ(inPack(file) == bytes, true);
    }
}

// A CDN that serves a precompressed copy says so in Content-Encoding, whatever was asked; what is stored is the
// file itself, whole or resumed.
TEST_F(RealToolsRealServerTest, APrecompressedFileIsStoredAsTheFileItself) {
    const std::string words = R"({"words":[)" + std::string(20'000, ' ') + R"("猫","狗"]})";
    // Base64 of noise, which gzip takes to three quarters: long enough to be paused part of the way.
    std::string book = R"({"pages":")";
    for (unsigned char byte : randomBytes(3'000'000, 7))
        book += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop"[byte % 42];
    book += "\"}";
    files::writeAtomically(made + "words.json", words);
    files::writeAtomically(made + "book.json", book);
    ASSERT_TRUE(runTool(made, "gzip -9 -n -k words.json book.json"));
    web.put("files/words.json.gz", madeFile("words.json.gz"));
    web.put("files/book.json.gz", madeFile("book.json.gz"), kVersionSecond);

    // The download cache's small download, as a word list is fetched.
    std::string stored;
    server()->download(
        web.url("/packed/words.json"),
        [&stored](bool ok, const std::string& path) { stored = ok ? files::read(path).value_or("") : "failed"; }, this);
    settle();
    EXPECT_EQ(stored == words, true) << stored.substr(0, 40);

    // A group, whole; then again, paused part of the way and resumed.
    const auto group =
        Json::array({listed("/packed/words.json", "words.json"), listed("/packed/book.json", "book.json")});
    startGroup(group);
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(inPack("words.json") == words, true);
    EXPECT_EQ(inPack("book.json") == book, true);

    server()->removeFileByGroup("pack");
    web.setPace(WebServer::Pace::Slow);
    startGroup(group);
    waitUntil([] { return server()->getGroupDownloadProgress("pack").downloadedBytes >= 300'000; });
    server()->removeGroupDownload("pack");
    EXPECT_EQ(outcome(), "");
    web.setPace(WebServer::Pace::Full);
    startGroup(group);
    EXPECT_EQ(outcome(), "3");
    EXPECT_EQ(inPack("book.json") == book, true) << "the compressed head and the plain tail, or the reverse";
}

// nginx names a file's version by its date alone where it sends no ETag: one replaced within the same second by one
// of another length is another version, though If-Range takes it for the same.
TEST_F(RealToolsRealServerTest, AFileReplacedWithinTheSameSecondIsNotJoinedToTheOldOne) {
    const std::string first = randomBytes(2'500'000, 1);
    const struct {
        const char* what;
        size_t length;
    } cases[] = {{"longer", first.size() + 300'000}, {"shorter", first.size() - 300'000}};
    for (const auto& [what, length] : cases) {
        SCOPED_TRACE(what);
        server()->removeFileByGroup("pack");
        web.put("files/big.bin", first, kVersionSecond);
        web.setPace(WebServer::Pace::Slow);
        startGroup(Json::array({listed("/dated/big.bin", "big.bin")}));
        waitUntil([] { return server()->getGroupDownloadProgress("pack").downloadedBytes >= 200'000; });
        server()->removeGroupDownload("pack");
        EXPECT_EQ(outcome(), "");
        web.setPace(WebServer::Pace::Full);

        const std::string second = randomBytes(length, 2);
        web.put("files/big.bin", second, kVersionSecond);
        startGroup(Json::array({listed("/dated/big.bin", "big.bin")}));
        EXPECT_EQ(outcome(), "3");
        EXPECT_EQ(inPack("big.bin") == second, true) << "the old head and the new tail";
    }
}

// A server or proxy that closes a kept connection as a request arrives has taken the request: a form sent again on a
// new connection is an answer, a purchase or a code submitted twice. One that closes each connection after a reply
// takes every form once.
TEST_F(RealToolsRealServerTest, AFormIsNeverSentTwiceWhenItsKeptConnectionIsDropped) {
    web.put("files/data.json", R"({"errcode":0})");
    const struct {
        const char* what;
        const char* read;  // kept the connection that the form would be sent on, or closed it
        const char* form;
        bool ok;
    } cases[] = {
        {"dropped as the form arrives", "/files/data.json", "/drop/answer", false},
        {"dropped again, on the next connection kept", "/files/data.json", "/drop/again", false},
        {"closed after every reply", "/once/data.json", "/echo/answer", true},
    };
    for (const auto& [what, read, form, ok] : cases) {
        SCOPED_TRACE(what);
        queue()->get(web.url(read), {}, {}, this);
        settle();
        const auto sent = queue()->post(web.url(form), {{"answer", "42"}}, {}, this);
        settle();
        EXPECT_EQ(sent->ok, ok);
        const auto seen = web.requests(form, 1);
        EXPECT_EQ(seen.size(), 1u) << "the server received the form more than once";
        if (ok && !seen.empty()) {
            EXPECT_EQ(seen[0].body, "answer=42&");
        }
    }
}

// Image CDNs take their processing as a query and answer a refused one with an error in JSON and status 200.
TEST_F(RealToolsRealServerTest, AnErrorForAPictureWithAQueryIsNeverCachedAsThePicture) {
    const std::string url = web.url("/oss/face.png?x-oss-process=image/resize,w_200");
    std::vector<bool> answers;
    server()->download(
        url, [&answers](bool ok, const std::string&) { answers.push_back(ok); }, this);
    settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server()->getFile(url), "");
}

}  // namespace
}  // namespace qm::test
