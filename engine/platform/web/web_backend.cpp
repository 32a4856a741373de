#include "engine/platform/web/web_backend.h"

#include <cstddef>

#include "engine/image.h"
#include "engine/platform/web/browser.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// Design points (y up) to clip space; texture times vertex colour, as SDL's blend mode does.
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

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
})";

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        note("web: shader does not compile: %s", log);
    }
    return shader;
}

}  // namespace

WebBackend::WebBackend() {
    setUpDrawing();
    m_audio = fb_audio_init() != 0;
    if (!m_audio) note("sound: this browser has no Web Audio; running silent");
}

void WebBackend::contextRestored() {
    // Every GL name of the lost context is gone with it: nothing to delete, all to make anew.
    m_textures.clear();
    setUpDrawing();
}

void WebBackend::setUpDrawing() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glBindAttribLocation(m_program, kPosition, "a_position");
    glBindAttribLocation(m_program, kUv, "a_uv");
    glBindAttribLocation(m_program, kColor, "a_color");
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (linked == 0) note("web: the drawing program does not link; the page stays black");
    glUseProgram(m_program);
    m_scaleUniform = glGetUniformLocation(m_program, "u_scale");
    glUniform2f(m_scaleUniform, 2.0f / kDesignWidth, 2.0f / kDesignHeight);
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);

    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Rows arrive 4 bytes a pixel, top row first, as the image keeps them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

WebBackend::~WebBackend() {
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &m_buffer);
    glDeleteProgram(m_program);
}

void WebBackend::setOutputSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
}

void WebBackend::beginFrame(Color4B clear) {
    glViewport(0, 0, m_width, m_height);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

GLuint WebBackend::textureFor(const Image& image) {
    auto it = m_textures.find(image.id());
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
            note("web: image %llu has %zu bytes for %d x %d pixels; not drawn",
                 static_cast<unsigned long long>(image.id()), pixels.size(), w, h);
            m_warnedBadImage = true;
        }
        return 0;
    }
    if (it == m_textures.end()) {
        Texture t;
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Pictures of any size: WebGL 1 samples them only without mipmaps and without repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = m_textures.emplace(image.id(), t).first;
    } else {
        glBindTexture(GL_TEXTURE_2D, it->second.name);
    }
    Texture& t = it->second;
    if (t.width == w && t.height == h) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        t.width = w;
        t.height = h;
    }
    t.generation = image.generation();
    return t.name;
}

void WebBackend::drawTriangles(const Image& image, std::span<const Vertex> vertices) {
    const std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    const GLuint texture = textureFor(image);
    if (texture == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void WebBackend::endFrame() {
    // The browser presents the canvas when control returns to it.
    glFlush();
}

void WebBackend::forgetImage(std::uint64_t id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    glDeleteTextures(1, &it->second.name);
    m_textures.erase(it);
}

bool WebBackend::playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                           float gain) {
    return m_audio && fb_audio_play(id, path.c_str(), loop ? 1 : 0, pitch, pan, gain) != 0;
}

void WebBackend::stopSound(int id) {
    if (m_audio) fb_audio_stop(id);
}

void WebBackend::stopAllSounds() {
    if (m_audio) fb_audio_stop_all();
}

void WebBackend::pauseAllSounds() {
    if (m_audio) fb_audio_pause_all();
}

void WebBackend::resumeAllSounds() {
    if (m_audio) fb_audio_resume_all();
}

bool WebBackend::isSoundPlaying(int id) const {
    return m_audio && fb_audio_is_playing(id) != 0;
}

void WebBackend::reportSoundFailures() {
    char path[1024];
    while (fb_audio_take_failure(path, sizeof path) != 0) {
        note("sound: cannot decode \"%s\"; silent", path);
    }
}

}  // namespace fretbloom::engine
