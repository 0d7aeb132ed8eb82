/*
 * Draws a fixed scene with plain GLES2 calls. The constructor builds the program, fills the
 * texture, uploads all corners into one buffer and leaves this state bound, so that a frame needs
 * only a clear, one draw call and a swap. The GL calls need a current context, and `window_` is
 * the member that is built before they run.
 */
#include "bench/ReferenceFrame.h"

#include <GLES2/gl2.h>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace qm::bench {
namespace {

constexpr int kSmallQuads = 300;
constexpr int kSmallSide = 32;
constexpr int kTextureSide = 1024;

constexpr const char* kVertexShader = R"(
    attribute vec4 corner;
    varying vec2 uv;
    void main() {
        gl_Position = vec4(corner.xy, 0.0, 1.0);
        uv = corner.zw;
    })";
constexpr const char* kFragmentShader = R"(
    precision highp float;
    uniform sampler2D picture;
    varying vec2 uv;
    void main() { gl_FragColor = texture2D(picture, uv) * 0.9; })";

// Must stay four packed floats: the attribute pointer reads them with stride 0, and the shader
// takes xy as the position and zw as the place in the texture.
struct Corner {
    float x, y, u, v;
};

// `part` is the fraction of the texture's side that the quad shows.
void addQuad(std::vector<Corner>& corners, int left, int bottom, int width, int height, float part) {
    // Two triangles that share a diagonal. Pixels become clip coordinates from -1 to 1: in a
    // window 1000 wide, 250 gives 2 * 250 / 1000 - 1 = -0.5.
    for (const auto& [across, up] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
        corners.push_back({2.f * (left + across * width) / BareWindow::kWidth - 1,
                           2.f * (bottom + up * height) / BareWindow::kHeight - 1, across * part, up * part});
    }
}

std::vector<Corner> makeCorners() {
    constexpr int kColumns = 20;
    std::vector<Corner> corners;
    for (int i = 0; i < 2; ++i) addQuad(corners, 0, 0, BareWindow::kWidth, BareWindow::kHeight, 1);
    for (int i = 0; i < kSmallQuads; ++i) {
        // Quad 21 is in column 1 of row 1, so it stands at 83, 57. The part 0.03 is about 31 of
        // 1024 texels, close to one for each of its 32 pixels.
        addQuad(corners, 20 + i % kColumns * 63, 10 + i / kColumns * 47, kSmallSide, kSmallSide, 0.03f);
    }
    return corners;
}

void useProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // Takes effect only at the next link, so it has to come before it.
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    // Using a program that failed to link raises a GL error, which the constructor's check finds.
    glUseProgram(program);
}

void fillTexture() {
    std::vector<GLuint> pixels(kTextureSide * kTextureSide);
    std::iota(pixels.begin(), pixels.end(), 0xC0000000);
    // The default filter reads mipmaps; as there are none, the texture would be incomplete and
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

}  // namespace

ReferenceFrame::ReferenceFrame() {
    useProgram();
    fillTexture();

    const auto corners = makeCorners();
    vertexCount_ = static_cast<int>(corners.size());
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, corners.size() * sizeof(Corner), corners.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The driver compiles its code in the first frame.
    draw();
    // GL keeps an error until it is asked for, so one check covers the whole set-up and the first
    // frame.
    if (glGetError() != GL_NO_ERROR) throw std::runtime_error("the reference frame cannot be drawn");
}

void ReferenceFrame::draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    window_.swap();
    // Without this the caller could go on while the commands are still queued, and a timer would
    // miss their cost.
    glFinish();
}

}  // namespace qm::bench
