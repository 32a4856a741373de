/*
 * Looks up a recipe's drawing by name, runs it on a fresh canvas and writes the result as a PNG.
 * Canvas's argument readers all go through find, which records each key asked for; once the
 * drawing has returned, that record shows which recipe keys went unused. Bad arguments do not
 * throw: they set the canvas's error, and then no file is written.
 */
#include "tools/assetgen/drawings.h"

#include <charconv>
#include <cmath>

namespace fretbloom::assetgen {

const std::string* Canvas::find(const std::string& key) {
    m_read.insert(key);
    const auto it = recipe->args.find(key);
    return it == recipe->args.end() ? nullptr : &it->second;
}

// The whole value must parse: "12" gives 12, but "12px" stops at the p, so error is set and the
// fallback returned. The drawing runs on after that, and a later bad value replaces the message.
int Canvas::arg(const std::string& key, int fallback) {
    const std::string* v = find(key);
    if (v == nullptr) return fallback;
    int out = fallback;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc{} || end != v->data() + v->size()) {
        error = key + "=" + *v + " is not a whole number";
        return fallback;
    }
    return out;
}

double Canvas::number(const std::string& key, double fallback) {
    const std::string* v = find(key);
    if (v == nullptr) return fallback;
    double out = fallback;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // from_chars also accepts "inf" and "nan", which would pass the first two tests.
    if (ec != std::errc{} || end != v->data() + v->size() || !std::isfinite(out)) {
        error = key + "=" + *v + " is not a number";
        return fallback;
    }
    return out;
}

std::string Canvas::text(const std::string& key, const std::string& fallback) {
    const std::string* v = find(key);
    return v == nullptr ? fallback : *v;
}

Rgb Canvas::colour(const std::string& key, Rgb fallback) {
    const std::string* v = find(key);
    if (v == nullptr) return fallback;
    Rgb c;
    if (!colourByName(*v, c)) {
        error = "unknown colour '" + *v + "'";
        return fallback;
    }
    return c;
}

std::string Canvas::unread() const {
    std::string keys;
    for (const auto& [key, value] : recipe->args) {
        if (m_read.count(key) == 0) keys += (keys.empty() ? "'" : ", '") + key + "'";
    }
    return keys;
}

const std::map<std::string, DrawFn>& drawings() {
    // Built once, on first use. Worker threads share it, which works because a function's static
    // is initialised under a lock.
    static const std::map<std::string, DrawFn> all = [] {
        std::map<std::string, DrawFn> m;
        addScreenDrawings(m);
        addPlayDrawings(m);
        addRepairDrawings(m);
        addShopDrawings(m);
        addWebDrawings(m);
        return m;
    }();
    return all;
}

namespace {

// The same name gives the same seed on each run, so what a drawing derives from its seed stays put
// until the row is renamed.
std::uint64_t hashName(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

}  // namespace

bool drawPicture(const Row& row, const std::string& dataDir, const std::string& outPath,
                 std::string& error) {
    auto it = drawings().find(row.recipe.drawing);
    if (it == drawings().end()) {
        error = "unknown drawing '" + row.recipe.drawing + "'";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.width, row.height);
    cairo_t* cr = cairo_create(surface);
    Canvas canvas;
    canvas.cr = cr;
    canvas.w = row.width;
    canvas.h = row.height;
    canvas.recipe = &row.recipe;
    canvas.dataDir = dataDir;
    canvas.seed = hashName(row.name);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    it->second(canvas);
    // The drawing's own error goes first: one that returned early may not have read all its keys.
    if (const std::string keys = canvas.unread(); canvas.error.empty() && !keys.empty())
        canvas.error = "drawing '" + row.recipe.drawing + "' takes no argument " + keys;
    bool ok = canvas.error.empty();
    if (!ok) error = canvas.error;
    // A cairo context keeps its first error, so one check here covers the surface's creation and
    // the calls made on cr.
    if (ok && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(cairo_status(cr));
        ok = false;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok && cairo_surface_write_to_png(surface, outPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + outPath;
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace fretbloom::assetgen
