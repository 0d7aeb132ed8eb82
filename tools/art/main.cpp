// The art generator's command line. resources/art/README.md is its manual.
#include <iostream>

#include "tools/art/media/Fonts.h"
#include "tools/art/media/Sheet.h"
#include "tools/art/pipeline/Builder.h"

namespace qm::art {
namespace {

constexpr const char* kUsage =
    "usage: quillmoor_art build PROJECT RESOURCES DEMO_FILES\n"
    "       quillmoor_art contact OUT.png LIST_OR_FOLDER...   (from the project's root)\n";
constexpr int kSampleCharacters = 6;

// Prints every error that the build reports, not just the first, and returns 1 if there was one.
int buildAssets(const fs::path& project, const fs::path& resources, const fs::path& demoFiles) {
    const Plan plan(project, resources, demoFiles);
    fs::create_directories(demoFiles);
    // On Linux this path is the running program itself, so a generator built from changed code
    // gets another version number.
    const size_t toolVersion = std::hash<std::string>()(readFile("/proc/self/exe"));
    const BuildReport report = build(plan, resources.parent_path() / "assets.ledger", toolVersion);
    for (const std::string& error : report.errors) std::cerr << error << '\n';
    return report.errors.empty() ? 0 : 1;
}

// The pictures among a list's entries, with a few characters standing for each font.
void addPictures(std::vector<Entry>& pictures, const fs::path& list) {
    for (const Entry& entry : readList(list)) {
        // Entries without a size are left off the sheet.
        if (entry.size.empty()) continue;
        const auto frames = expandFonts({entry}, fs::current_path());
        // Takes samples from the middle of equal steps: 60 frames give a stride of 10 and the
        // indexes 5, 15 and so on to 55. Below 12 frames the stride is 1 and all are shown; the
        // minimum also keeps the loop moving.
        const size_t stride = std::max<size_t>(1, frames.size() / kSampleCharacters);
        for (size_t i = stride / 2; i < frames.size(); i += stride) pictures.push_back(frames[i]);
    }
}

int showLists(const fs::path& png, const std::vector<std::string>& sources) {
    std::vector<Entry> pictures;
    for (const std::string& source : sources) {
        if (!fs::exists(source)) throw std::runtime_error("there is no " + source);
        for (const fs::path& list : filesUnder(source, ".art")) addPictures(pictures, list);
    }
    writeContactSheet(pictures, loadStock(fs::current_path()), png);
    return 0;
}

// Returns 2 for a wrong command line, which sets it apart from the 1 of a failed run.
int run(const std::vector<std::string>& words) {
    // The weak form accepts a folder that does not exist yet, as DEMO_FILES may not before
    // buildAssets() creates it.
    const auto folder = [&](size_t index) { return fs::weakly_canonical(fs::absolute(words[index])); };
    if (words.size() == 4 && words[0] == "build") return buildAssets(folder(1), folder(2), folder(3));
    if (words.size() >= 3 && words[0] == "contact") return showLists(words[1], {words.begin() + 2, words.end()});
    std::cerr << kUsage;
    return 2;
}

}  // namespace
}  // namespace qm::art

int main(int argc, char** argv) {
    try {
        // Leaves out the program's own name, so words[0] is the command.
        return qm::art::run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
