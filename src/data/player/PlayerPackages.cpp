// The offline packs of chapters. The entry "package" holds a record for each, under the chapter's id.

#include <algorithm>

#include "base/JsonTools.h"
#include "data/cache/CacheBase.h"
#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "data/player/Player.h"
#include "framework/VEventDispatcher.h"

namespace qm {

namespace {

// Requests, downloads, pauses and removes chapter packs, and finds their files on the device.
// downloadCategory asks the server, the reply leads to doDownloadCategory, and the end of the
// group download sets the pack to finished or failed. These steps change status through
// resetDonwloadStatus, which saves the record and tells listeners. The status is also what a late
// reply is checked against.
constexpr const char* kPackagesKey = "package";

std::string groupOf(int category) {
    return format("category-%d", category);
}

Json blankRecord(int category) {
    return {{"id", category}, {"status", int{PACKAGE_NONE}}, {"downloaded_size", 0}, {"download_finished", false}};
}

PackageStatus statusOf(const Json& record) {
    return static_cast<PackageStatus>(record["status"].asInt(PACKAGE_NONE));
}

bool isUnderWay(PackageStatus status) {
    return status == PACKAGE_REQUESTING || status == PACKAGE_DOWNLOADING;
}

// Callers do this only while the status is PACKAGE_DOWNLOADING, so the size of a paused pack stays
// as last read.
void refreshSize(Json& record, int category) {
    record.SetMember("downloaded_size",
                     FileServer::getInstance()->getGroupDownloadProgress(groupOf(category)).downloadedBytes);
}

bool isMissing(const Json& file, int category) {
    // An archive is deleted once it has been unpacked.
    if (FileServer::isZipArchive(file)) return false;
    const auto* files = FileServer::getInstance();
    const std::string url = file["url"].asString();
    const std::string name = file["filename"].asString();
    // A file counts as missing only if all three lookups fail: by url within the group, by url
    // alone and by name.
    return files->getFile(url, groupOf(category), name).empty() && files->getFile(url).empty() &&
           files->getFileByName(name).empty();
}

void reportError(const std::string& message) {
    VEventDispatcher::getInstance()->dispatchEvent("message_error", message);
}

}  // namespace

Json& Player::packages() {
    Json& records = editData(kPackagesKey);
    if (!records.isObject()) cacheGroup_.setAndSave(kPackagesKey, Json::object());
    // Runs once per Player, as exchange returns the old flag and sets it. A pack left requesting
    // or downloading becomes paused, which downloadCategory accepts, whereas it would turn away
    // one still under way.
    if (!std::exchange(packagesRestored_, true)) {
        // No download lives through a restart.
        for (auto& [id, record] : records.members()) {
            if (isUnderWay(statusOf(record))) record.SetMember("status", int{PACKAGE_PAUSED});
        }
    }
    return records;
}

// Adds a blank record in memory if there is none; the caller has to save it.
Json& Player::packageRecord(int category) {
    Json& record = packages().at(std::to_string(category));
    if (!record.isObject()) record = blankRecord(category);
    return record;
}

PackageStatus Player::packageStatus(int category) {
    return statusOf(packages()[std::to_string(category)]);
}

const Json& Player::getPackageInfo(int category) {
    return getData(cache_key::packageInfo(category));
}

Json Player::getDownloadInfo(int category) {
    // Uses find and not packageRecord, so that asking about an unknown pack doesn't add a record.
    Json* record = packages().find(std::to_string(category));
    if (!record) return blankRecord(category);
    if (statusOf(*record) == PACKAGE_DOWNLOADING) refreshSize(*record, category);
    return *record;
}

bool Player::hasDownloadedPackage() {
    // Passes for any status above PACKAGE_NONE, not just for PACKAGE_FINISHED.
    return std::ranges::any_of(packages().members(),
                               [](const auto& member) { return statusOf(member.value) > PACKAGE_NONE; });
}

void Player::resetDonwloadStatus(int category, PackageStatus status) {
    Json& record = packageRecord(category);
    // Looks at the old status, so it has to stay above the line that replaces it. This is how a
    // pack that pauses or ends gets its last byte count.
    if (statusOf(record) == PACKAGE_DOWNLOADING) refreshSize(record, category);
    record.SetMember("status", int{status});
    cacheGroup_.save(kPackagesKey);

    const Json announced = record;  // listeners may change the packs
    VEventDispatcher::getInstance()->dispatchEvent(format("reset_download_status-%d", category), announced);
}

void Player::downloadCategory(int category) {
    const PackageStatus status = packageStatus(category);
    if (isUnderWay(status) || status == PACKAGE_FINISHED) return;
    // Worked out before the next line changes the status. Only a paused pack with a known file
    // list resumes; a failed one asks for a fresh start.
    const bool resumes = status == PACKAGE_PAUSED && packageRecord(category)["orign"]["files"].isArray();
    resetDonwloadStatus(category, PACKAGE_REQUESTING);

    const auto onReply = [this, category](bool ok, const std::string& message, const Json&) {
        if (packageStatus(category) != PACKAGE_REQUESTING) return;  // paused or deleted meanwhile
        if (ok) return doDownloadCategory(category);
        reportError(message);
        // Back to PACKAGE_NONE, or the pack would stay under way and further calls would be turned
        // away.
        resetDonwloadStatus(category, PACKAGE_NONE);
    };
    act({{"type", "package"}, {"category_id", category}, {"action", resumes ? "resume" : "start"}}, onReply, this);
}

void Player::doDownloadCategory(int category) {
    // Set before the download begins, so that an end reported at once isn't overwritten by
    // PACKAGE_DOWNLOADING.
    resetDonwloadStatus(category, PACKAGE_DOWNLOADING);
    const auto onEnd = [this, category](const GroupDownloadContext& group) {
        if (group.state == GroupState::Finished) {
            addEvent(format("package-finished-%d", category), true, true);
            resetDonwloadStatus(category, PACKAGE_FINISHED);
        } else {
            // Copied first, since listeners told by the next line may change the group that this
            // reference points to.
            const std::string message = group.message;
            resetDonwloadStatus(category, PACKAGE_FAILED);
            reportError(message);
        }
    };
    const Json files = packageRecord(category)["orign"]["files"];
    FileServer::getInstance()->groupDownload(files, groupOf(category), this, onEnd);
}

void Player::pauseDownload(int category) {
    // Done while the group still exists, because the change of status reads its progress.
    resetDonwloadStatus(category, PACKAGE_PAUSED);
    FileServer::getInstance()->removeGroupDownload(groupOf(category));
}

void Player::removeDownload(int category) {
    packages().RemoveMember(std::to_string(category));
    auto* files = FileServer::getInstance();
    files->removeGroupDownload(groupOf(category));
    files->removeFileByGroup(groupOf(category));
    // Creates the record anew as a blank one. The old file list is gone with the old record, so a
    // later download can't resume.
    resetDonwloadStatus(category, PACKAGE_NONE);
}

PackageStatus Player::checkDownloadFinished(int category) {
    if (packageStatus(category) == PACKAGE_FINISHED) {
        const auto files = packageRecord(category)["orign"]["files"].elements();
        // One missing file is enough to turn the pack to failed, and downloadCategory then accepts
        // it again, which it doesn't for a finished one.
        if (std::ranges::any_of(files, [category](const Json& file) { return isMissing(file, category); })) {
            resetDonwloadStatus(category, PACKAGE_FAILED);
        }
    }
    return packageStatus(category);
}

std::string Player::getLocalStageVideo(int stageId) {
    const Json& stage = getStage(stageId);
    const Json& pack = packages()[std::to_string(stage["category_id"].asInt())]["orign"];
    // The pack's own copy of the stage is tried before the current stage, as their video urls may
    // differ. The first url with a local file wins; without one the result is an empty string.
    for (const Json* source : {&elementById(pack["stages"], stageId), &stage}) {
        const std::string url = (*source)["video"].asString();
        if (url.empty()) continue;
        if (std::string path = FileServer::getInstance()->getFile(url); !path.empty()) return path;
    }
    return {};
}

void Player::clearFileCache() {
    auto* files = FileServer::getInstance();
    files->removeCallback(this);
    files->removeAllData();
    // The next call of packages() turns this null into an empty object.
    cacheGroup_.setAndSave(kPackagesKey, nullptr);
}

}  // namespace qm
