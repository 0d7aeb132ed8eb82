#include "hosts/desktop/DesktopHost.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <filesystem>

#include "base/Text.h"
#include "engine/audio/Audio.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "hosts/desktop/media/DesktopMedia.h"
#include "hosts/desktop/overlay/HostToast.h"
#include "hosts/desktop/overlay/PictureChooser.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

constexpr int kMaxVolume = 100;
constexpr int kMaxBrightness = 255;

std::string networkState(const std::string& network) {
    if (network == "wifi") return PlatformUtils::kWifi;
    return network == "none" ? PlatformUtils::kNoNetwork : "4G";
}

// Drawn at random once for each data directory, so that it says nothing about the machine.
std::string deviceId(const std::string& dataDirectory) {
    const std::string path = dataDirectory + "/device-id";
    std::string id = trimmed(files::read(path).value_or(""));
    if (id.empty()) {
        id = "desktop-" + System::noncestr(16);
        files::writeAtomically(path, id);
    }
    return id;
}

std::int64_t freeBytes(const std::string& directory) {
    std::error_code error;
    const auto space = std::filesystem::space(directory, error);
    return error ? 0 : static_cast<std::int64_t>(space.available);
}

// Left alone, the allocator takes to keeping freed blocks as large as a start-up sheet, in each thread that
// decoded one. A screen's own sheet is smaller and stays in the heap, whose free pages the painter gives back once a
// screen's textures have gone (GlPainter::show). Large pictures' own pixels bypass the allocator (see PixelAllocator);
// the GL driver's copies of them do not.
void returnLargeBlocksWhenFreed() {
    constexpr int kLargeBlock = 12 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
}

}  // namespace

DesktopHost::DesktopHost(const DesktopHostOptions& options)
    : pictures_(options.dataDirectory),
      parties_(*this, options.simulation),
      speech_(*this, options.simulation.has_value()) {
    returnLargeBlocksWhenFreed();
    if (options.network == "none") networkCut_.emplace();
    provideDeviceFacts(options);
    provideControls();
    DesktopMedia::plugInto(*this);
    perform(host::device::kToast, [](const HostArguments& arguments) { showHostToast(arguments[0].asString()); });
    provide(host::pictures::kChooseAvatar, [this](const HostArguments& arguments) {
        pictures_.choose(static_cast<PictureSource>(arguments[0].asInt()));
        return 1;
    });
}

void DesktopHost::provideDeviceFacts(const DesktopHostOptions& options) {
    using namespace host::device;
    utsname kernel{};
    uname(&kernel);
    const std::string userAgent = std::string("Quillmoor/") + QM_VERSION;

    answer(kGetVersion, QM_VERSION);
    answer(kGetChannel, "desktop");
    answer(kGetPackageName, "com.vantorix.Quillmoor");
    answer(kGetDeviceId, deviceId(options.dataDirectory));
    answer(kGetOs, kernel.sysname);
    answer(kGetPlatformVersion, kernel.release);
    answer(kGetPlatformModel, std::string("Desktop ") + kernel.machine);
    answer(kGetUserAgent, userAgent);
    answer(kGetFullUserAgent, userAgent + " (" + kernel.sysname + "; " + kernel.machine + ")");
    answer(kGetNetWorkStates, networkState(options.network));
    provide(kGetResolution, [](const HostArguments&) {
        const Size frame = Stage::getInstance()->frameSize();
        return format("%.0fx%.0f", frame.width, frame.height);
    });

    const auto freeSpace = [directory = options.dataDirectory](const HostArguments&) { return freeBytes(directory); };
    provide(kGetAvailableInternalMemorySize, freeSpace);
    provide(kGetAvailableExternalMemorySize, freeSpace);
    provide(kGetSdcardMemorySize, [](const HostArguments& arguments) { return freeBytes(arguments[0].asString()); });
}

// Both act on the app's own window and sound, never on the desktop's.
void DesktopHost::provideControls() {
    using namespace host::system;
    provide(kGetVolumn, [](const HostArguments&) {
        return static_cast<int>(std::lround(Audio::getInstance()->getVolume() * kMaxVolume));
    });
    perform(kSetVolumn, [](const HostArguments& arguments) {
        Audio::getInstance()->setVolume(static_cast<float>(std::clamp(arguments[0].asInt(), 0, kMaxVolume)) /
                                        kMaxVolume);
        host::onSystemEvent(SystemEventCode::VolumeChanged);
    });
    provide(kGetScreenBrightness, [this](const HostArguments&) { return brightness_; });
    perform(kSetScreenBrightness, [this](const HostArguments& arguments) {
        brightness_ = std::clamp(arguments[0].asInt(), 0, kMaxBrightness);
        Window::getInstance()->setBrightness(static_cast<float>(brightness_) / kMaxBrightness);
    });
}

}  // namespace qm
