/*
 * Reads a file in binary chunks into either kind of buffer through one shared template.
 */
#include "engine/file_util.h"

#include <cstdio>
#include <memory>

namespace fretbloom::engine {

namespace {
template <class Buffer>
bool readInto(const std::string& path, Buffer& out) {
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    char chunk[65536];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        out.insert(out.end(), chunk, chunk + n);
        // A short read means end of file or an error, told apart below. A file of exactly 65536
        // bytes takes a second read, which returns 0.
        if (n < sizeof chunk) break;
    }
    if (std::ferror(f.get()) != 0) {
        out.clear();
        return false;
    }
    return true;
}
}  // namespace

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    return readInto(path, out);
}

bool readWholeFile(const std::string& path, std::string& out) {
    return readInto(path, out);
}

}  // namespace fretbloom::engine
