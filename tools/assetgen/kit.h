#pragma once
// The drawing kit: every picture is composed from these few calls, so the whole set keeps one
// look (flat fills, one gloss, one soft inner shade, warm ink outlines with round joins).
// Kit coordinates are Cairo's: origin top-left, y down, one unit per design point.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace fretbloom::assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

[[nodiscard]] constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

namespace palette {
inline constexpr Rgb sky = hex(0x4FC3F7);
inline constexpr Rgb sun = hex(0xFFD54F);
inline constexpr Rgb tangerine = hex(0xFF8A3D);
inline constexpr Rgb cherry = hex(0xEF5350);
inline constexpr Rgb leaf = hex(0x66BB6A);
inline constexpr Rgb grape = hex(0x9575CD);
inline constexpr Rgb bubblegum = hex(0xF06292);
inline constexpr Rgb honey = hex(0xE0A25B);
inline constexpr Rgb darkWood = hex(0x8D5524);
inline constexpr Rgb cream = hex(0xFFF3E0);
inline constexpr Rgb ink = hex(0x3E2723);
inline constexpr Rgb white = hex(0xFFFFFF);
}  // namespace palette

// A palette colour by its name in the manifest ("sky", "leaf", ...); false if unknown.
bool colourByName(const std::string& name, Rgb& out);
[[nodiscard]] Rgb mix(Rgb a, Rgb b, double t);
[[nodiscard]] Rgb lighter(Rgb c, double t = 0.35);
[[nodiscard]] Rgb darker(Rgb c, double t = 0.25);

// Outline widths from the art direction.
namespace line {
inline constexpr double large = 4, small = 3, detail = 2;
}

// Small deterministic generator for wobbles and grain; seeded per picture.
class Dice {
  public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t m_state;
};

using PathFn = std::function<void(cairo_t*)>;

void setColour(cairo_t* cr, Rgb c, double alpha = 1);

// Path builders (add to the current path; nothing is painted).
void roundedBoxPath(cairo_t* cr, double x, double y, double w, double h, double radius = -1);
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble,
              std::uint64_t seed);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDegrees = 0);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// The kit's painted shapes.
// Flat fill, then (when glossy) the gloss highlight and the inner shade, then the ink outline.
void shape(cairo_t* cr, const PathFn& path, Rgb fill, double outline, bool glossy = true,
           double alpha = 1);
void roundedBox(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double outline,
                double radius = -1, bool glossy = true);
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill, double outline,
          std::uint64_t seed, double wobble = 0.06);
void star(cairo_t* cr, double cx, double cy, double outer, Rgb fill, double outline,
          double turnDegrees = 0);
// Soft ellipse shadow under a floating object, centred on (cx, cy).
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);
// Paints art with a soft ink copy of its outline below and to the right, for things that float
// over the scene while held.
void floating(cairo_t* cr, const std::function<void(cairo_t*)>& art, double dx = 5, double dy = 7);
// White highlight (35 %) in the top-left third of the path's extents; clipped to the path.
void gloss(cairo_t* cr, const PathFn& path);
// Paints a round glow of one colour from radius r0 to r1; stops are (offset, alpha) pairs.
void radialGlow(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb colour,
                std::initializer_list<std::pair<double, double>> stops);
// Draws art, scaled and centred so that what it inks fills w x h less the margin.
void fitted(cairo_t* cr, double w, double h, double margin, const PathFn& art);
// Draws art shrunk about the point (ax, ay), if need be, so that it stays margin inside the
// w x h picture on the sides away from the point; a held tool keeps its working tip where the
// game expects it.
void fittedAbout(cairo_t* cr, double w, double h, double margin, double ax, double ay,
                 const PathFn& art);
// Ink at about 15 % along the bottom-right edge; clipped to the path.
void innerShade(cairo_t* cr, const PathFn& path);
// A music note (head, stem, flag) whose head centre is (cx, cy); size is the note's height.
void noteGlyph(cairo_t* cr, double cx, double cy, double size, Rgb fill, double outline,
               bool twin = false);
// Wavy grain lines over the path, in a darker shade of the wood.
void woodGrain(cairo_t* cr, const PathFn& path, Rgb wood, std::uint64_t seed, double spacing = 14,
               bool vertical = false);
// A soft vertical gradient over the whole picture.
void gradientFill(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
// A thick round-capped line with an ink outline (strings, handles, arrows).
void inkLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb fill,
             double outline);

struct TextStyle {
    double size = 40;
    Rgb fill = palette::white;
    double outline = 4;   // ink outline width outside the letters; 0 for none
    double maxWidth = 0;  // fit: shrink (not below 22) and then condense to this width
    double minSize = 22;
};
// Text in the game's rounded font, centred on (cx, cy) (the middle of its capitals).
void text(cairo_t* cr, const std::string& words, double cx, double cy, const TextStyle& style);
// Width the text would take at this size.
double textWidth(const std::string& words, double size);

// Loads the rounded font from its file once, before any drawing thread starts.
bool loadKitFont(const std::string& path, std::string& error);

}  // namespace fretbloom::assetgen
