/*
 * Gives platform tests a scratch directory, an engine that draws into an off-screen SDL surface,
 * and writers for the pictures and sounds it loads. SetUp() makes only the directory, so a test
 * writes its files there and calls makeEngine() itself, or builds another engine on the same
 * members. run() then starts a scene, and TearDown() takes everything apart from the engine down.
 */
#include "sdl_fixture.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/director.h"

namespace fretbloom::engine::testing {

namespace {

// Low byte first, as WAV files want it: 48000, or 0xBB80, goes out as 80 BB.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

void SdlFixture::SetUp() {
    m_scratch = std::make_unique<fbtest::TempDir>("platform");
    m_dir = m_scratch->path();
}

void SdlFixture::TearDown() {
    // The engine's nodes forget their textures through the backend, so it goes first.
    m_engine.reset();
    m_backend.reset();
    // The renderer draws into the surface, so it is destroyed first. Both are null in a test that
    // never called makeEngine().
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr) SDL_FreeSurface(m_surface);
    m_scratch.reset();
}

// A failed ASSERT leaves only this function: the caller goes on, with no engine made here.
void SdlFixture::makeEngine(int width, int height, SdlAudio* audio) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(m_surface, nullptr) << SDL_GetError();
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
    m_backend = std::make_unique<SdlBackend>(m_renderer, audio);
    EngineConfig config;
    config.resourcesDir = m_dir.string();
    m_engine = std::make_unique<Engine>(config, m_backend.get());
    m_engine->trace().setSink(&m_trace);
    m_engine->director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    m_engine->director().setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
}

void SdlFixture::run(Scene* scene) {
    m_engine->director().runWithScene(scene);
    // This frame counts: a test that runs 59 more sees a frameCount() of 60.
    m_engine->frame();
}

void SdlFixture::writePng(const std::string& name, int w, int h, Color4B color) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    ASSERT_NE(stbi_write_png(path(name).c_str(), w, h, 4, px.data(), w * 4), 0);
}

void SdlFixture::writeFile(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps newline bytes inside sound data from being translated on some platforms.
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
}

void SdlFixture::writeWav(const std::string& name, int millis) const {
    constexpr std::uint32_t kRate = 48000;
    // Multiplied before dividing, so 200 ms gives exactly 9600 samples; the 32-bit product holds
    // up to about 89 seconds.
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(millis) / 1000;
    std::string wav = "RIFF";
    // Counts every byte after this field: 36 of headers plus two per sample, 19236 for 9600
    // samples.
    put32(wav, 36 + samples * 2);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kRate);
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate);
        // Goes through the signed type first, since converting a negative double straight to
        // unsigned is undefined; -8000 becomes 0xE0C0.
        put16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 8000.0)));
    }
    writeFile(name, wav);
}

// Counts matches that do not overlap, over the whole trace so far. The needle must not be empty,
// or the search would never move on.
int SdlFixture::countInTrace(const std::string& needle) const {
    const std::string text = m_trace.str();
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++n;
    }
    return n;
}

}  // namespace fretbloom::engine::testing
