#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/OpacityMap.h"

namespace qm {

// Turns draw lists into OpenGL ES 2 calls. It paints on a canvas of its own, and there only what has changed.
// It is used while its context is current, and its GL objects go with the context.
class GlPainter {
public:
    GlPainter();
    ~GlPainter();

    // Brings the canvas up to date. False when there can be no canvas of that size.
    bool paint(const DrawList& list);
    // Brings the window's back buffer up to date: from the canvas, or directly when most of the frame has changed.
    // False when there is nothing new to show.
    bool show(const DrawList& list);
    // The window has lost its picture.
    void invalidate() { shown_ = false; }
    // What the last successful `paint` left on the canvas.
    Image read() const;
    // Sends whole the textures of the list whose upload is spread, as a picture of the stage as it stands needs them.
    void finishUploads(const DrawList& list) { sendStrips(list, SIZE_MAX); }

private:
    class Canvas;
    struct Program {
        unsigned name = 0;
        int pixelToClip = -1;
        int alphaThreshold = -1;
    };

    static Program link(const char* fragmentBody);
    bool prepareFor(const DrawList& list);
    void paintCanvas(const DrawList& list, std::vector<PixelBox> areas);
    void copyCanvasToWindow();
    void paintAreas(const DrawList& list, const std::vector<PixelBox>& areas);
    void paintArea(const DrawList& list, const std::vector<PixelBox>& reaches, const PixelBox& area);
    void paintBatch(const DrawList& list, const DrawList::Batch& batch, const PixelBox& scissor);
    void upload(Texture& texture);
    // Sends the next strips of the textures whose upload is spread, `budget` bytes of them at most between them all
    // (and a strip at least), and lets each that is there whole be drawn.
    void sendStrips(const DrawList& list, std::size_t budget);
    static DrawList inStrips(DrawList list);
    void uploadPatches(Texture& texture);
    void deleteRetiredTextures();

    Program plain_;
    Program textured_;
    Program inked_;
    Program cutOut_;
    Program copy_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::shared_ptr<std::vector<unsigned>> retiredNames_ = std::make_shared<std::vector<unsigned>>();
    std::unordered_map<unsigned, OpacityMap> opacityMaps_;  // of the still textures, by GL name
    std::unique_ptr<Canvas> canvas_;
    DrawList painted_;
    bool canvasIsBehind_ = false;  // `painted_` went straight to the window
    bool shown_ = false;
    bool heapToReturn_ = false;  // textures have gone since the heap last gave its free pages back
    bool windowHasStencil_ = false;
};

}  // namespace qm
