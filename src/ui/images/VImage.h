#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace qm {

// A picture from a URL, still or animated, fetched through the download cache when the node enters the scene. It is
// placed by its centre. Given a size it stretches the picture to that; otherwise it takes the picture's size. A still
// picture is decoded at the size it is shown at (PictureLoader).
class VImage : public Node {
public:
    // Flag: download at once, but draw only when the node comes near the screen.
    static constexpr int kDeferOffScreen = 1;

    static RefPtr<VImage> create(const std::string& url, int flags = 0);

    VImage(std::string url, int flags);
    ~VImage() override;

    const std::string& getUrl() const { return url_; }
    // A frame or file shown until the picture arrives, and for good if it never does.
    void setDefaultImage(const std::string& name) { defaultImage_ = name; }
    // An indicator shown during the download. (0, 0) stands for the centre.
    void setLoading(RefPtr<Node> node, Vec2 position = {});

    void onEnter() override;

    // Runs once the downloaded picture shows. A cached one is decoded off the main thread, so it shows a few frames
    // after onEnter, without the default picture first, unless it was decoded at that size already.
    std::function<void()> loadedCallback;

private:
    bool inDisplayRect() const;
    void renderImage();
    void showPlaceholder();
    void loadImage();
    // Empty when the download failed, which leaves the file missing.
    void showDownloaded(const std::string& path);
    void showPicture(RefPtr<Node> picture);
    void addFitted(RefPtr<Node> picture, int z);
    void dropLoading();

    std::string url_;
    int flags_;
    std::string defaultImage_;
    RefPtr<Node> placeholder_;
    RefPtr<Node> loading_;
    Vec2 loadingPosition_;
};

}  // namespace qm
