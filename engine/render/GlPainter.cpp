/*
 * Paints a DrawList with OpenGL ES 2, repainting just the areas where it differs from the last
 * one. A canvas that keeps its pixels between frames takes those areas and is then copied to the
 * window; when most of the frame has changed, `show` may paint the window directly instead. Both
 * ways run through paintAreas, which uploads textures, trims the list, cuts it into strips and
 * draws it area by area. `painted_` is the list last painted; `canvasIsBehind_` and `shown_` tell
 * whether the canvas and the window match it. The calls need the painter's GL context to be
 * current.
 */
#include "engine/render/GlPainter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ranges>
#include <utility>

#include "engine/core/Budgets.h"
#include "engine/render/Damage.h"
#include "engine/render/Overdraw.h"
#include "engine/render/PixelAllocator.h"

namespace qm {
namespace {

using Operation = DrawList::Operation;

// As many as 16-bit indices can reach.
constexpr std::size_t kQuadsPerCall = 65536 / 4;

// Slots that `link` binds by name in each program, so one set of vertex pointers serves them all.
enum Attribute : GLuint { kPosition, kUv, kTint };

// Maps frame pixels to GL's -1..1. `pixelToClip` is 2 / size, so in a frame 800 wide x = 400
// becomes 400 * 2 / 800 - 1 = 0.
constexpr const char* kVertexShader = R"(
    uniform vec2 pixelToClip;
    attribute vec2 position;
    attribute vec2 cornerUv;
    attribute vec4 cornerTint;
    varying vec2 uv;
    varying vec4 tint;
    void main() {
        gl_Position = vec4(position * pixelToClip - 1.0, 0.0, 1.0);
        uv = cornerUv;
        tint = cornerTint;
    })";

// Medium precision cannot address single pixels of a large sheet.
constexpr const char* kFragmentHead = R"(
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D picture;
    uniform float alphaThreshold;
    varying vec2 uv;
    varying vec4 tint;
)";
constexpr const char* kPlain = "void main() { gl_FragColor = tint; }";
constexpr const char* kTextured = "void main() { gl_FragColor = texture2D(picture, uv) * tint; }";
constexpr const char* kInked = "void main() { gl_FragColor = tint * texture2D(picture, uv).a; }";
constexpr const char* kCopy = "void main() { gl_FragColor = texture2D(picture, uv); }";
// A discarded pixel does not reach the stencil operation, so its bit stays unset. An alpha equal
// to the threshold is cut too, which drops fully transparent pixels at a threshold of 0.
constexpr const char* kCutOut = R"(
    void main() {
        if (texture2D(picture, uv).a * tint.a <= alphaThreshold) discard;
        gl_FragColor = tint;
    })";

