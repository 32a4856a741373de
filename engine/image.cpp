/*
 * Turns PNG files into RGBA pictures and keeps them by name. ImageCache::get checks and decodes a
 * file when the name is not in its map, and answers from the map after that, with one shared
 * magenta picture for names that failed. An Image read from a file can give up its pixels and
 * decode them again from its path, so pixels() and opaque() are const yet change mutable state.
 * When an image dies its id goes to the backend.
 */
#include "engine/image.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <unordered_set>

#include <stb_image.h>

#include "engine/engine.h"
#include "engine/file_util.h"
#include "engine/platform/backend.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
// Ids count up from 1 and are not handed out again, so a new image at a freed address is still
// told apart from the old one.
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

// Images may be destroyed when there is no engine or no backend; both are checked before the call.
void forget(std::uint64_t id) {
    Engine* e = Engine::current();
    if (e != nullptr && e->backend() != nullptr) e->backend()->forgetImage(id);
}

// Every picture the game names is a PNG, whole: its signature, then chunks that each lie
// within the file, up to the end chunk. The decoder takes other formats by their content
// whatever the name says, and it reserves what a chunk's length claims before it looks for
// the data, so a damaged file of a hundred bytes could cost it gigabytes.
bool isWholePng(const std::vector<unsigned char>& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        return false;
    }
    std::size_t at = sizeof kSignature;
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type, 4 of checksum. The
    // subtraction cannot wrap, because `at` starts within the file and each step was checked to
    // stay there.
    while (bytes.size() - at >= 12) {
        const std::uint64_t length = std::uint64_t{bytes[at]} << 24 | bytes[at + 1] << 16 |
                                     bytes[at + 2] << 8 | bytes[at + 3];
        // With 100 bytes and `at` 8, a chunk may claim at most 80. A first chunk of 13 bytes moves
        // `at` to 33.
        if (length > bytes.size() - at - 12) return false;
        const bool end = std::equal(bytes.begin() + static_cast<long>(at) + 4,
                                    bytes.begin() + static_cast<long>(at) + 8, "IEND");
        if (end) return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// Decodes a whole picture file into rgba; false when it cannot be read, is not a whole PNG,
// is too large or is damaged.
bool decodePixels(const std::string& name, const std::string& path, int& w, int& h,
                  std::vector<std::uint8_t>& rgba) {
    std::vector<unsigned char> bytes;
    // The decoder takes the length as an int, hence the upper bound.
    if (!readWholeFile(path, bytes) || bytes.empty() || bytes.size() > INT_MAX) return false;
    if (!isWholePng(bytes)) {
        note("picture \"%s\" is not a whole PNG file; left unread", name.c_str());
        return false;
    }
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int n = 0;
    // Reads the header only, so the size limit below is applied before memory for the pixels is
    // reserved.
    if (stbi_info_from_memory(data, size, &w, &h, &n) == 0 || w <= 0 || h <= 0) return false;
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        note("picture \"%s\" declares %d x %d pixels, more than %d a side; not decoded",
             name.c_str(), w, h, kMaxPictureSide);
        return false;
    }
    // The 4 asks for four channels whatever the file holds; n receives the file's own count and is
    // not used.
    stbi_uc* decoded = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (decoded == nullptr) return false;
    rgba.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    return true;
}

std::unique_ptr<Image> decodePicture(const std::string& name, const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodePixels(name, path, w, h, rgba)) return nullptr;
    return std::make_unique<Image>(w, h, std::move(rgba), path);
}
}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, std::string source)
    : m_id(g_nextImageId++),
      m_width(width),
      m_height(height),
      m_rgba(std::move(rgba)),
      m_source(std::move(source)) {}

Image::~Image() {
    forget(m_id);
}

// Keeps the id and raises the generation, so a holder of the old pixels can see that they are
// stale. The source is cleared because the file no longer matches; from then on releasePixels does
// nothing.
void Image::replace(int width, int height, std::vector<std::uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
    m_released = false;
    m_source.clear();
    m_opaque = -1;
    ++m_generation;
}

const std::vector<std::uint8_t>& Image::pixels() const {
    if (!m_released) return m_rgba;
    m_released = false;
    int w = 0, h = 0;
    const std::string name = std::filesystem::path(m_source).filename().string();
    // A file that decodes but has changed size is refused too: width() and height() have already
    // been given out, and the buffer must match them.
    if (!decodePixels(name, m_source, w, h, m_rgba) || w != m_width || h != m_height) {
        // Changed or gone since it was first read: what it showed is not to be had again.
        note("picture \"%s\" cannot be read again; it shows magenta", m_source.c_str());
        m_rgba = solid(m_width, m_height, 255, 0, 255);
    }
    return m_rgba;
}

void Image::releasePixels() const {
    if (m_source.empty() || m_released) return;
    (void)opaque();  // worked out while the pixels are here
    // Assigning a new vector gives the memory back; clear() would keep the capacity.
    m_rgba = std::vector<std::uint8_t>();
    m_released = true;
}

bool Image::opaque() const {
    if (m_opaque < 0) {
        const std::vector<std::uint8_t>& rgba = pixels();
        bool all = !rgba.empty();
        // Looks at alpha bytes 3, 7, 11 and so on, and stops at the first that is not 255. An
        // image without pixels counts as not opaque.
        for (std::size_t i = 3; i < rgba.size() && all; i += 4) all = rgba[i] == 255;
        m_opaque = all ? 1 : 0;
    }
    return m_opaque == 1;
}

ImageCache::ImageCache(std::string resourcesDir) : m_dir(std::move(resourcesDir)) {}

ImageCache::~ImageCache() = default;

// The pointer stays owned by the cache and is good until dropUnused removes the picture. Rehashing
// the map does not move images, since it holds them by unique_ptr.
Image* ImageCache::get(const std::string& name) {
    const auto it = m_images.find(name);
    if (it != m_images.end()) return it->second ? it->second.get() : m_placeholder.get();
    m_asked.insert(name);
    const std::string path = (std::filesystem::path(m_dir) / name).string();
    std::unique_ptr<Image> image = decodePicture(name, path);
    if (image) return m_images.emplace(name, std::move(image)).first->second.get();
    if (!m_placeholder) m_placeholder = std::make_unique<Image>(64, 64, solid(64, 64, 255, 0, 255));
    // The null entry remembers the failure, so the next request neither reads the disk nor reports
    // again. The placeholder is made first, so a null entry always has one to show.
    m_images.emplace(name, nullptr);
    reportMissingAsset(name, path);
    return m_placeholder.get();
}

void ImageCache::dropUnused(const std::vector<const Image*>& inUse) {
    const std::unordered_set<const Image*> keep(inUse.begin(), inUse.end());
    std::erase_if(m_images, [&](const auto& named) {
        // Null entries stay. The placeholder and the white picture are outside the map and are not
        // touched.
        return named.second && keep.count(named.second.get()) == 0;
    });
}

std::size_t ImageCache::held() const {
    return static_cast<std::size_t>(
        std::count_if(m_images.begin(), m_images.end(),
                      [](const auto& named) { return named.second != nullptr; }));
}

std::vector<std::string> ImageCache::names() const {
    return {m_asked.begin(), m_asked.end()};
}

Image* ImageCache::white() {
    if (!m_white) m_white = std::make_unique<Image>(1, 1, solid(1, 1, 255, 255, 255));
    return m_white.get();
}

bool ImageCache::isPlaceholder(const Image* image) const {
    // Until a picture has failed m_placeholder is null, and a null image would match it without
    // the first test.
    return image != nullptr && image == m_placeholder.get();
}

}  // namespace fretbloom::engine
