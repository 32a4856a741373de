#include "engine/image.h"

#include <atomic>
#include <filesystem>

#include <stb_image.h>

#include "engine/engine.h"
#include "engine/platform/backend.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
std::atomic<std::uint64_t> g_nextImageId{1};

std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

void forget(std::uint64_t id) {
    Engine* e = Engine::current();
    if (e != nullptr && e->backend() != nullptr) e->backend()->forgetImage(id);
}
}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : m_id(g_nextImageId++),
      m_width(width),
      m_height(height),
      m_decoded(true),
      m_rgba(std::move(rgba)) {}

Image::Image(std::string path, int width, int height)
    : m_id(g_nextImageId++), m_width(width), m_height(height), m_path(std::move(path)) {}

Image::~Image() {
    forget(m_id);
}

const std::vector<std::uint8_t>& Image::pixels() const {
    if (!m_decoded) {
        m_decoded = true;
        int w = 0, h = 0, n = 0;
        stbi_uc* data = stbi_load(m_path.c_str(), &w, &h, &n, 4);
        if (data != nullptr && w == m_width && h == m_height) {
            m_rgba.assign(data,
                          data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        } else {
            // Header said yes, pixels said no: draw magenta rather than nothing.
            m_rgba = solid(m_width, m_height, 255, 0, 255);
            note("picture could not be decoded: %s", m_path.c_str());
        }
        if (data != nullptr) stbi_image_free(data);
    }
    return m_rgba;
}

void Image::replace(int width, int height, std::vector<std::uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
    m_decoded = true;
    ++m_generation;
}

ImageCache::ImageCache(std::string resourcesDir) : m_dir(std::move(resourcesDir)) {}

ImageCache::~ImageCache() = default;

Image* ImageCache::get(const std::string& name) {
    const auto it = m_images.find(name);
    if (it != m_images.end()) return it->second ? it->second.get() : m_placeholder.get();
    const std::string path = (std::filesystem::path(m_dir) / name).string();
    int w = 0, h = 0, n = 0;
    if (stbi_info(path.c_str(), &w, &h, &n) != 0 && w > 0 && h > 0) {
        auto image = std::make_unique<Image>(path, w, h);
        Image* raw = image.get();
        m_images.emplace(name, std::move(image));
        return raw;
    }
    if (!m_placeholder) m_placeholder = std::make_unique<Image>(64, 64, solid(64, 64, 255, 0, 255));
    m_images.emplace(name, nullptr);
    reportMissingAsset(name, path);
    return m_placeholder.get();
}

Image* ImageCache::white() {
    if (!m_white) m_white = std::make_unique<Image>(1, 1, solid(1, 1, 255, 255, 255));
    return m_white.get();
}

bool ImageCache::isPlaceholder(const Image* image) const {
    return image != nullptr && image == m_placeholder.get();
}

}  // namespace fretbloom::engine