// Head and body are joined into one source. Deleting an attached shader just marks it, and GL
// frees it together with the program.
void attachShader(GLuint program, GLenum kind, const char* head, const char* body) {
    const GLuint shader = glCreateShader(kind);
    const char* sources[] = {head, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

void setEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

// Sets the scissor, switches and masks anew each time, so a batch inherits none of them from the
// one before. The stencil reference is 0xFF throughout: masked by `stencilTest` it demands each
// bit of the test, and masked by `stencilBit` it is what gets written. With a test of 4, a stencil
// value of 6 passes and 3 fails.
void applyState(const DrawList::State& state, const PixelBox& box) {
    const bool writesStencil = state.operation == Operation::WriteStencil;
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
    setEnabled(GL_BLEND, state.operation == Operation::Blend);
    // GL leaves the stencil untouched while the test is off, so writing turns it on even with no
    // bits to test; a mask of 0 then lets every pixel pass.
    setEnabled(GL_STENCIL_TEST, writesStencil || state.stencilTest != 0);
    glColorMask(!writesStencil, !writesStencil, !writesStencil, !writesStencil);
    glStencilMask(state.stencilBit);
    glStencilFunc(GL_EQUAL, 0xFF, state.stencilTest);
}

PixelBox wholeOf(const DrawList& list) {
    return {0, 0, list.width, list.height};
}

// From here on, painting the rest too costs less than copying the canvas.
bool isMostOf(const DrawList& list, const std::vector<PixelBox>& areas) {
    int pixels = 0;
    // The areas do not overlap, so the sum counts no pixel twice.
    for (const PixelBox& area : areas) pixels += area.area();
    return pixels > wholeOf(list).area() / 4 * 3;
}

bool isUntinted(const Quad& quad) {
    return std::ranges::all_of(quad,
                               [](const Vertex& at) { return (at.tint.r & at.tint.g & at.tint.b & at.tint.a) == 255; });
}

void drawQuads(std::size_t first, std::size_t count) {
    // The indices start from 0 in each call and ES 2 has no base vertex, so the pointers move to
    // the first quad instead. They are byte offsets into the bound vertex buffer, not addresses.
    const auto at = [first](std::size_t member) { return reinterpret_cast<void*>(first * sizeof(Quad) + member); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glVertexAttribPointer(kTint, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, tint)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

// The part of a quad that shows the rows of its texture from `top` to `bottom` (fractions of its height), with the
// fractions of a strip of those rows; none when it shows none of them. A quad shows a rectangle of its texture, so
// each corner has one across the rows from it, of the same column.
std::optional<Quad> partOn(const Quad& quad, float top, float bottom) {
    const auto [least, most] =
        std::ranges::minmax(quad | std::views::transform([](const Vertex& at) { return at.uv.y; }));
    if (most <= top || least >= bottom) return std::nullopt;
    const float from = std::max(least, top), to = std::min(most, bottom);
    Quad part = quad;
    for (std::size_t corner = 0; corner < quad.size(); ++corner) {
        const Vertex& at = quad[corner];
        const float v = at.uv.y == least ? from : to;
        // Moves the corner along the side that crosses the rows. For a quad showing rows 0 to 1
        // and a strip from 0.25 to 0.5, the corner at 0 goes a quarter of the way to its partner
        // and the one at 1 half of the way; on the strip their rows become 0 and 1.
        const auto across = std::ranges::find_if(
            quad, [&](const Vertex& other) { return other.uv.x == at.uv.x && other.uv.y != at.uv.y; });
        // A quad that shows a single row has no such partner, and its corners stay in place.
        if (across != quad.end())
            part[corner].position =
                at.position + (across->position - at.position) * ((v - at.uv.y) / (across->uv.y - at.uv.y));
        part[corner].uv.y = (v - top) / (bottom - top);
    }
    return part;
}

// Leaves the new texture bound, which Canvas relies on to change its filters. Unless the minifying
// filter is set, GL expects mipmaps and treats the texture as incomplete; ES 2 also demands
// clamping when a side is not a power of two. Null pixels leave the contents undefined.
GLuint createTexture(int width, int height, const void* pixels, bool mipmapped, GLenum format = GL_RGBA) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    return name;
}

}  // namespace

// The frame kept between paints: a colour texture that can be drawn to and then sampled, with a
// stencil buffer beside it. The constructor leaves its framebuffer bound, and prepareFor checks
// that one for completeness.
class GlPainter::Canvas {
public:
    Canvas(int width, int height) : color_(createTexture(width, height, nullptr, false)) {
        // The copy to the window is pixel for pixel, so nothing needs filtering.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glGenFramebuffers(1, &framebuffer_);
        beTarget();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    }
    Canvas(const Canvas&) = delete;
    ~Canvas() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &stencil_);
        glDeleteTextures(1, &color_);
    }

    void beTarget() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    void beSource() const { glBindTexture(GL_TEXTURE_2D, color_); }

private:
    GLuint color_;
    GLuint stencil_ = 0;
    GLuint framebuffer_ = 0;
};

