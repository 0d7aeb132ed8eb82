#include "hosts/desktop/overlay/PictureChooser.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/scene/Scheduler.h"
#include "hosts/desktop/overlay/HostPrompt.h"
#include "hosts/desktop/overlay/HostToast.h"
#include "platform/host/HostCallbacks.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kItemsPerPage = 10;
// The pixels of a side of the square handed over: more than any screen shows an avatar at.
constexpr int kSquareSide = 512;

struct Entry {
    bool isFolder;
    fs::path path;

    auto operator<=>(const Entry&) const = default;
};

fs::path startFolder() {
    const char* variable = std::getenv("HOME");
    const fs::path home = variable ? variable : "/";
    for (const char* name : {"Pictures", "图片"}) {
        if (files::isDirectory(home / name)) return home / name;
    }
    return home;
}

bool isPicture(const fs::path& path) {
    const auto endsIn = [&](const char* ending) { return strcasecmp(path.extension().c_str(), ending) == 0; };
    return endsIn(".jpg") || endsIn(".jpeg") || endsIn(".png");
}

// The pictures, then the folders, each by name.
std::vector<Entry> listFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator next(folder, error), end; next != end; next.increment(error)) {
        const bool isFolder = files::isDirectory(next->path());
        if (!next->path().filename().string().starts_with('.') && (isFolder || isPicture(next->path()))) {
            entries.push_back({isFolder, next->path()});
        }
    }
    std::ranges::sort(entries);
    return entries;
}

using State = std::shared_ptr<PictureChooser::State>;

// The middle square of the picture, as a phone's chooser hands over what the user framed for an avatar, so that it
// fills the round frame where the app shows it. Its path, or the picture's own when that cannot be decoded, which the
// app then tells apart itself.
std::string squareOf(const fs::path& picture, const fs::path& copy) {
    Image image;
    if (!image.initWithFile(picture, {.width = kSquareSide, .height = kSquareSide})) return picture;
    const int side = std::min(image.getWidth(), image.getHeight());
    const int left = (image.getWidth() - side) / 2;
    const int top = (image.getHeight() - side) / 2;
    Image square(side, side);
    for (int y = 0; y < side; ++y) std::copy_n(image.row(top + y) + 4 * left, 4 * side, square.row(y));
    files::makeDirectories(copy.parent_path());
    return square.saveToFile(copy) ? copy.string() : picture.string();
}

std::atomic<int> squaresUnderWay{0};

// Off the main thread, since a camera's photo takes a while to decode.
void handOver(const State& state, const fs::path& picture) {
    const fs::path copy = state->squares / format("picked-%d.jpg", ++state->handedOver);
    ++squaresUnderWay;
    std::thread([picture, copy] {
        const std::string chosen = squareOf(picture, copy);
        Scheduler::post([chosen] {
            host::onPictureChosen(0, chosen);
            --squaresUnderWay;
        });
    }).detach();
}

void showFolder(const State& state, const fs::path& folder, std::size_t first = 0);

HostPrompt::Choice itemFor(const State& state, const Entry& entry) {
    const std::string name = entry.path.filename();
    if (entry.isFolder) {
        return {"📁 " + name, [=] { showFolder(state, entry.path); }};
    }
    return {name, [=] { handOver(state, entry.path); }};
}

void showFolder(const State& state, const fs::path& folder, std::size_t first) {
    state->lastFolder = folder;
    const std::vector<Entry> entries = listFolder(folder);
    const std::size_t end = std::min(first + kItemsPerPage, entries.size());

    HostPrompt::Content content{.title = "选择图片", .text = folder, .choices = {}};
    if (entries.empty()) content.text += "\n这里没有图片";
    for (std::size_t i = first; i < end; ++i) {
        content.items.push_back(itemFor(state, entries[i]));
    }
    if (end < entries.size()) {
        content.choices.push_back({"下一页", [=] { showFolder(state, folder, end); }});
    }
    if (first > 0) {
        content.choices.push_back({"上一页", [=] { showFolder(state, folder, first - kItemsPerPage); }});
    }
    if (folder.has_relative_path()) {
        content.choices.push_back({"上一级", [=] { showFolder(state, folder.parent_path()); }});
    }
    content.choices.push_back({"取消", nullptr});
    HostPrompt::show(content);
}

}  // namespace

PictureChooser::PictureChooser(const std::string& dataDirectory)
    : state_(std::make_shared<State>(State{.squares = fs::path(dataDirectory) / "picked"})) {
    // What was handed over before has been read by now.
    files::remove(state_->squares.string());
}

bool PictureChooser::isHandingOver() {
    return squaresUnderWay > 0;
}

void PictureChooser::choose(PictureSource source) {
    if (source == PictureSource::Camera) {
        showHostToast("桌面版没有相机，请选择一张图片");
    }
    showFolder(state_, files::isDirectory(state_->lastFolder) ? state_->lastFolder : startFolder());
}

}  // namespace qm
