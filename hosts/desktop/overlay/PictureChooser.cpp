#include "hosts/desktop/overlay/PictureChooser.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/io/Files.h"
#include "hosts/desktop/overlay/HostPrompt.h"
#include "hosts/desktop/overlay/HostToast.h"
#include "platform/host/HostCallbacks.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kItemsPerPage = 10;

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

using LastFolder = std::shared_ptr<fs::path>;

void showFolder(const LastFolder& last, const fs::path& folder, std::size_t first = 0);

HostPrompt::Choice itemFor(const LastFolder& last, const Entry& entry) {
    const std::string name = entry.path.filename();
    if (entry.isFolder) {
        return {"📁 " + name, [=] { showFolder(last, entry.path); }};
    }
    return {name, [entry] { host::onPictureChosen(0, entry.path); }};
}

void showFolder(const LastFolder& last, const fs::path& folder, std::size_t first) {
    *last = folder;
    const std::vector<Entry> entries = listFolder(folder);
    const std::size_t end = std::min(first + kItemsPerPage, entries.size());

    HostPrompt::Content content{.title = "选择图片", .text = folder, .choices = {}};
    if (entries.empty()) content.text += "\n这里没有图片";
    for (std::size_t i = first; i < end; ++i) {
        content.items.push_back(itemFor(last, entries[i]));
    }
    if (end < entries.size()) {
        content.choices.push_back({"下一页", [=] { showFolder(last, folder, end); }});
    }
    if (first > 0) {
        content.choices.push_back({"上一页", [=] { showFolder(last, folder, first - kItemsPerPage); }});
    }
    if (folder.has_relative_path()) {
        content.choices.push_back({"上一级", [=] { showFolder(last, folder.parent_path()); }});
    }
    content.choices.push_back({"取消", nullptr});
    HostPrompt::show(content);
}

}  // namespace

void PictureChooser::choose(PictureSource source) {
    if (source == PictureSource::Camera) {
        showHostToast("桌面版没有相机，请选择一张图片");
    }
    showFolder(lastFolder_, files::isDirectory(*lastFolder_) ? *lastFolder_ : startFolder());
}

}  // namespace qm
