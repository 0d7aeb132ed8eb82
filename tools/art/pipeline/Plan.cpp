/*
 * Turns a project's lists and loose files into jobs, each with its outputs, a fingerprint of its
 * inputs and a function that makes them. The constructor walks the source folders in turn; single
 * files and sheets end up in `jobs_`, zip files in `packs_`. Lists and copied files are read while
 * planning, but outputs are written only when a job's function is called. Some of those functions
 * use the plan's own stock and project path, so the Plan must outlive its jobs.
 */
#include "tools/art/pipeline/Plan.h"

#include <minizip/zip.h>

#include "tools/art/media/Fonts.h"
#include "tools/art/media/Motion.h"
#include "tools/art/media/Particles.h"
#include "tools/art/media/Sheet.h"
#include "tools/art/media/Sound.h"
#include "tools/art/recipes/Picture.h"

namespace qm::art {
namespace {

// Member name to file.
using Members = std::map<std::string, fs::path>;

fs::path outputPath(const fs::path& root, const std::string& name) {
    const fs::path relative = fs::path(name).lexically_normal();
    // Testing the normalized path catches detours as well: "a/../b.png" becomes "b.png" and
    // passes, while "a/../../b.png" becomes "../b.png" and throws.
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw std::runtime_error(name + " leaves its folder");
    }
    return root / relative;
}

// The name of `file` within `source`, which is its folder or the file itself; empty when it lies elsewhere.
std::string nameWithin(const fs::path& source, const fs::path& file) {
    const fs::path relative = file.lexically_relative(source);
    // "." means that `source` is the file itself, which then goes by its own name.
    if (relative == ".") return file.filename();
    return relative.empty() || *relative.begin() == ".." ? "" : relative.string();
}

void writeZip(const Members& members, const fs::path& file) {
    zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    bool written = zip != nullptr;
    for (const auto& [name, source] : members) {
        const std::string content = readFile(source);
        zip_fileinfo info{};
        // A fixed time keeps the zip's bytes independent of when it was packed. The members come
        // in the map's order, sorted by name.
        info.tmz_date = {0, 0, 0, 1, 0, 2020};
        // After the first failure, a failed zipOpen included, `written` short-circuits the calls
        // that follow.
        written =
            written &&
            zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) == ZIP_OK &&
            zipWriteInFileInZip(zip, content.data(), content.size()) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the condition so that it runs even when a member could not be
    // written.
    if (zipClose(zip, nullptr) != ZIP_OK || !written) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

Stock loadStock(const fs::path& project) {
    Stock stock;
    stock.addFolder(project / "resources/art");
    stock.addFolder(project / "demo/content");
    return stock;
}

Plan::Plan(const fs::path& project, const fs::path& resources, const fs::path& demoFiles)
    : project_(project), stock_(loadStock(project)) {
    const fs::path source = project / "resources";
    addSheets(source / "art", resources / "texture");
    addLists(source / "art/images", ".art", resources / "images");
    addLists(source / "sounds", ".sounds", resources / "music");
    addLists(source / "particles", ".particles", resources / "ani");
    addCopies(source / "particles", resources / "ani", ".plist");
    addCopies(source / "styles", resources / "style_default");
    addCopies(source / "settings.json", resources);
    // The copies come before the demo's lists, because a pack in those lists looks for its members
    // among the jobs added so far.
    addCopies(project / "demo/content/files", demoFiles);
    addLists(project / "demo/content", ".media", demoFiles);
    // This needs the complete plan, so it comes last.
    requireDistinctOutputs();
}

void Plan::addSheets(const fs::path& art, const fs::path& textures) {
    std::map<std::string, std::vector<fs::path>> sheets;
    for (const fs::path& list : filesUnder(art, ".art")) {
        // The first part of the path below `art` decides the sheet. "shop/a.art", "shop/b.art" and
        // "shop.art" all land in the sheet "shop". The "images" folder is left to addLists, which
        // makes separate files from it.
        const fs::path sheet = *list.lexically_relative(art).begin();
        if (sheet != "images") sheets[sheet.stem()].push_back(list);
    }
    // The lists arrive sorted, so the first one stands for the whole sheet as the job's place.
    for (const auto& [name, lists] : sheets) addSheet({lists[0], 1}, lists, textures / (name + ".plist"));
}

void Plan::addSheet(const Place& place, const std::vector<fs::path>& lists, const fs::path& plist) {
    std::vector<Entry> entries;
    for (const fs::path& list : lists) {
        for (Entry& entry : readList(list)) entries.push_back(std::move(entry));
    }
    auto frames = expandFonts(entries, project_);
    // The fingerprint is taken before `frames` moves into the job, and after fonts have been
    // expanded into frames.
    const std::string inputs = inputsOf(frames);
    add(place, {plist, fs::path(plist).replace_extension(".png")}, inputs,
        [this, plist, frames = std::move(frames)] { writeSheet(frames, stock_, plist); });
}

void Plan::addLists(const fs::path& folder, const std::string& extension, const fs::path& root) {
    // Packs wait until the folder's other entries are jobs, so a zip may be listed ahead of the
    // files it holds. They are not jobs themselves, so one pack can't find another's zip as a made
    // file.
    std::vector<Entry> packs;
    for (const fs::path& list : filesUnder(folder, extension)) {
        for (const Entry& entry : readList(list)) {
            if (entry.layers[0].recipe() == "zip") {
                packs.push_back(entry);
            } else {
                entry.place.blame([&] { addFile(entry, root); });
            }
        }
    }
    for (const Entry& pack : packs) pack.place.blame([&] { addPack(pack, root); });
}

// The recipes that name a way to make a file are tested first, and only then does the file's
// extension decide. A "copy" entry called "a.png" is therefore copied, not painted.
void Plan::addFile(const Entry& entry, const fs::path& root) {
    const fs::path file = outputPath(root, entry.name), beside = entry.place.file.parent_path();
    const std::string type = file.extension();
    Args args = entry.layers[0];
    // The content is known while planning, so it serves as its own fingerprint and travels inside
    // the job.
    const auto addContent = [&](const std::string& content) {
        add(entry.place, {file}, content, [=] { writeFile(file, content); });
    };
    // The fingerprint covers the entry's description and its stock sources, not the painting code.
    // A change in that code shows only through the `toolVersion` given to build().
    const auto addMade = [&](std::function<void()> make) {
        add(entry.place, {file}, inputsOf({entry}), std::move(make));
    };

    if (args.recipe() == "sheet") {
        // The list is looked up beside the one that names it. The job makes both a .plist and a
        // .png, whichever extension the entry carries.
        addSheet(entry.place, {beside / args.requiredWord("a list")}, fs::path(file).replace_extension(".plist"));
    } else if (args.recipe() == "copy") {
        addContent(readFile(beside / args.requiredWord("a file")));
    } else if (args.recipe() == "write") {
        addContent(args.requiredCaption());
    } else if (args.recipe() == "particles") {
        addContent(particleFile(args));
    } else if (type == ".png" || type == ".jpg" || type == ".jpeg") {
        addMade([=, this] { Picture(expandFonts({entry}, project_)[0]).render(stock_, kContentScale).save(file); });
    } else if (type == ".gif") {
        addMade([=, this] { writeAnimation(entry, stock_, file); });
    } else if (type == ".mp3" || type == ".wav" || type == ".ogg") {
        addMade([=] { Sound::compose(entry.layers).save(file); });
    } else if (type == ".mp4") {
        // The slides are fingerprinted too, so that a change in one of them outdates the video.
        add(entry.place, {file}, inputsOf({entry}) + inputsOf(slidesOf(entry)),
            [=, this] { writeVideo(entry, stock_, file); });
    } else {
        throw std::runtime_error("nothing here makes a file like " + entry.name);
    }
}

// Collects members from two places for each token: outputs of jobs below `root`, and files kept
// beside the list. The kept files come second, so they replace made ones of the same member name.
void Plan::addPack(const Entry& entry, const fs::path& root) {
    Members members;
    std::string inputs;
    for (const Token& token : entry.layers[0].tokens()) {
        const auto addMember = [&](const std::string& name, const fs::path& file, const std::string& state) {
            // An empty key or one ending in "/" is a prefix: key "img/" and file "a.png" give
            // "img/a.png". Another key is the whole member name, which suits a value that matches
            // one file.
            const bool renamed = !token.key.empty() && !token.key.ends_with('/');
            members[renamed ? token.key : token.key + name] = file;
            inputs += token.key + name + state;
        };
        const size_t before = inputs.size();
        for (const Job& job : jobs_) {
            for (const fs::path& output : job.outputs) {
                const std::string name = nameWithin((root / token.value).lexically_normal(), output);
                // A made file may not exist yet, so its job's fingerprint stands in for its
                // content.
                if (!name.empty()) addMember(name, output, std::to_string(job.fingerprint));
            }
        }
        const fs::path checkedIn = entry.place.file.parent_path() / token.value;
        for (const fs::path& file : filesUnder(checkedIn)) addMember(nameWithin(checkedIn, file), file, readFile(file));
        // Each member adds at least its name to `inputs`, so an unchanged size means that the
        // token matched nothing.
        if (inputs.size() == before) throw std::runtime_error("nothing is made or kept at " + token.value);
    }
    const fs::path file = outputPath(root, entry.name);
    // The zip is read together from disk when the job runs, so packs must run after the jobs they
    // draw on.
    packs_.push_back({entry.place, {file}, std::hash<std::string>()(inputs), [=] { writeZip(members, file); }});
}

void Plan::addCopies(const fs::path& from, const fs::path& to, const std::string& extension) {
    for (const fs::path& file : filesUnder(from, extension)) {
        // When `from` is a single file, nameWithin gives its file name, so "settings.json" lands
        // directly in `to`.
        const fs::path copy = to / nameWithin(from, file);
        const std::string content = readFile(file);
        add({file, 1}, {copy}, content, [=] { writeFile(copy, content); });
    }
}

void Plan::add(const Place& place, std::vector<fs::path> outputs, const std::string& inputs,
               std::function<void()> make) {
    jobs_.push_back({place, std::move(outputs), std::hash<std::string>()(inputs), std::move(make)});
}

std::string Plan::inputsOf(const std::vector<Entry>& entries) const {
    std::string inputs;
    for (const Entry& entry : entries) {
        // The order of the entries counts, since the text is hashed as a whole: swapping two
        // frames outdates a sheet.
        inputs += entry.name + ' ' + entry.size + describe(entry.layers) + stock_.sourcesFor(entry.layers);
    }
    return inputs;
}

void Plan::requireDistinctOutputs() const {
    std::vector<Entry> outputs;
    // Jobs and packs are checked together, with each output's path posing as an entry's name, so
    // that the duplicate check for lists serves here too.
    for (const auto* stage : {&jobs_, &packs_}) {
        for (const Job& job : *stage) {
            for (const fs::path& output : job.outputs) outputs.push_back({job.place, output, {}, {}});
        }
    }
    requireDistinctNames(outputs);
}

}  // namespace qm::art
