/*
 * Draws the core's batches with OpenGL ES 2, using one shader program, one vertex and one index
 * buffer, and a texture per image id. A frame runs beginFrame, draw and endFrame, with the GL
 * context current throughout. draw uploads the whole list once, then for each batch fetches the
 * texture through textureFor, sets blending and issues one indexed call. The sizes, texture names
 * and blend flag kept here mirror GL state, so contextRestored must reset them whenever the
 * context is replaced.
 */
#include "engine/platform/gles2/gles2_renderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/image.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

// The vertex shader multiplies by 2 / size and subtracts 1, so x = 0, 512, 1024 becomes -1, 0, 1.
// Both spaces have y up, so nothing is flipped.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// Design points (y up) to clip space; texture times vertex colour, as SDL's blend mode does.
// Written in the language both GLSL ES 1.00 and desktop GLSL 1.10 read.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
})";

// GLSL ES fragment shaders have no default float precision and must declare one; the guard hides
// the line from desktop GLSL 1.10, which lacks it.
constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
})";

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

// Returns the shader name even after a failed compile. The link in setUp then fails as well, and
// m_ready keeps draw from running.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        note("gles2: a shader does not compile: %s", log);
    }
    return shader;
}

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

Gles2Renderer::Gles2Renderer() {
    setUp();
}

Gles2Renderer::~Gles2Renderer() {
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteProgram(m_program);
}

void Gles2Renderer::contextRestored() {
    // Every GL name of the lost context is gone with it: nothing to delete, all to make anew.
    m_textures.clear();
    // Zero sizes make the next upload allocate storage for the new buffers; with the old sizes it
    // would write into buffers that have none.
    m_vertexBytes = m_indexBytes = 0;
    setUp();
}

void Gles2Renderer::setUp() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram.
    glBindAttribLocation(m_program, kPosition, "a_position");
    glBindAttribLocation(m_program, kUv, "a_uv");
    glBindAttribLocation(m_program, kColor, "a_color");
    glLinkProgram(m_program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    m_ready = linked != 0;
    if (!m_ready) note("gles2: the drawing program does not link; nothing can be drawn");
    // glUniform calls act on the program in use, so this must come first. Sampler value 0 matches
    // the GL_TEXTURE0 unit made active below.
    glUseProgram(m_program);
    glUniform2f(glGetUniformLocation(m_program, "u_scale"), 2.0f / kDesignWidth,
                2.0f / kDesignHeight);
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);

    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    m_blending = true;
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Rows arrive 4 bytes a pixel, top row first, as the image keeps them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void Gles2Renderer::setOutputSize(int width, int height) {
    // An empty size, as from a minimised window, keeps the previous viewport.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
}

void Gles2Renderer::beginFrame(Color4B clear) {
    m_calls = 0;
    glViewport(0, 0, m_width, m_height);
    // A frame that opaque pictures cover whole needs no clear.
    if (clear.a == 0) return;
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Returns the texture name, uploading first if the image is new or its generation changed, or 0
// when there is nothing to draw. A hit does not bind the texture; draw does that.
GLuint Gles2Renderer::textureFor(const Image& image) {
    auto it = m_textures.find(image.id());
    // This test must precede the pixel check: after an upload the pixels may have been released,
    // and a perfectly good texture would be rejected.
    if (it != m_textures.end() && it->second.generation == image.generation()) {
        return it->second.name;
    }
    const int w = image.width();
    const int h = image.height();
    const std::vector<std::uint8_t>& pixels = image.pixels();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * h * 4) {
        // The core hands out a placeholder for pictures it cannot read; an empty label lands
        // here too and simply draws nothing.
        if (!m_warnedBadImage && w > 0 && h > 0) {
            note("gles2: image %llu has %zu bytes for %d x %d pixels; not drawn",
                 static_cast<unsigned long long>(image.id()), pixels.size(), w, h);
            // One flag serves the whole renderer, so only the first bad image is noted.
            m_warnedBadImage = true;
        }
        return 0;
    }
    if (it == m_textures.end()) {
        Texture t;
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Pictures of any size: GLES2 samples them only without mipmaps and without repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = m_textures.emplace(image.id(), t).first;
    } else {
        glBindTexture(GL_TEXTURE_2D, it->second.name);
    }
    Texture& t = it->second;
    // An unchanged size overwrites the existing storage; any other size allocates it anew.
    if (t.width == w && t.height == h) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        t.width = w;
        t.height = h;
    }
    t.generation = image.generation();
    ++m_uploads;
    // The texture holds the picture now; a second copy in our memory would only sit there.
    image.releasePixels();
    return t.name;
}

void Gles2Renderer::upload(const DrawList& list) {
    // Grown to the largest frame so far and written in place, so that no frame allocates.
    auto fill = [](GLenum target, GLuint buffer, std::size_t bytes, const void* data,
                   std::size_t& size) {
        glBindBuffer(target, buffer);
        if (bytes > size) {
            // At least doubles: with 1000 bytes held, a need of 1200 allocates 2000 and a need of
            // 5000 allocates 5000. The null data pointer only reserves space. Both buffers stay
            // bound afterwards, which the offsets in draw rely on.
            size = std::max(bytes, size * 2);
            glBufferData(target, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    fill(GL_ARRAY_BUFFER, m_vertexBuffer, list.vertices.size_bytes(), list.vertices.data(),
         m_vertexBytes);
    fill(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer, list.indices.size_bytes(), list.indices.data(),
         m_indexBytes);
}

void Gles2Renderer::setBlending(bool on) {
    // Skips the GL call when nothing changes, which holds only while every blend switch after
    // setUp goes through here.
    if (on == m_blending) return;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    m_blending = on;
}

void Gles2Renderer::draw(const DrawList& list) {
    if (!m_ready || list.batches.empty()) return;
    upload(list);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    for (const DrawBatch& batch : list.batches) {
        // Leftover indices that make no full triangle are cut: 8 become 6.
        const auto count = static_cast<GLsizei>(batch.indexCount - batch.indexCount % 3);
        if (count == 0 || batch.image == nullptr) continue;
        const GLuint texture = textureFor(*batch.image);
        if (texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        setBlending(!batch.opaque);
        // GLES2 has no base-vertex draw call, so the attribute pointers move to the batch's first
        // vertex instead. With firstVertex 100, index 0 reads vertex 100, and 16-bit indices can
        // serve a list longer than 65536 vertices.
        const std::size_t base = batch.firstVertex * sizeof(Vertex);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(Vertex, x)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(Vertex, u)));
        // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              offset(base + offsetof(Vertex, color)));
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                       offset(batch.firstIndex * sizeof(VertexIndex)));
        ++m_calls;
    }
}

void Gles2Renderer::endFrame() {
    // Keeps the finished frame's count, as beginFrame resets the running one.
    m_lastCalls = m_calls;
}

void Gles2Renderer::forgetImage(std::uint64_t id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    // The name is read from the entry, so the texture is deleted before the entry is erased. An id
    // that was never uploaded has returned already.
    glDeleteTextures(1, &it->second.name);
    m_textures.erase(it);
}

}  // namespace fretbloom::engine
