// The web page's home-screen icons: the start screen's guitar badge on a sky tile, in a
// rounded tile for browsers and full-bleed for launchers that cut their own shape.

#include "tools/assetgen/drawings.h"
#include "tools/assetgen/parts.h"

namespace fretbloom::assetgen {

namespace {

using namespace palette;

void appIcon(Canvas& c) {
    const double s = c.w;
    const bool bleed = c.arg("bleed", 0) != 0;
    // Outlines grow with the icon so that they read at 192 and at 512 pixels alike.
    const double outline = line::large * s / 192;
    if (bleed) {
        gradientFill(c.cr, c.w, c.h, lighter(sky, 0.3), sky);
    } else {
        roundedBox(c.cr, outline, outline, s - 2 * outline, s - 2 * outline, sky, outline, s * 0.2);
    }
    // A launcher's mask keeps the middle 80 %: the badge stays inside it.
    const double k = bleed ? 0.7 : 0.84;
    const double cx = s / 2, cy = s / 2;
    dropShadow(c.cr, cx, cy + s * 0.4 * k, s * 0.32 * k, s * 0.05 * k);
    star(c.cr, cx, cy - s * 0.02 * k, s * 0.47 * k, sun, outline);
    shape(
        c.cr, [=](cairo_t* cr) { ellipsePath(cr, cx, cy, s * 0.3 * k, s * 0.3 * k); },
        lighter(sky, 0.45), outline);
    GuitarPose g;
    g.type = 1;
    g.length = s * 0.62 * k;
    g.x = cx - g.length * 0.32;
    g.y = cy - g.length * 0.46;
    g.angle = 60;
    drawGuitar(c.cr, g);
}

}  // namespace

void addWebDrawings(std::map<std::string, DrawFn>& out) {
    out["app_icon"] = appIcon;
}

}  // namespace fretbloom::assetgen