GlPainter::GlPainter()
    : plain_(link(kPlain)),
      textured_(link(kTextured)),
      inked_(link(kInked)),
      cutOut_(link(kCutOut)),
      copy_(link(kCopy)) {
    constexpr GLushort kCorners[] = {0, 1, 2, 0, 2, 3};
    std::vector<GLushort> indices(kQuadsPerCall * 6);
    // Quad 1 gets 4 5 6 4 6 7. The last quad ends at index 65535, the largest that a GLushort
    // holds.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<GLushort>(i / 6 * 4 + kCorners[i % 6]);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &vertexBuffer_);
    // Both buffers stay bound from here on; the later glBufferData calls and drawQuads count on
    // it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const GLuint attribute : {kPosition, kUv, kTint}) glEnableVertexAttribArray(attribute);

    GLint stencilBits = 0;
    // Asks about the framebuffer bound now, so it has to come before the first canvas. Eight bits
    // are needed because `stencilBit` may be any bit of a byte.
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    windowHasStencil_ = stencilBits >= 8;

    // The rows of an alpha texture's patch follow one another without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    // Colours arrive with their alpha multiplied in, so the source is added as it is.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
}

GlPainter::~GlPainter() = default;

GlPainter::Program GlPainter::link(const char* fragmentBody) {
    const GLuint name = glCreateProgram();
    attachShader(name, GL_VERTEX_SHADER, "", kVertexShader);
    attachShader(name, GL_FRAGMENT_SHADER, kFragmentHead, fragmentBody);
    // Locations take effect when the program is linked, so they are bound first.
    glBindAttribLocation(name, kPosition, "position");
    glBindAttribLocation(name, kUv, "cornerUv");
    glBindAttribLocation(name, kTint, "cornerTint");
    glLinkProgram(name);
    // A program that does not use `alphaThreshold` gets location -1, which glUniform ignores.
    return {name, glGetUniformLocation(name, "pixelToClip"), glGetUniformLocation(name, "alphaThreshold")};
}

// Brings the canvas up to date and leaves the window alone, so that `read` can fetch the picture.
// False when no complete canvas could be made.
bool GlPainter::paint(const DrawList& list) {
    if (!prepareFor(list)) return false;
    paintCanvas(list, damagedAreas(painted_, list));
    return true;
}

// Brings the window up to date. False when it already shows this list, and when no complete canvas
// could be made.
bool GlPainter::show(const DrawList& list) {
    if (!prepareFor(list)) return false;
    sendStrips(list, budget::kUploadBytesPerFrame);
    // Measured before paintAreas uploads anything, because an upload clears the pending edits by
    // which damagedAreas recognises a changed texture.
    const auto areas = damagedAreas(painted_, list);
    // No damage is not enough to stop here: `paint` may have moved the canvas ahead of the window,
    // and then the copy is still due.
    if (areas.empty() && shown_) {
        // A software driver keeps its copies of the textures in the heap, which keeps the pages of freed blocks for
        // blocks to come that need not fit them. They go back to the system in a frame with nothing new to show:
        // a few milliseconds once a screen has gone, which no screen that opens has to wait for.
        if (std::exchange(heapToReturn_, false)) returnFreedHeapPages();
        return false;
    }
    // Painting straight to the window saves the copy, but needs a stencil there for clips. It has
    // to cover the whole frame, since only the canvas is relied on to hold earlier pixels.
    if (windowHasStencil_ && isMostOf(list, areas)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        paintAreas(list, {wholeOf(list)});
        canvasIsBehind_ = true;
    } else {
        paintCanvas(list, areas);
        copyCanvasToWindow();
    }
    shown_ = true;
    return true;
}

