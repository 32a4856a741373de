/*
 * Recognises and parses the options shared by the hosts. Each field is written only after its
 * value has passed the checks, so a bad value leaves the earlier setting in place.
 */
#include "host/options.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace fretbloom::host {

bool isSharedOption(const std::string& arg) {
    // A name added here also needs a branch in readSharedOption, or it ends as an unknown option.
    return arg == "--seed" || arg == "--banner" || arg == "--banner-scale";
}

// No exceptions here: the web build runs without them.
bool readSharedOption(const std::string& arg, const std::string& value, HostOptions& out,
                      std::string& error) {
    if (arg == "--seed") {
        std::uint64_t seed = 0;
        const char* end = value.data() + value.size();
        const auto [used, ec] = std::from_chars(value.data(), end, seed);
        // Parsing stops at the first character that doesn't fit, so "12x" fails on `used != end`;
        // "-1" and numbers beyond 64 bits fail through `ec`.
        if (value.empty() || ec != std::errc() || used != end) {
            error = "bad --seed '" + value + "': expected a whole number";
            return false;
        }
        out.seed = seed;
    } else if (arg == "--banner") {
        if (value != "top" && value != "bottom") {
            error = "bad --banner '" + value + "': expected top or bottom";
            return false;
        }
        out.banner = value;
    } else if (arg == "--banner-scale") {
        char* end = nullptr;
        errno = 0;
        const float scale = std::strtof(value.c_str(), &end);
        // strtof never clears errno, hence the reset before it. `!(scale > 0)` also refuses NaN,
        // which `scale <= 0` would let through.
        if (end == value.c_str() || *end != '\0' || errno == ERANGE || !(scale > 0) || scale > 1) {
            error = "bad --banner-scale '" + value + "': expected a number in (0, 1]";
            return false;
        }
        out.bannerScale = scale;
    } else {
        error = "unknown option '" + arg + "'";
        return false;
    }
    return true;
}

}  // namespace fretbloom::host
