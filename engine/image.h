#pragma once
// RGBA pictures shared by every backend. A picture file is decoded when it is first asked
// for, headless runs included, so that a damaged file is found (and traced) at once. Images
// live in the ImageCache (or in the node that rasterised them, for labels). Once a backend
// keeps a picture's pixels in a texture of its own, the picture may let its copy go and
// decode the file again when they are asked for (a shot).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace fretbloom::engine {

// Twice the widest picture the game draws; a header past it is refused before decoding.
inline constexpr int kMaxPictureSide = 4096;

class Image {
  public:
    // source: the file the pixels were decoded from, which can give them again; empty when
    // none can.
    Image(int width, int height, std::vector<std::uint8_t> rgba, std::string source = {});
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    [[nodiscard]] std::uint64_t id() const { return m_id; }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] std::uint32_t generation() const { return m_generation; }
    // Rows top to bottom, 4 bytes a pixel, not premultiplied; decoded again from the source
    // file when they were let go. Main thread only.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    // Every pixel's alpha is 255 (worked out when first asked).
    [[nodiscard]] bool opaque() const;
    // Lets the pixels go, for a backend that keeps them in a texture: a picture read from a
    // file gives them back from the file when asked; any other image keeps them.
    void releasePixels() const;
    [[nodiscard]] bool holdsPixels() const { return !m_released; }

    void replace(int width, int height, std::vector<std::uint8_t> rgba);

  private:
    std::uint64_t m_id;
    int m_width;
    int m_height;
    std::uint32_t m_generation = 1;
    // Let go and taken back without changing what the image shows.
    mutable std::vector<std::uint8_t> m_rgba;
    mutable bool m_released = false;
    mutable signed char m_opaque = -1;  // -1: not worked out yet
    std::string m_source;
};

// Loads pictures by file name from the resources folder, once each. A file that cannot be
// read or decoded, or whose header declares more than kMaxPictureSide pixels on a side,
// becomes the 64 x 64 magenta placeholder (whatever its header says) and one
// "asset missing" trace line. At each screen change the engine drops the pictures that no
// running scene uses, so that memory holds about one screen's pictures.
class ImageCache {
  public:
    explicit ImageCache(std::string resourcesDir);
    ~ImageCache();

    [[nodiscard]] Image* get(const std::string& name);
    [[nodiscard]] Image* white();  // 1 x 1, for untextured quads
    [[nodiscard]] bool isPlaceholder(const Image* image) const;
    // Frees the pictures not in `inUse`, and so their textures. A missing picture stays
    // known, and is reported once only.
    void dropUnused(const std::vector<const Image*>& inUse);
    // Pictures decoded and held.
    [[nodiscard]] std::size_t held() const;
    // Every name asked for so far, missing and dropped ones included.
    [[nodiscard]] std::vector<std::string> names() const;
    [[nodiscard]] const std::string& resourcesDir() const { return m_dir; }

  private:
    std::string m_dir;
    std::unordered_map<std::string, std::unique_ptr<Image>> m_images;  // null: missing
    std::set<std::string> m_asked;
    std::unique_ptr<Image> m_placeholder;
    std::unique_ptr<Image> m_white;
};

}  // namespace fretbloom::engine
