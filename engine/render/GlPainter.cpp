#include "engine/render/GlPainter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qm {
namespace {

using Operation = DrawList::Operation;

// As many as 16-bit indices can reach.
constexpr std::size_t kQuadsPerCall = 65536 / 4;

enum Attribute : GLuint { kPosition, kUv, kTint };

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
constexpr const char* kCutOut = R"(
    void main() {
        if (texture2D(picture, uv).a * tint.a <= alphaThreshold) discard;
        gl_FragColor = tint;
    })";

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

void applyState(const DrawList::State& state) {
    const PixelBox& box = state.scissor;
    const bool writesStencil = state.operation == Operation::WriteStencil;
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
    setEnabled(GL_BLEND, state.operation == Operation::Blend);
    setEnabled(GL_STENCIL_TEST, writesStencil || state.stencilTest != 0);
    glColorMask(!writesStencil, !writesStencil, !writesStencil, !writesStencil);
    glStencilMask(state.stencilBit);
    glStencilFunc(GL_EQUAL, 0xFF, state.stencilTest);
}

void drawQuads(std::size_t first, std::size_t count) {
    const auto at = [first](std::size_t member) { return reinterpret_cast<void*>(first * sizeof(Quad) + member); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glVertexAttribPointer(kTint, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, tint)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

GLuint createTexture(int width, int height, const void* pixels, bool mipmapped) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    return name;
}

// Receives the drawing for as long as it lives.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : color_(createTexture(width, height, nullptr, false)) {
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    }
    ~OffscreenTarget() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &stencil_);
        glDeleteTextures(1, &color_);
    }

    bool isUsable() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint color_;
    GLuint stencil_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace

GlPainter::GlPainter() : plain_(link(kPlain)), textured_(link(kTextured)), cutOut_(link(kCutOut)) {
    constexpr GLushort kCorners[] = {0, 1, 2, 0, 2, 3};
    std::vector<GLushort> indices(kQuadsPerCall * 6);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<GLushort>(i / 6 * 4 + kCorners[i % 6]);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const GLuint attribute : {kPosition, kUv, kTint}) glEnableVertexAttribArray(attribute);

    glDisable(GL_DITHER);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
}

GlPainter::Program GlPainter::link(const char* fragmentBody) {
    const GLuint name = glCreateProgram();
    attachShader(name, GL_VERTEX_SHADER, "", kVertexShader);
    attachShader(name, GL_FRAGMENT_SHADER, kFragmentHead, fragmentBody);
    glBindAttribLocation(name, kPosition, "position");
    glBindAttribLocation(name, kUv, "cornerUv");
    glBindAttribLocation(name, kTint, "cornerTint");
    glLinkProgram(name);
    return {name, glGetUniformLocation(name, "pixelToClip"), glGetUniformLocation(name, "alphaThreshold")};
}

bool GlPainter::paintIfChanged(const DrawList& list) {
    deleteRetiredTextures();
    if (looksLikeShown(list)) return false;
    paint(list);
    shown_ = list;
    return true;
}

bool GlPainter::looksLikeShown(const DrawList& list) const {
    const auto sameBatch = [](const DrawList::Batch& a, const DrawList::Batch& b) {
        const bool repainted = a.texture && a.texture->dirtyBegin_ != a.texture->dirtyEnd_;
        return !repainted && a.texture == b.texture && a.state == b.state && a.firstQuad == b.firstQuad &&
               a.quadCount == b.quadCount;
    };
    const auto sameQuad = [](const Quad& a, const Quad& b) { return std::memcmp(&a, &b, sizeof(Quad)) == 0; };
    return list.width == shown_.width && list.height == shown_.height &&
           std::ranges::equal(list.batches, shown_.batches, sameBatch) &&
           std::ranges::equal(list.quads, shown_.quads, sameQuad);
}

Image GlPainter::paintToImage(const DrawList& list) {
    invalidate();
    deleteRetiredTextures();
    const OffscreenTarget target(list.width, list.height);
    if (!target.isUsable()) return {};
    paint(list);

    Image image(list.width, list.height);
    glReadPixels(0, 0, list.width, list.height, GL_RGBA, GL_UNSIGNED_BYTE, image.row(0));
    for (int top = 0, bottom = list.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.row(top), image.row(top + 1), image.row(bottom));
    }
    return image;
}

void GlPainter::paint(const DrawList& list) {
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(true, true, true, true);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const Program* program : {&plain_, &textured_, &cutOut_}) {
        glUseProgram(program->name);
        glUniform2f(program->pixelToClip, 2.f / list.width, 2.f / list.height);
    }
    glBufferData(GL_ARRAY_BUFFER, list.quads.size() * sizeof(Quad), list.quads.data(), GL_STREAM_DRAW);
    for (const auto& batch : list.batches) paintBatch(batch);
}

void GlPainter::paintBatch(const DrawList::Batch& batch) {
    applyState(batch.state);
    if (batch.state.operation == Operation::ClearStencil) return glClear(GL_STENCIL_BUFFER_BIT);

    const bool cutsOut = batch.state.operation == Operation::WriteStencil;
    const Program& program = !batch.texture ? plain_ : cutsOut ? cutOut_ : textured_;
    glUseProgram(program.name);
    if (cutsOut) glUniform1f(program.alphaThreshold, batch.state.alphaThreshold);
    if (batch.texture) bind(*batch.texture);
    for (std::size_t done = 0; done < batch.quadCount; done += kQuadsPerCall) {
        drawQuads(batch.firstQuad + done, std::min(batch.quadCount - done, kQuadsPerCall));
    }
}

void GlPainter::bind(Texture& texture) {
    Image& image = texture.image_;
    if (texture.retiredNames_.expired()) {
        const bool mipmapped = texture.usage_ == Texture::Usage::Mipmapped;
        texture.glName_ = createTexture(image.getWidth(), image.getHeight(), image.row(0), mipmapped);
        texture.retiredNames_ = retiredNames_;
        if (texture.usage_ != Texture::Usage::Changing) image.releaseData();
    } else {
        glBindTexture(GL_TEXTURE_2D, texture.glName_);
        if (const int rows = texture.dirtyEnd_ - texture.dirtyBegin_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.dirtyBegin_, texture.width_, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.row(texture.dirtyBegin_));
        }
    }
    texture.dirtyBegin_ = texture.dirtyEnd_ = 0;
}

void GlPainter::deleteRetiredTextures() {
    glDeleteTextures(static_cast<GLsizei>(retiredNames_->size()), retiredNames_->data());
    retiredNames_->clear();
}

}  // namespace qm
