/*
 * Builds pictures from closures that add outlines to a Cairo path. shape() replays such a closure
 * for the fill, inner shade, gloss and outline, so every replay must give the same result; seeding
 * Dice inside blobPath() ensures that for wobbly outlines. fitted() and fittedAbout() instead
 * record finished art, measure its ink and paint it scaled. Lettering depends on loadKitFont()
 * having filled the one shared face, which textWidth() and text() both select through useFont().
 * Painters that change line, font or clip settings do so between a save and a restore.
 */
#include "tools/assetgen/kit.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace fretbloom::assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Null until loadKitFont() succeeds, and not replaced afterwards. Nothing locks it, so drawing
// threads may only read it. While it is null, Cairo falls back to its default face.
cairo_font_face_t* g_face = nullptr;
}  // namespace

// Names match exactly, case included: "darkwood" is found, "darkWood" is not. An unknown name
// leaves out untouched.
bool colourByName(const std::string& name, Rgb& out) {
    static const std::map<std::string, Rgb> names = {
        {"sky", palette::sky},
        {"sun", palette::sun},
        {"tangerine", palette::tangerine},
        {"cherry", palette::cherry},
        {"leaf", palette::leaf},
        {"grape", palette::grape},
        {"bubblegum", palette::bubblegum},
        {"honey", palette::honey},
        {"darkwood", palette::darkWood},
        {"cream", palette::cream},
        {"ink", palette::ink},
        {"white", palette::white},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Linear per channel: t = 0 gives a, t = 1 gives b. t is not clamped, so values outside 0 to 1
// overshoot the two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, palette::white, t);
}
// Goes towards the warm ink rather than black: white with t = 0.25 gets a red of 1 + (0.243 - 1) *
// 0.25, about 0.81.
Rgb darker(Rgb c, double t) {
    return mix(c, palette::ink, t);
}

// A linear congruential step that relies on unsigned wrap-around at 64 bits. Each call advances
// the state, so adding or reordering calls changes every later value drawn from the same seed.
double Dice::next() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Dropping 11 bits leaves 53, as many as a double holds exactly; dividing by 2^53 then keeps
    // the result below 1.
    return static_cast<double>(m_state >> 11) / 9007199254740992.0;
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedBoxPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A negative radius means a fifth of the shorter side, so a 100 x 40 box gets 8. The cap below
    // stops opposite corners from overlapping: a radius of 30 on that box becomes 20.
    double r = radius < 0 ? std::min(w, h) / 5 : radius;
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to whatever point the path
    // ended on.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The unit circle is stretched only while the path is built. Restoring before any stroke keeps the
// pen round, so outlines have even width. Neither radius may be zero, because Cairo puts the
// context in an error state on such a scale.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble,
              std::uint64_t seed) {
    // Seeded afresh on each call, so repeated calls for fill, clip and outline trace the same
    // blob.
    Dice dice(seed);
    constexpr int n = 8;
    double rad[n];
    // One factor per point, shared by both axes: a wobble of 0.06 keeps each point between 94 %
    // and 106 % of its distance from the centre.
    for (double& r : rad) r = 1 + dice.range(-wobble, wobble);
    auto pt = [&](int i, double& x, double& y) {
        double a = 2 * kPi * i / n;
        x = cx + std::cos(a) * rx * rad[i % n];
        y = cy + std::sin(a) * ry * rad[i % n];
    };
    // Smooth closed curve through the points (Catmull-Rom as Bezier).
    cairo_new_sub_path(cr);
    double x0, y0;
    pt(0, x0, y0);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i < n; ++i) {
        double xa, ya, xb, yb, xc, yc, xd, yd;
        // Each segment runs from b to c; a and d are the neighbours that set the tangents. Adding
        // n before the modulo keeps the index of the point before 0 from going negative.
        pt((i + n - 1) % n, xa, ya);
        pt(i, xb, yb);
        pt((i + 1) % n, xc, yc);
        pt((i + 2) % n, xd, yd);
        cairo_curve_to(cr, xb + (xc - xa) / 6, yb + (yc - ya) / 6, xc - (xd - xb) / 6,
                       yc - (yd - yb) / 6, xc, yc);
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDegrees) {
    cairo_new_sub_path(cr);
    // With y pointing down, minus a quarter turn puts the first tip straight up when turnDegrees
    // is 0.
    const double turn = turnDegrees * kPi / 180 - kPi / 2;
    // Tips and notches alternate, so five points give ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = turn + kPi * i / points;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Paints the whole clip area, not just a disc. Cairo extends the end colours of a gradient, so a
// last stop with alpha above 0 tints everything beyond r1. The gradient also stays set as the
// source afterwards.
void radialGlow(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb colour,
                std::initializer_list<std::pair<double, double>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    for (const auto& [offset, alpha] : stops) {
        cairo_pattern_add_color_stop_rgba(g, offset, colour.r, colour.g, colour.b, alpha);
    }
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

namespace {

// The art as a recording, and where its ink lies in its own coordinates.
struct Recording {
    // A null extent makes the recording unbounded, so art may draw at any coordinates, negative
    // ones included. It runs just once, and the ink box is read after its context is finished.
    explicit Recording(const PathFn& art)
        : surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)) {
        cairo_t* rc = cairo_create(surface);
        art(rc);
        cairo_destroy(rc);
        cairo_recording_surface_ink_extents(surface, &x0, &y0, &w, &h);
    }
    ~Recording() { cairo_surface_destroy(surface); }
    // The destructor releases the surface, so a copy would release it twice.
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Paints the art scaled by s so that its point (fromX, fromY) lands on (toX, toY).
    void paint(cairo_t* cr, double s, double fromX, double fromY, double toX, double toY) const {
        cairo_save(cr);
        cairo_translate(cr, toX, toY);
        cairo_scale(cr, s, s);
        // Transforms apply to the art in reverse order: the from point moves to the origin, is
        // scaled there, and is then carried to its target.
        cairo_translate(cr, -fromX, -fromY);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    cairo_surface_t* surface;
    double x0 = 0, y0 = 0, w = 0, h = 0;
};

}  // namespace

// The margin is the total for both sides. Ink of 200 x 100 in a 100 x 100 picture with margin 10
// gets s = min(0.45, 0.9) and is drawn 90 x 45 at (5, 27.5).
void fitted(cairo_t* cr, double w, double h, double margin, const PathFn& art) {
    const Recording rec(art);
    // Art without ink has no size to divide by, so nothing is painted.
    if (rec.w <= 0 || rec.h <= 0) return;
    const double s = std::min((w - margin) / rec.w, (h - margin) / rec.h);
    rec.paint(cr, s, rec.x0, rec.y0, (w - rec.w * s) / 2, (h - rec.h * s) / 2);
}

void fittedAbout(cairo_t* cr, double w, double h, double margin, double ax, double ay,
                 const PathFn& art) {
    const Recording rec(art);
    // The largest factor up to 1 that brings the far sides in: ink reaching d beyond the point
    // where there is room r must shrink to r / d. The sides next to the point are left alone,
    // so what sits at the tip (a mist, a pin) does not shrink the tool and every frame of it
    // keeps one size.
    double s = 1;
    auto limit = [&s](double room, double reach) {
        if (reach > room && reach > 0) s = std::min(s, std::max(0.0, room) / reach);
    };
    // Here the margin counts per side. With w = 100, margin 10 and ax = 80, the room on the left
    // is 70; ink starting at x = -20 reaches 100, so s becomes 0.7. A point exactly in the middle
    // of an axis sets no limit on that axis.
    if (ax > w / 2) limit(ax - margin, ax - rec.x0);
    if (ax < w / 2) limit(w - margin - ax, rec.x0 + rec.w - ax);
    if (ay > h / 2) limit(ay - margin, ay - rec.y0);
    if (ay < h / 2) limit(h - margin - ay, rec.y0 + rec.h - ay);
    rec.paint(cr, s, ax, ay, ax, ay);
}

namespace {
struct Extents {
    double x0, y0, x1, y1;
};

// Clips to the path and says where it lies; the caller saves and restores around it.
Extents clipTo(cairo_t* cr, const PathFn& path) {
    Extents e{};
    cairo_new_path(cr);
    path(cr);
    cairo_path_extents(cr, &e.x0, &e.y0, &e.x1, &e.y1);
    cairo_clip(cr);
    return e;
}
}  // namespace

void gloss(cairo_t* cr, const PathFn& path) {
    cairo_save(cr);
    const auto [x0, y0, x1, y1] = clipTo(cr, path);
    const double w = x1 - x0, h = y1 - y0;
    // Long thin shapes get a small highlight near their top-left end, not a streak.
    const double rx = std::min(w * 0.26, h * 0.45), ry = std::min(h * 0.15, w * 0.12);
    ellipsePath(cr, x0 + std::min(w * 0.33, rx * 1.4), y0 + h * 0.26, rx, ry);
    setColour(cr, palette::white, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

void innerShade(cairo_t* cr, const PathFn& path) {
    cairo_save(cr);
    const auto [x0, y0, x1, y1] = clipTo(cr, path);
    const double w = x1 - x0, h = y1 - y0;
    // The same outline shifted up-left leaves a crescent along the bottom-right edge.
    cairo_rectangle(cr, x0 - 10, y0 - 10, w + 20, h + 20);
    cairo_save(cr);
    // The crescent is 8 % of the shorter side but at least 3 units: 4 for a 100 x 50 box, 3 for a
    // 20 x 20 one.
    const double d = std::max(3.0, std::min(w, h) * 0.08);
    cairo_translate(cr, -d, -d);
    // Added to the rectangle already in the path, so a closure that began with cairo_new_path()
    // would lose it. The even-odd rule then fills the rectangle except where this shifted outline
    // covers it.
    path(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, palette::ink, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A glossy, outlined shape calls path five times. alpha affects the fill and the outline, while
// shade and gloss keep their own strengths. The stroke comes last to cover the edges of both, and
// straddles the path, half of its width inside.
void shape(cairo_t* cr, const PathFn& path, Rgb fill, double outline, bool glossy, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    setColour(cr, fill, alpha);
    cairo_fill(cr);
    if (glossy) {
        innerShade(cr, path);
        gloss(cr, path);
    }
    if (outline > 0) {
        cairo_new_path(cr);
        path(cr);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, palette::ink, alpha);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double outline,
                double radius, bool glossy) {
    shape(
        cr, [=](cairo_t* c) { roundedBoxPath(c, x, y, w, h, radius); }, fill, outline, glossy);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill, double outline,
          std::uint64_t seed, double wobble) {
    shape(
        cr, [=](cairo_t* c) { blobPath(c, cx, cy, rx, ry, wobble, seed); }, fill, outline);
}

void star(cairo_t* cr, double cx, double cy, double outer, Rgb fill, double outline,
          double turnDegrees) {
    shape(
        cr, [=](cairo_t* c) { starPath(c, cx, cy, outer, outer * 0.5, 5, turnDegrees); }, fill,
        outline);
}

// The gradient is set after the scale, so it stretches with the unit circle and fades to nothing
// exactly at the ellipse's edge. The default alpha of 0.28 has dropped to 0.168 at 60 % of the way
// out.
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, palette::ink.r, palette::ink.g, palette::ink.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, palette::ink.r, palette::ink.g, palette::ink.b,
                                      alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, palette::ink.r, palette::ink.g, palette::ink.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void floating(cairo_t* cr, const std::function<void(cairo_t*)>& art, double dx, double dy) {
    // The group isolates art's state changes and captures its pixels, so art runs once although
    // its picture is used six times.
    cairo_push_group(cr);
    art(cr);
    cairo_pattern_t* picture = cairo_pop_group(cr);
    // The shadow is the picture's own alpha, softened by painting it a few times around.
    cairo_save(cr);
    const double spread[][2] = {{0, 0}, {1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}};
    for (const auto& o : spread) {
        cairo_save(cr);
        cairo_translate(cr, dx + o[0], dy + o[1]);
        // Where all five copies overlap, the opacity adds up to 1 - 0.93^5, about 0.30; at the rim
        // fewer overlap, which gives the soft edge.
        setColour(cr, palette::ink, 0.07);
        cairo_mask(cr, picture);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_set_source(cr, picture);
    cairo_paint(cr);
    cairo_pattern_destroy(picture);
}

// For size 100 the head radius is 20 before widening, the stem is 8.5 wide and its top lies 78
// above cy. A twin's second head sits 62 to the right and 12 higher.
void noteGlyph(cairo_t* cr, double cx, double cy, double size, Rgb fill, double outline,
               bool twin) {
    const double hr = size * 0.2;  // head radius
    const double stem = size * 0.085;
    auto head = [=](cairo_t* c, double x, double y) {
        cairo_save(c);
        cairo_translate(c, x, y);
        cairo_rotate(c, -0.35);
        cairo_scale(c, hr * 1.25, hr);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c);
    };
    const double top = cy - size * 0.78;
    const double sx = cx + hr * 1.05;
    const double gap = size * 0.62;
    auto path = [=](cairo_t* c) {
        head(c, cx, cy);
        cairo_new_sub_path(c);
        cairo_rectangle(c, sx - stem, top, stem, cy - top);
        if (twin) {
            head(c, cx + gap, cy - size * 0.12);
            cairo_new_sub_path(c);
            cairo_rectangle(c, sx + gap - stem, top - size * 0.12, stem, cy - top);
            // Beam joining both stems.
            cairo_new_sub_path(c);
            // The beam rises by the same 0.12 as the second head and is 0.18 of size deep at both
            // ends.
            cairo_move_to(c, sx - stem, top);
            cairo_line_to(c, sx + gap, top - size * 0.12);
            cairo_line_to(c, sx + gap, top + size * 0.06);
            cairo_line_to(c, sx - stem, top + size * 0.18);
            cairo_close_path(c);
        } else {
            cairo_new_sub_path(c);
            cairo_move_to(c, sx - stem, top);
            cairo_curve_to(c, sx + size * 0.1, top + size * 0.1, sx + size * 0.34, top + size * 0.2,
                           sx + size * 0.2, top + size * 0.45);
            cairo_curve_to(c, sx + size * 0.2, top + size * 0.3, sx + size * 0.05,
                           top + size * 0.24, sx - stem / 2, top + size * 0.24);
            cairo_close_path(c);
        }
    };
    // Outline everything first, then fill, so the overlaps merge into one glyph.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (outline > 0) {
        cairo_new_path(cr);
        path(cr);
        // Doubled because the fill painted later hides the inner half, leaving outline units
        // visible outside the glyph.
        cairo_set_line_width(cr, outline * 2);
        setColour(cr, palette::ink);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    path(cr);
    // The parts all run the same way round, so the winding rule keeps their overlaps filled;
    // even-odd would cut holes where stem and head meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_new_path(cr);
    head(cr, cx - hr * 0.35, cy - hr * 0.3);
    cairo_save(cr);
    cairo_new_path(cr);
    ellipsePath(cr, cx - hr * 0.4, cy - hr * 0.35, hr * 0.45, hr * 0.25);
    setColour(cr, palette::white, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

// a runs across the grain and b along it. The same seed gives the same lines. spacing must be
// positive, or a would never reach a1.
void woodGrain(cairo_t* cr, const PathFn& path, Rgb wood, std::uint64_t seed, double spacing,
               bool vertical) {
    Dice dice(seed);
    cairo_save(cr);
    const auto [x0, y0, x1, y1] = clipTo(cr, path);
    setColour(cr, darker(wood, 0.3), 0.28);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double a0 = vertical ? x0 : y0, a1 = vertical ? x1 : y1;
    const double b0 = vertical ? y0 : x0, b1 = vertical ? y1 : x1;
    // With spacing 14, the first line lies 4.2 to 14 units in and the following gaps are 9.8 to
    // 18.2.
    for (double a = a0 + spacing * dice.range(0.3, 1); a < a1;
         a += spacing * dice.range(0.7, 1.3)) {
        const double amp = spacing * dice.range(0.1, 0.35);
        const double phase = dice.range(0, 6.28);
        const double wave = dice.range(80, 200);
        bool first = true;
        // Sampled every 8 units and carried past b1, so that the line reaches the far edge; the
        // clip trims the excess.
        for (double b = b0; b <= b1 + 8; b += 8) {
            double off = a + amp * std::sin(b / wave * 6.28 + phase);
            double x = vertical ? off : b, y = vertical ? b : off;
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void gradientFill(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_save(cr);
    // The source keeps its own reference to the gradient, so destroying it after the restore is
    // enough to free it.
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

// A width of 10 with outline 3 strokes 16 in ink and then 10 in fill, leaving 3 on each side. The
// round caps reach beyond both end points by half the stroke width.
void inkLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb fill,
             double outline) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    if (outline > 0) {
        cairo_set_line_width(cr, width + 2 * outline);
        setColour(cr, palette::ink);
        // Keeps the path so that the fill stroke can reuse it.
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, width);
    setColour(cr, fill);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The first success wins: later calls return true without looking at path. After a failure the
// face stays null, error is set, and another call may try again with the library already started.
bool loadKitFont(const std::string& path, std::string& error) {
    if (g_face) return true;
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        error = "cannot read font " + path;
        return false;
    }
    // Cairo's face refers to the FreeType face, which therefore has to stay open for as long as
    // text is drawn.
    g_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    return true;
}

namespace {

void useFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, g_face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // Without hinting, widths grow in proportion to size, which the shrinking in text() relies on.
    // Grey antialiasing avoids coloured fringes.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

// Measures on a 1 x 1 scratch surface, with the same font settings as text(). The result is the
// advance, so it counts spaces at the ends too.
double textWidth(const std::string& words, double size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    useFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, words.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.x_advance;
}

void text(cairo_t* cr, const std::string& words, double cx, double cy, const TextStyle& style) {
    double size = style.size;
    double squeeze = 1;
    if (style.maxWidth > 0) {
        // The outline takes its share of the width on both sides. With maxWidth 200 and outline 4
        // the room is 192: words 300 wide at size 40 shrink to 25.6, while words 400 wide stop at
        // 22, where they still take 220 and are squeezed to about 0.87.
        const double room = style.maxWidth - 2 * style.outline;
        double w = textWidth(words, size);
        if (w > room) size = std::max(style.minSize, size * room / w);
        w = textWidth(words, size);
        if (w > room) squeeze = room / w;
    }
    cairo_save(cr);
    useFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, words.c_str(), &e);
    cairo_text_extents_t caps;
    // Measuring a fixed capital keeps the baseline the same for all words, whether or not they
    // have descenders. y_bearing is negative above the baseline, so capitals 28 high put it 14
    // below cy.
    cairo_text_extents(cr, "H", &caps);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, -e.x_advance / 2, -caps.y_bearing / 2);
    // Letters become a path so that they can be stroked and filled; stroking first lets the fill
    // cover the inner half of the doubled line.
    cairo_text_path(cr, words.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.outline > 0) {
        cairo_set_line_width(cr, style.outline * 2);
        setColour(cr, palette::ink);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace fretbloom::assetgen
