#pragma once

#include <map>

#include "engine/core/Singleton.h"
#include "hosts/desktop/media/ClipPlayer.h"
#include "hosts/desktop/media/VideoPlayer.h"

namespace qm {

class TableHost;

// The desktop's video and audio-clip players. It comes to life when the library first calls for one, and
// goes with the app. A video's picture is drawn by its view, through HostSurfaces.
class DesktopMedia : public Singleton<DesktopMedia> {
public:
    // The library never destroys a preloading player, so the oldest make way.
    static constexpr std::size_t kMostPreloads = 2;

    // Adds the video and clip methods to the host.
    static void plugInto(TableHost& host);

    DesktopMedia();
    ~DesktopMedia();

private:
    struct View {
        VideoPlayer player;
        bool preloading = false;
        bool visible = true;
    };

    int callAction(int viewId, VideoAction action, int argument, const std::string& text);
    int createView(const std::string& url);
    int createPreload(const std::string& url);
    static int act(View& view, VideoAction action, int argument);
    void destroyView(int viewId);
    void update();
    void setInBackground(bool inBackground);

    std::map<int, View> views_;
    int lastViewId_ = 0;
    ClipPlayer clips_;
    bool clipInterrupted_ = false;
};

}  // namespace qm
