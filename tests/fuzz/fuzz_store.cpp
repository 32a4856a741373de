// The store file reader: any file is read whole or refused whole, and what it read, written
// back, reads again as the same values.

#include <cmath>
#include <cstdlib>

#include "engine/store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool same(const fretbloom::engine::Store::Value& a, const fretbloom::engine::Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || *fa == fb;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fbfuzz;
    static QuietEngine quiet;  // for the note of an unreadable file
    const std::string path = writeInput("store", data, size);
    fe::Store store(path);
    // The keys the game and its host read, whatever the file held.
    (void)store.getBool("rectads", false);
    (void)store.getBool("viewScale", false);
    (void)store.getBool("banner_pos_top", false);
    (void)store.getFloat("scaleRate", 0.0f);
    if (store.values().empty()) return 0;
    const std::string copy = scratchDir() + "/store-copy";
    std::filesystem::remove(copy);
    fe::Store written(copy);
    for (const auto& [key, value] : store.values()) written.hostSet(key, value);
    if (!written.flush()) std::abort();
    const fe::Store again(copy);
    if (again.values().size() != store.values().size()) std::abort();
    for (const auto& [key, value] : store.values()) {
        const auto it = again.values().find(key);
        if (it == again.values().end() || !same(it->second, value)) std::abort();
    }
    return 0;
}