bool GlPainter::prepareFor(const DrawList& list) {
    deleteRetiredTextures();
    if (canvas_ && list.width == painted_.width && list.height == painted_.height) return true;
    // An empty list has no size in common with the new one, so damagedAreas reports the whole
    // frame, which a canvas with undefined contents needs. It also makes the next call try again
    // if the check below fails.
    painted_ = {};
    canvas_ = std::make_unique<Canvas>(list.width, list.height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glViewport(0, 0, list.width, list.height);
    for (const Program* program : {&plain_, &textured_, &inked_, &cutOut_, &copy_}) {
        glUseProgram(program->name);
        glUniform2f(program->pixelToClip, 2.f / list.width, 2.f / list.height);
    }
    return true;
}

void GlPainter::paintCanvas(const DrawList& list, std::vector<PixelBox> areas) {
    // After a frame painted straight to the window the canvas holds an older one, and the damage
    // since `painted_` does not cover all that it lacks.
    if (std::exchange(canvasIsBehind_, false)) areas = {wholeOf(list)};
    if (areas.empty()) return;
    canvas_->beTarget();
    paintAreas(list, areas);
    // The window now lags behind; `show` sets this again once it has copied the canvas.
    shown_ = false;
}

void GlPainter::copyCanvasToWindow() {
    // The canvas starts with its bottom row, an image with its top one, hence the texture
    // rectangle of negative height. The tint does not matter, as the copy program ignores it.
    const Quad whole = makeQuad({0, 0, painted_.width, painted_.height}, {0, 1, 1, -1}, {});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applyState({.operation = Operation::Cover}, wholeOf(painted_));
    glUseProgram(copy_.name);
    canvas_->beSource();
    // Overwrites the quads of the last paint, which is fine because paintAreas fills the buffer
    // anew each time.
    glBufferData(GL_ARRAY_BUFFER, sizeof whole, &whole, GL_STREAM_DRAW);
    drawQuads(0, 1);
}

// Reads the canvas, not the window, so it belongs after a `paint` that succeeded; after `show` the
// canvas may be behind.
Image GlPainter::read() const {
    Image image(painted_.width, painted_.height);
    canvas_->beTarget();
    glReadPixels(0, 0, painted_.width, painted_.height, GL_RGBA, GL_UNSIGNED_BYTE, image.row(0));
    const std::size_t rowBytes = painted_.width * 4;
    std::vector<std::uint8_t> spare(rowBytes);
    // GL hands over the bottom row first, so rows are swapped in pairs from the outside in; the
    // middle one of an odd height stays.
    for (int top = 0, bottom = painted_.height - 1; top < bottom; ++top, --bottom) {
        std::copy_n(image.row(top), rowBytes, spare.data());
        std::copy_n(image.row(bottom), rowBytes, image.row(top));
        std::copy_n(spare.data(), rowBytes, image.row(bottom));
    }
    return image;
}

void GlPainter::paintAreas(const DrawList& list, const std::vector<PixelBox>& areas) {
    // Uploads come before the trimming, because they fill the opacity maps that the lookup below
    // hands to withoutOverdraw.
    for (const auto& batch : list.batches) {
        if (batch.texture) upload(*batch.texture);
    }
    const DrawList lean = inStrips(withoutOverdraw(list, areas, [this](const Texture& texture) {
        const auto found = opacityMaps_.find(texture.glName_);
        return found == opacityMaps_.end() ? nullptr : &found->second;
    }));
    std::vector<PixelBox> reaches;
    // Measured once for all areas; the order matches `lean.batches`, and paintArea pairs them by
    // index.
    for (const auto& batch : lean.batches) reaches.push_back(lean.reachOf(batch));
    glBufferData(GL_ARRAY_BUFFER, lean.quads.size() * sizeof(Quad), lean.quads.data(), GL_STREAM_DRAW);
    for (const PixelBox& area : areas) paintArea(lean, reaches, area);
    // Keeps the full list: `lean` was trimmed for these areas, so the next frame could not be
    // compared with it.
    painted_ = list;
}

void GlPainter::paintArea(const DrawList& list, const std::vector<PixelBox>& reaches, const PixelBox& area) {
    // This also reopens the colour mask, which a stencil batch may have left shut; glClear obeys
    // both mask and scissor.
    applyState({}, area);
    glClear(GL_COLOR_BUFFER_BIT);
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const DrawList::Batch& batch = list.batches[i];
        // Stencil batches are cut to the area as well, so each area builds its clips afresh.
        if (!reaches[i].intersection(area).isEmpty()) paintBatch(list, batch, batch.state.scissor.intersection(area));
    }
}

