#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {

// The download cache against a service: what its callbacks said, and what a group left in its folder.
class DownloadCacheTest : public ServiceTest {
protected:
    static FileServer* server() { return FileServer::getInstance(); }

    // Each report of the group's download is heard as its state and message.
    void startGroup(const Json& list, const std::string& group = "pack") {
        server()->groupDownload(list, group, this, [this](const GroupDownloadContext& context) {
            heard.push_back(format("%d%s", static_cast<int>(context.state), context.message));
        });
    }

    // What the callbacks have said by the time all is done.
    std::string outcome() {
        settle();
        return join(std::exchange(heard, {}), " ");
    }

    static std::optional<std::string> inPack(const std::string& name) {
        return files::read(server()->getGroupPath("pack") + name);
    }

    std::vector<std::string> heard;
};

}  // namespace qm::test
