// The picture loader: any file becomes a picture whose pixels match its size, or the
// placeholder, and never costs more than the largest picture allowed.

#include <cstdlib>

#include "engine/image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fbfuzz;
    static QuietEngine quiet;  // for the trace line of a refused file
    writeInput("fuzz.png", data, size);
    fe::ImageCache cache(scratchDir());
    const fe::Image* image = cache.get("fuzz.png");
    if (image == nullptr) std::abort();
    const int w = image->width(), h = image->height();
    if (w < 1 || h < 1 || w > fe::kMaxPictureSide || h > fe::kMaxPictureSide) std::abort();
    if (image->pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        std::abort();
    // Asked again, the cache hands out the same picture without reading the file.
    if (cache.get("fuzz.png") != image) std::abort();
    return 0;
}