void GlPainter::paintBatch(const DrawList& list, const DrawList::Batch& batch, const PixelBox& scissor) {
    applyState(batch.state, scissor);
    // glClear obeys the stencil mask and the scissor, so just this batch's bit is cleared and
    // other clips survive.
    if (batch.state.operation == Operation::ClearStencil) return glClear(GL_STENCIL_BUFFER_BIT);

    const bool cutsOut = batch.state.operation == Operation::WriteStencil;
    const bool inked = batch.texture && batch.texture->getFormat() == Texture::Format::Alpha;
    // An alpha texture samples as black, so it needs the inked program even when untinted. Other
    // pictures skip the multiplication when the tint of every corner is full white.
    const Program& shown = inked ? inked_ : std::ranges::all_of(list.quadsOf(batch), isUntinted) ? copy_ : textured_;
    const Program& program = !batch.texture ? plain_ : cutsOut ? cutOut_ : shown;
    glUseProgram(program.name);
    if (cutsOut) glUniform1f(program.alphaThreshold, batch.state.alphaThreshold);
    if (batch.texture)
        glBindTexture(GL_TEXTURE_2D, batch.strip >= 0 ? batch.texture->strips_[batch.strip] : batch.texture->glName_);
    // A batch of 20000 quads goes out as 16384 and then 3616.
    for (std::size_t done = 0; done < batch.quadCount; done += kQuadsPerCall) {
        drawQuads(batch.firstQuad + done, std::min(batch.quadCount - done, kQuadsPerCall));
    }
}

void GlPainter::upload(Texture& texture) {
    if (!texture.arrived_) return;
    if (texture.usage_ == Texture::Usage::Patched) return uploadPatches(texture);
    Image& image = texture.image_;
    // Expired means that no living painter holds a GL texture for it, so a whole one is made and
    // then tied to this painter's list of retired names.
    if (texture.retiredNames_.expired()) {
        const bool mipmapped = texture.usage_ == Texture::Usage::Mipmapped;
        texture.glName_ = createTexture(image.getWidth(), image.getHeight(), image.row(0), mipmapped);
        texture.retiredNames_ = retiredNames_;
        texture.strips_.clear();
        // The map is made from the pixels, so this has to precede their release.
        if (texture.usage_ == Texture::Usage::Still && !texture.isOpaque() && !image.isEmpty())
            opacityMaps_.emplace(texture.glName_, image);
        // A changing texture keeps its pixels, since later edits send rows out of them.
        if (texture.usage_ != Texture::Usage::Changing) image.releaseData();
    } else if (const int rows = texture.dirtyEnd_ - texture.dirtyBegin_) {
        glBindTexture(GL_TEXTURE_2D, texture.glName_);
        // Sends the full width of the changed rows, as ES 2 cannot step over the rest of a row in
        // the source.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.dirtyBegin_, texture.width_, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.row(texture.dirtyBegin_));
    }
    texture.dirtyBegin_ = texture.dirtyEnd_ = 0;
}

void GlPainter::sendStrips(const DrawList& list, std::size_t budget) {
    bool sent = false;
    for (const auto& each : list.uploads) {
        Texture& texture = *each;
        const std::size_t rowBytes = std::size_t{4} * texture.width_;
        if (texture.retiredNames_.expired()) {
            texture.retiredNames_ = retiredNames_;
            texture.strips_.clear();
            // At least one row and at most the full height. Were the budget 1048576 bytes, a
            // texture 1024 pixels wide would go in strips of 256 rows.
            texture.stripRows_ =
                static_cast<int>(std::clamp<std::size_t>(budget::kUploadBytesPerFrame / rowBytes, 1, texture.height_));
        }
        // A strip at a time, each a texture of its own: a driver makes a texture's storage at once, at a cost near
        // that of its pixels, so the strips keep each frame's share to the budget.
        while (texture.stripsLeft_) {
            // The progress is kept in the texture itself, so the next frame goes on where this one
            // stopped.
            const int top = static_cast<int>(texture.strips_.size()) * texture.stripRows_;
            const int rows = std::min(texture.stripRows_, texture.height_ - top);
            // The first strip of a frame goes out whatever its size; otherwise a row larger than
            // the budget would wait for ever.
            if (sent && rows * rowBytes > budget) return;
            texture.strips_.push_back(createTexture(texture.width_, rows, texture.image_.row(top), false));
            budget -= std::min(budget, rows * rowBytes);
            sent = true;
            if (top + rows < texture.height_) continue;
            // The first strip's name stands for the whole texture, and is the key of its opacity
            // map.
            texture.glName_ = texture.strips_.front();
            if (!texture.isOpaque()) opacityMaps_.emplace(texture.glName_, texture.image_);
            texture.image_.releaseData();
            texture.stripsLeft_ = false;
            texture.dirtyBegin_ = texture.dirtyEnd_ = 0;
        }
    }
}

