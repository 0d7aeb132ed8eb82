// A chapter's offline pack: its videos, an archive of its pictures, and with the reply its stages and exams.

#include <algorithm>
#include <set>

#include "base/Text.h"
#include "data/files/FileServerInternal.h"
#include "demo/service/Subjects.h"
#include "demo/service/Zip.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

// Describes and builds what a pupil needs to play a chapter offline. describePack lists the stage
// videos and one archive with their sizes, and both actions start from it: one sends the pack with
// its stages and exercises, the other only a text about its size. The archive is made by
// makeArchive when a file under "packs/" is asked for, from the same name that describePack put
// into the list.
constexpr std::string_view kPackFolder = "packs/";

std::string archiveName(int chapterId) {
    return format("packs/%d.zip", chapterId);
}

// Walks arrays and objects to any depth and keeps the strings that point at the service's own
// files. The set drops repeats, so a picture used by several questions is packed once.
void collectUrls(const Json& value, std::set<std::string>& urls) {
    if (value.view().starts_with("{base}/files/")) urls.insert(value.asString());
    for (const Json& element : value.elements()) collectUrls(element, urls);
    for (const auto& member : value.members()) collectUrls(member.value, urls);
}

// The pictures have the names that the app's download cache looks for.
std::optional<std::string> makeArchive(Call& call, const std::string& name) {
    // Reads the id from the name and builds the name again to compare: "packs/12.zip" gives 12 and
    // matches, while "packs/012.zip" also gives 12 but is turned down.
    const int chapterId = toInt(name.substr(kPackFolder.size()));
    if (name != archiveName(chapterId)) return std::nullopt;

    const Json stages = stagesOf(call, chapterId);
    std::string contents = chapterOf(call, chapterId).content["name"].asString() + "\n";
    std::set<std::string> pictures;
    for (const Json& stage : stages.elements()) {
        contents += format("%d. %s\n", stage["chapter_no"].asInt(), stage["name"].asString());
        for (const Json* question : questionsOfStage(call, stage["id"].asInt()))
            collectUrls((*question)["content"], pictures);
    }

    std::vector<ZipEntry> entries{{"contents.txt", contents}};
    for (const std::string& url : pictures) {
        // The entry's name comes from the full URL with the origin filled in, the bytes from the
        // "{base}" form.
        entries.push_back(
            {FileServerInternal::urlToFilename(replaceAll(url, "{base}", call.origin())), call.fileBytes(url)});
    }
    return makeZip(entries);
}

Json describePack(Call& call, int chapterId) {
    const Json stages = stagesOf(call, chapterId);
    Json videos = Json::array();
    // The archive stands in the list beside the videos, so its size counts towards the total.
    // Pictures are not listed singly, since they travel inside it.
    std::set<std::string> urls{"{base}/files/" + archiveName(chapterId)};
    for (const Json& stage : stages.elements()) {
        videos.PushBack({{"id", stage["id"]}, {"video", stage["video"]}});
        collectUrls(Json::array({stage["video"], stage["video_s"]}), urls);
    }

    Json files = Json::array();
    int totalSize = 0;
    for (const std::string& url : urls) {
        const int size = call.fileSize(url);
        files.PushBack({{"url", url}, {"size", size}});
        totalSize += size;
    }
    return {{"total_size", totalSize},
            {"date", call.dateTime().substr(0, 10)},
            {"files", std::move(files)},
            {"stages", std::move(videos)}};
}

void sendPack(Call& call) {
    const int chapterId = call.intParam("category_id");
    const Json pack = describePack(call, chapterId);
    call.addItem("package", pack).with("category_id", chapterId);
    call.include("stages", {{"category_id", std::to_string(chapterId)}});
    // The exercises of every stage go along, because they cannot be fetched once the pupil is
    // offline.
    for (const Json& stage : pack["stages"].elements())
        call.include("exercise", {{"stage_id", std::to_string(stage["id"].asInt())}});
}

void sendPackInfo(Call& call) {
    const int chapterId = call.intParam("category_id");
    const Json pack = describePack(call, chapterId);
    const auto highlighted = [](const std::string& text) { return "<span color=\"#ffd61f\">" + text + "</span>"; };
    // The size is divided as a double to keep its fraction: 5767168 bytes show as 5.50MB. The
    // lower bound of 0.01 keeps a tiny pack from showing as 0.00MB.
    const std::string description = format(
        "<div color=\"#FFF\" fontSize=\"48\" textAlign=\"center\" "
        "lineHeight=\"90\">%s共有%s个关卡，数据包大小为%s。<br/>下载以后，没有网络也能继续闯关。</div>",
        highlighted(chapterOf(call, chapterId).content["name"].asString()),
        highlighted(std::to_string(pack["stages"].size())),
        highlighted(format("%.2fMB", std::max(0.01, pack["total_size"].asDouble() / 1024 / 1024))));
    call.addItem("package_info", {{"description", description}}).with("category_id", chapterId);
}

}  // namespace

void addPacks(Subjects& subjects) {
    subjects.action("package", sendPack);
    subjects.action("package_info", sendPackInfo);
    subjects.files(std::string(kPackFolder), makeArchive);
}

}  // namespace qm::demo
