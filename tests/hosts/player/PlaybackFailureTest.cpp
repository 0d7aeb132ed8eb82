#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/io/Files.h"
#include "hosts/desktop/NetworkCut.h"
#include "hosts/desktop/media/Playback.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {
namespace {

using enum Playback::Event;

// A WAV file's header for a second of one-channel sound under `tag`, and the sound, if `withSound`.
std::string waveFile(std::uint16_t tag, bool withSound) {
    constexpr std::uint32_t kRate = 8000, kBytes = 2 * kRate;
    std::string bytes;
    const auto put = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    bytes += "RIFF";
    put(std::uint32_t{36 + kBytes});
    bytes += "WAVEfmt ";
    put(std::uint32_t{16});
    put(tag);
    put(std::uint16_t{1});
    put(kRate);
    put(std::uint32_t{2 * kRate});
    put(std::uint16_t{2});
    put(std::uint16_t{16});
    bytes += "data";
    put(kBytes);
    if (withSound) bytes.append(kBytes, '\1');
    return bytes;
}

// Answers one request on loopback with a header promising `missing` bytes more than it sends, then hangs up.
class HangingUpServer {
public:
    explicit HangingUpServer(std::string body, std::size_t missing = 100'000) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no listener";
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, body = std::move(body), missing] {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char chunk[512];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(client, chunk, sizeof chunk);
                if (got <= 0) break;
                request.append(chunk, got);
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nContent-Length: " +
                                       std::to_string(body.size() + missing) + "\r\n\r\n" + body;
            [[maybe_unused]] const ssize_t sent = write(client, answer.data(), answer.size());
            ::close(client);
        });
    }
    ~HangingUpServer() {
        shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.wav"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// What the player tells of a sound clip within a few seconds, polled as the app does every frame.
std::vector<Playback::Event> eventsOf(Playback& playback, double seconds = 3) {
    std::vector<Playback::Event> events;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until && (events.empty() || events.back() == Ready)) {
        if (const auto event = playback.poll()) events.push_back(*event);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Nothing may follow the end or a failure.
    for (int frame = 0; frame < 20; ++frame) {
        if (const auto event = playback.poll()) events.push_back(*event);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return events;
}

// With SDL's dummy sound device, so that sound is decoded.
class PlaybackFailureTest : public ::testing::Test {
protected:
    PlaybackFailureTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~PlaybackFailureTest() override { setenv("SDL_AUDIODRIVER", "none", 1); }

    TemporaryDirectory temporary;
};

TEST_F(PlaybackFailureTest, ASoundThatCannotBePlayedFailsRatherThanPlayingSilence) {
    const std::string unknownCodec = temporary.path("unknown.wav");
    ASSERT_TRUE(files::writeAtomically(unknownCodec, waveFile(0x7777, true)));
    const std::string plain = temporary.path("plain.wav");
    ASSERT_TRUE(files::writeAtomically(plain, waveFile(1, true)));

    const auto playback = Playback::create(Playback::Kind::Sound);
    ASSERT_TRUE(playback);
    playback->setSpeed(4);
    playback->load(plain);
    EXPECT_EQ(eventsOf(*playback), (std::vector{Ready, Finished}));
    playback->load(unknownCodec);
    EXPECT_EQ(eventsOf(*playback), std::vector{Failed});
    EXPECT_NE(playback->status().errorCode, 0);

    // A network that hangs up before any sound came.
    const HangingUpServer server(waveFile(1, false));
    playback->load(server.url());
    EXPECT_EQ(eventsOf(*playback), std::vector{Failed});
}

// In flight mode the player is given the dead proxy itself: no variable of the environment tells it of one.
TEST_F(PlaybackFailureTest, WithoutANetworkASourceOnTheNetworkIsNotReached) {
    const HangingUpServer server(waveFile(1, true), 0);
    {
        const NetworkCut cut;
        const auto playback = Playback::create(Playback::Kind::Sound);
        ASSERT_TRUE(playback);
        playback->load(server.url());
        EXPECT_EQ(eventsOf(*playback), std::vector{Failed});
    }
    const auto playback = Playback::create(Playback::Kind::Sound);
    playback->load(server.url());
    EXPECT_EQ(eventsOf(*playback), (std::vector{Ready, Finished})) << "the one request that the server takes";
}

TEST_F(PlaybackFailureTest, AFailureIsToldEvenWhenASeekWasAskedFor) {
    const auto playback = Playback::create(Playback::Kind::Video);
    ASSERT_TRUE(playback);
    for (int round = 0; round < 5; ++round) {
        playback->load(temporary.path("absent.mp4"));
        playback->seek(1);
        EXPECT_EQ(eventsOf(*playback, 1), std::vector{Failed}) << round;
    }
}

// A lesson of one still picture over a long narration: the picture's decoder holds it until more comes, and more
// comes only after more than the player reads ahead of the sound.
TEST_F(PlaybackFailureTest, AVideoOfOnePictureOverLongSoundBecomesReady) {
    const std::string still = temporary.path("still.mov");
    const std::string command =
        "ffmpeg -nostdin -v error -f lavfi -i color=red:s=320x240:r=25:d=0.04 -f lavfi -i "
        "sine=d=60:r=48000 -ac 2 -c:v libx264 -c:a pcm_s16le '" +
        still + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto playback = Playback::create(Playback::Kind::Video);
    ASSERT_TRUE(playback);
    playback->load(still);
    EXPECT_EQ(eventsOf(*playback, 2), std::vector{Ready});
    EXPECT_TRUE(playback->picture());
}

}  // namespace
}  // namespace qm::test
