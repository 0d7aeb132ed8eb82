#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace qm {

// Turns draw lists into OpenGL ES 2 calls. It lives, and is used, while its context is current. Its
// GL objects go with the context.
class GlPainter {
public:
    GlPainter();
    GlPainter(const GlPainter&) = delete;
    GlPainter& operator=(const GlPainter&) = delete;

    // Paints the window's back buffer. Answers false, having done nothing, when the list would look
    // just like the last one.
    bool paintIfChanged(const DrawList& list);
    // The next list is painted whatever it holds.
    void invalidate() { shown_ = {}; }
    // Paints off screen; empty on failure.
    Image paintToImage(const DrawList& list);

private:
    struct Program {
        unsigned name = 0;
        int pixelToClip = -1;
        int alphaThreshold = -1;
    };

    static Program link(const char* fragmentBody);
    bool looksLikeShown(const DrawList& list) const;
    void paint(const DrawList& list);
    void paintBatch(const DrawList::Batch& batch);
    void bind(Texture& texture);
    void deleteRetiredTextures();

    Program plain_;
    Program textured_;
    Program cutOut_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::shared_ptr<std::vector<unsigned>> retiredNames_ = std::make_shared<std::vector<unsigned>>();
    DrawList shown_;
};

}  // namespace qm