// Each batch of a texture sent in strips becomes a batch for each strip that its quads reach, with the parts of the
// quads that lie on it.
DrawList GlPainter::inStrips(DrawList list) {
    // A texture that fitted into one strip is drawn by its `glName_` like any other, so it needs
    // no cutting.
    const auto isStriped = [](const DrawList::Batch& batch) {
        return batch.texture && batch.texture->strips_.size() > 1;
    };
    if (std::ranges::none_of(list.batches, isStriped)) return list;
    DrawList cut = list;
    cut.quads.clear();
    cut.batches.clear();
    for (const DrawList::Batch& batch : list.batches) {
        const auto quads = list.quadsOf(batch);
        if (!isStriped(batch)) {
            cut.batches.push_back({batch.state, batch.texture, cut.quads.size(), batch.quadCount});
            cut.quads.insert(cut.quads.end(), quads.begin(), quads.end());
            continue;
        }
        const Texture& texture = *batch.texture;
        for (std::size_t strip = 0; strip < texture.strips_.size(); ++strip) {
            const auto row = [&](std::size_t index) {
                // The last strip may be short: 1000 rows in strips of 300 give the edges 0, 0.3,
                // 0.6, 0.9 and, held to the height, 1.
                return static_cast<float>(std::min<std::size_t>(index * texture.stripRows_, texture.height_)) /
                       static_cast<float>(texture.height_);
            };
            DrawList::Batch part{batch.state, batch.texture, cut.quads.size(), 0, static_cast<int>(strip)};
            for (const Quad& quad : quads) {
                if (const auto piece = partOn(quad, row(strip), row(strip + 1))) {
                    cut.quads.push_back(*piece);
                    ++part.quadCount;
                }
            }
            if (part.quadCount > 0) cut.batches.push_back(part);
        }
    }
    return cut;
}

// A fresh texture starts from pages that the system has never had to fill: they read as zero.
void GlPainter::uploadPatches(Texture& texture) {
    const GLenum format = texture.format_ == Texture::Format::Alpha ? GL_ALPHA : GL_RGBA;
    if (texture.retiredNames_.expired()) {
        const std::size_t bytes =
            static_cast<std::size_t>(texture.width_) * texture.height_ * (format == GL_ALPHA ? 1 : 4);
        void* clear = mapPixelPages(bytes);
        texture.glName_ = createTexture(texture.width_, texture.height_, clear, false, format);
        // GL has copied the pixels by the time the call returns, so the pages can go at once.
        unmapPixelPages(clear, bytes);
        texture.retiredNames_ = retiredNames_;
    }
    glBindTexture(GL_TEXTURE_2D, texture.glName_);
    // Applied in order, so where two patches overlap the later one shows.
    for (const auto& patch : texture.patches_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.x, patch.y, patch.width, patch.height, format, GL_UNSIGNED_BYTE,
                        patch.pixels.data());
    }
    texture.patches_ = {};
}

void GlPainter::deleteRetiredTextures() {
    if (retiredNames_->empty()) return;
    glDeleteTextures(static_cast<GLsizei>(retiredNames_->size()), retiredNames_->data());
    // GL may hand out the same name again. A map left behind would then describe the wrong
    // picture, and emplace would not replace it.
    for (const unsigned name : *retiredNames_) opacityMaps_.erase(name);
    // Emptied, not replaced: textures watch this very list to learn whether their painter still
    // lives.
    retiredNames_->clear();
    heapToReturn_ = true;
}

}  // namespace qm
