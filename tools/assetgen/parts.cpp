/*
 * Draws the shared icons, buttons, word plates and guitars onto a cairo context. Sizes are derived
 * from the box or length passed in, with lower limits that keep lines and words from getting too
 * thin or small. Work is done back to front, so the order of the drawing calls decides what covers
 * what. Buttons place an icon through the icon routine, and the guitar builds its body from
 * outline points run through the smooth curve. Code that moves the origin or sets a clip does so
 * between a save and a restore, so the caller's coordinates survive.
 */
#include "tools/assetgen/parts.h"

#include <algorithm>
#include <cmath>

namespace fretbloom::assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Draws one Bezier curve from each point b to the next point c. The handles run parallel to the
// line between a point's two neighbours, so curves meet without a corner. For (0,0), (6,0), (6,6),
// (0,6) the first curve has handles (1,-1) and (5,-1). The list must hold at least one point,
// since p[0] is read at once.
void smoothPath(cairo_t* cr, const std::vector<Pt>& p) {
    const size_t n = p.size();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 away keeps the unsigned index from wrapping below zero at i =
        // 0, where the previous point is the last one.
        const Pt& a = p[(i + n - 1) % n];
        const Pt& b = p[i];
        const Pt& c = p[(i + 1) % n];
        const Pt& d = p[(i + 2) % n];
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
    cairo_close_path(cr);
}

Rgb guitarColour(int type) {
    switch (type) {
        case 2:
            return palette::cherry;
        case 3:
            return palette::sky;
        case 4:
            return palette::grape;
        // Type 1 and unknown types end up here, just as bodyOutline falls back to its default
        // shape for them.
        default:
            return palette::honey;
    }
}

bool drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double size) {
    // Half the size, so the factors below run from about -1 to 1 around the centre, with y
    // pointing down.
    const double s = size / 2;
    const double lw = std::max(2.0, size * 0.06);
    const Rgb white = palette::white;
    cairo_save(cr);
    if (icon == "play") {
        shape(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx - s * 0.55, cy - s * 0.75);
                cairo_line_to(c, cx + s * 0.8, cy);
                cairo_line_to(c, cx - s * 0.55, cy + s * 0.75);
                cairo_close_path(c);
            },
            white, lw, false);
    } else if (icon == "house") {
        shape(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx, cy - s * 0.85);
                cairo_line_to(c, cx + s * 0.85, cy - s * 0.05);
                cairo_line_to(c, cx + s * 0.6, cy - s * 0.05);
                cairo_line_to(c, cx + s * 0.6, cy + s * 0.75);
                cairo_line_to(c, cx - s * 0.6, cy + s * 0.75);
                cairo_line_to(c, cx - s * 0.6, cy - s * 0.05);
                cairo_line_to(c, cx - s * 0.85, cy - s * 0.05);
                cairo_close_path(c);
            },
            white, lw, false);
        roundedBox(cr, cx - s * 0.2, cy + s * 0.2, s * 0.4, s * 0.55, palette::tangerine, lw * 0.7,
                   s * 0.1, false);
    } else if (icon == "back" || icon == "prev" || icon == "next") {
        // Mirrors the arrow's x offsets; "back" and "prev" give the same left-pointing picture.
        const double dir = icon == "next" ? 1 : -1;
        shape(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx + dir * s * 0.85, cy);
                cairo_line_to(c, cx + dir * s * 0.05, cy - s * 0.75);
                cairo_line_to(c, cx + dir * s * 0.05, cy - s * 0.3);
                cairo_line_to(c, cx - dir * s * 0.75, cy - s * 0.3);
                cairo_line_to(c, cx - dir * s * 0.75, cy + s * 0.3);
                cairo_line_to(c, cx + dir * s * 0.05, cy + s * 0.3);
                cairo_line_to(c, cx + dir * s * 0.05, cy + s * 0.75);
                cairo_close_path(c);
            },
            white, lw, false);
    } else if (icon == "up") {
        shape(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx, cy - s * 0.8);
                cairo_line_to(c, cx + s * 0.8, cy + s * 0.4);
                cairo_line_to(c, cx - s * 0.8, cy + s * 0.4);
                cairo_close_path(c);
            },
            white, lw, false);
    } else if (icon == "more") {
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the column and i / 2 the row, so i = 0 to 3 runs top left, top right,
            // bottom left, bottom right.
            const double dx = (i % 2 ? 1 : -1) * s * 0.38, dy = (i / 2 ? 1 : -1) * s * 0.38;
            roundedBox(cr, cx + dx - s * 0.3, cy + dy - s * 0.3, s * 0.6, s * 0.6, white, lw,
                       s * 0.15, false);
        }
    } else if (icon == "tick") {
        cairo_move_to(cr, cx - s * 0.65, cy + s * 0.02);
        cairo_line_to(cr, cx - s * 0.18, cy + s * 0.5);
        cairo_line_to(cr, cx + s * 0.7, cy - s * 0.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The ink line is wider than the white one by 2 * lw, which leaves a border of lw on
        // either side. At size 100 that is 33 under 21, so 6 each way. The first stroke has to
        // preserve the path for the second.
        cairo_set_line_width(cr, s * 0.42 + 2 * lw);
        setColour(cr, palette::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.42);
        setColour(cr, white);
        cairo_stroke(cr);
    } else if (icon == "cross" || icon == "plus") {
        const double a = icon == "cross" ? kPi / 4 : 0;
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        // Both bars are drawn in ink before either is drawn in white; finishing one bar at a time
        // would put an ink edge across the middle. The path is rebuilt in each pass because
        // cairo_stroke clears it.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, -s * 0.62, 0);
            cairo_line_to(cr, s * 0.62, 0);
            cairo_move_to(cr, 0, -s * 0.62);
            cairo_line_to(cr, 0, s * 0.62);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, s * 0.38 + (pass == 0 ? 2 * lw : 0));
            setColour(cr, pass == 0 ? palette::ink : white);
            cairo_stroke(cr);
        }
    } else if (icon == "cart") {
        cairo_move_to(cr, cx - s * 0.9, cy - s * 0.65);
        cairo_line_to(cr, cx - s * 0.6, cy - s * 0.65);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.6, cy + s * 0.3);
        cairo_set_line_width(cr, s * 0.16 + 2 * lw);
        setColour(cr, palette::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.16);
        setColour(cr, white);
        cairo_stroke(cr);
        shape(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx - s * 0.5, cy - s * 0.45);
                cairo_line_to(c, cx + s * 0.85, cy - s * 0.45);
                cairo_line_to(c, cx + s * 0.65, cy + s * 0.15);
                cairo_line_to(c, cx - s * 0.35, cy + s * 0.15);
                cairo_close_path(c);
            },
            white, lw, false);
        for (double wx : {-0.25, 0.5}) {
            shape(
                cr,
                [=](cairo_t* c) { ellipsePath(c, cx + s * wx, cy + s * 0.6, s * 0.17, s * 0.17); },
                white, lw, false);
        }
    } else {
        // Nothing has been drawn for an unknown name, but the save above still has to be matched
        // before leaving.
        cairo_restore(cr);
        return false;
    }
    cairo_restore(cr);
    return true;
}

void roundButton(cairo_t* cr, double w, double h, Rgb colour, const std::string& icon,
                 const std::string& label) {
    const double m = std::max(3.0, std::min(w, h) * 0.05);
    // The face is shorter than the box by a further 6% of the smaller side, which leaves room
    // below for the shadow. A 200 x 200 box gives m = 10, bw = 180 and bh = 168.
    const double bw = w - 2 * m, bh = h - 2 * m - std::min(w, h) * 0.06;
    dropShadow(cr, w / 2, m + bh * 0.95, bw * 0.45, std::min(w, h) * 0.08);
    const double lw = std::min(w, h) < 70 ? line::small : line::large;
    const bool round = std::abs(w - h) < 1;
    const double radius = round ? bh / 2 : std::min(bw, bh) / 2.2;
    roundedBox(cr, m, m, bw, bh, colour, lw, radius);
    // A lighter rim ring makes the button read as pressable.
    cairo_save(cr);
    // The ring is inset by 1.5 * lw on each side, so width and height lose 3 * lw and the radius
    // 1.5 * lw. That keeps its corners parallel to those of the face.
    roundedBoxPath(cr, m + lw * 1.5, m + lw * 1.5, bw - lw * 3, bh - lw * 3, radius - lw * 1.5);
    cairo_set_line_width(cr, std::max(1.5, lw * 0.6));
    setColour(cr, lighter(colour, 0.45), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Centre of the face, not of the box: 94 rather than 100 for a 200 x 200 button.
    const double cy = m + bh / 2;
    if (label.empty()) {
        drawIcon(cr, icon, w / 2, cy, std::min(bw, bh) * 0.56);
    } else if (round) {
        drawIcon(cr, icon, w / 2, m + bh * 0.34, std::min(bw, bh) * 0.38);
        TextStyle t;
        t.size = std::max(24.0, bh * 0.25);
        t.maxWidth = bw * 0.86;
        t.outline = 3;
        text(cr, label, w / 2, m + bh * 0.74, t);
    } else {
        const double iconSize = bh * 0.6;
        drawIcon(cr, icon, m + bh * 0.55, cy, iconSize);
        TextStyle t;
        t.size = std::max(24.0, bh * 0.38);
        // The icon covers 0.25 to 0.85 of bh from the left edge of the face, and the label is
        // centred in what lies beyond 1.0. For a 400 x 100 box (bw = 390, bh = 84) that space is
        // 306 wide and maxWidth is 297.6.
        t.maxWidth = bw - bh * 1.1;
        t.outline = 3;
        text(cr, label, m + bh * 1.0 + (bw - bh * 1.0) / 2, cy, t);
    }
}

void wordPlate(cairo_t* cr, double w, double h, Rgb colour, const std::string& words) {
    const double m = 4;
    roundedBox(cr, m, m, w - 2 * m, h - 2 * m, colour, line::large, (h - 2 * m) / 2.4);
    TextStyle t;
    t.size = std::max(24.0, (h - 2 * m) * 0.52);
    // Takes half the plate's height off the width to keep words away from the round ends: a 300 x
    // 100 plate leaves 292 - 46 = 246.
    t.maxWidth = w - 2 * m - (h - 2 * m) * 0.5;
    text(cr, words, w / 2, h / 2, t);
}

namespace {

// Body outlines in body units: u from 0 (neck side) to 1 (end), v across (-0.5..0.5).
std::vector<Pt> bodyOutline(int type) {
    switch (type) {
        case 2:
            // Points with u = -0.06 are the two horns, which reach past the body's start towards
            // the head; the first point, at u = 0.12, is the notch between them. The order goes
            // round the outline once, as smoothPath joins neighbours in the list.
            return {{0.12, 0.0},   {0.06, -0.36}, {-0.06, -0.5}, {0.1, -0.52}, {0.38, -0.4},
                    {0.62, -0.47}, {0.9, -0.42},  {1.0, -0.15},  {1.0, 0.15},  {0.9, 0.42},
                    {0.62, 0.47},  {0.38, 0.4},   {0.1, 0.52},   {-0.06, 0.5}, {0.06, 0.36}};
        default:
            // The waist is the pair of points at v = 0.3 on either side, between the smaller bout
            // (0.37) and the larger one (0.49). Each point has its mirror across v = 0, so a
            // change on one side needs the same change on the other.
            return {{0.0, 0.0},    {0.02, -0.3},  {0.16, -0.37}, {0.33, -0.3}, {0.45, -0.3},
                    {0.68, -0.49}, {0.92, -0.42}, {1.0, -0.15},  {1.0, 0.15},  {0.92, 0.42},
                    {0.68, 0.49},  {0.45, 0.3},   {0.33, 0.3},   {0.16, 0.37}, {0.02, 0.3}};
    }
}

}  // namespace

// Where along the body the star guitar's star has its centre.
constexpr double kStarCentre = 0.53;

void drawGuitar(cairo_t* cr, const GuitarPose& g) {
    const double L = g.length;
    const double neck = g.neck > 0 ? g.neck : L * 0.085;
    const Rgb body = guitarColour(g.type);
    const double lw = L > 500 ? line::large : (L > 200 ? line::small : line::detail);
    cairo_save(cr);
    // Moving before turning makes the head tip the pivot. From here on the guitar lies along x,
    // from the head tip at 0 to the body end at L.
    cairo_translate(cr, g.x, g.y);
    cairo_rotate(cr, g.angle * kPi / 180);

    // Body geometry.
    double b0 = 0.5 * L, bl = 0.5 * L, bh = 0.42 * L;
    // The small acoustic starts its body later and makes it narrower, but b0 + bl still equals L,
    // so it also ends at the full length.
    if (g.type == 3) {
        b0 = 0.56 * L;
        bl = 0.44 * L;
        bh = 0.36 * L;
    }
    // Shifts the body, pickguard, knobs, flower and star. Neck, pickups, sound hole, bridge and
    // strings stay on the axis at y = 0, so they still line up with each other.
    const double by = g.bodyShift;
    auto bodyPath = [=](cairo_t* c) {
        // The star doesn't use bodyOutline. At L = 400 its centre is at x = 306 and its larger
        // radius is 92, so it reaches 398 at most.
        if (g.type == 4) {
            // About as wide as the other bodies and ending within the length, so that no point
            // of the star is cut off by its picture; the notch behind it meets the neck.
            starPath(c, b0 + bl * kStarCentre, by, bl * 0.46, bl * 0.33, 5, 90);
            return;
        }
        std::vector<Pt> pts;
        // Scales body units to the guitar: for type 1 at L = 400, the point (0.68, -0.49) lands at
        // x = 200 + 136 = 336 and y = -82.3 when there is no shift.
        for (const Pt& p : bodyOutline(g.type)) pts.push_back({b0 + p.x * bl, by + p.y * bh});
        smoothPath(c, pts);
    };

    // Head.
    const double headLen = L * 0.11;
    auto headPath = [=](cairo_t* c) {
        // Each head shape runs 4 to 6 units past headLen, so the neck, drawn later, overlaps it
        // and no gap shows at the joint.
        if (g.type == 2) {
            cairo_move_to(c, headLen + 4, -neck * 0.5);
            cairo_line_to(c, headLen * 0.2, -neck * 0.95);
            cairo_curve_to(c, -headLen * 0.1, -neck * 0.9, -headLen * 0.05, neck * 0.2,
                           headLen * 0.1, neck * 0.65);
            cairo_line_to(c, headLen + 4, neck * 0.5);
            cairo_close_path(c);
        } else if (g.type == 4) {
            cairo_move_to(c, headLen + 4, -neck * 0.5);
            cairo_line_to(c, 0, -neck * 1.1);
            cairo_line_to(c, headLen * 0.35, 0);
            cairo_line_to(c, 0, neck * 1.1);
            cairo_line_to(c, headLen + 4, neck * 0.5);
            cairo_close_path(c);
        } else {
            roundedBoxPath(c, 0, -neck * 0.7, headLen + 6, neck * 1.4, neck * 0.4);
        }
    };
    // Pegs.
    for (int i = 0; i < 3; ++i) {
        const double px = headLen * (0.25 + 0.25 * i);
        for (double side : {-1.0, 1.0}) {
            // Tuning keys: small ovals sticking out of the head's sides.
            const double pr = std::min(neck * 0.12, L * 0.011);
            // The ovals reach 1.4 * pr from this centre, so their inner edge lies at 0.7 * neck -
            // 0.5 * pr. The head is drawn after them and hides that edge where it is wide enough.
            const double py = side * (neck * 0.7 + pr * 0.9);
            shape(
                cr, [=](cairo_t* c) { ellipsePath(c, px, py, pr * 0.8, pr * 1.4); }, palette::cream,
                lw * 0.7, false);
        }
    }
    const Rgb headColour = g.type == 1 ? palette::darkWood : darker(body, 0.15);
    shape(cr, headPath, headColour, lw);

    // Neck with frets.
    const double n0 = headLen, n1 = b0 + bl * 0.2;
    // The neck runs a fifth of the way into the body, to x = 240 at L = 400 for types other than
    // 3. The path is used twice, for the neck itself and as the clip for the frets.
    auto neckPath = [=](cairo_t* c) {
        roundedBoxPath(c, n0, -neck / 2, n1 - n0, neck, neck * 0.15);
    };
    // Body first so the neck lies on top of it.
    if (L > 150) dropShadow(cr, b0 + bl * 0.55, by + bh * 0.08, bl * 0.55, bh * 0.5, 0.18);
    shape(cr, bodyPath, body, lw);
    if (g.type == 1) woodGrain(cr, bodyPath, body, 7, L * 0.03, true);
    if (g.type == 2) {
        // Pickguard and pickups.
        shape(
            cr,
            [=](cairo_t* c) {
                smoothPath(c, {{b0 + bl * 0.2, by + bh * 0.05},
                               {b0 + bl * 0.5, by - bh * 0.05},
                               {b0 + bl * 0.75, by + bh * 0.12},
                               {b0 + bl * 0.6, by + bh * 0.34},
                               {b0 + bl * 0.3, by + bh * 0.3}});
            },
            palette::cream, lw * 0.7, false);
        for (double u : {0.42, 0.6}) {
            roundedBox(cr, b0 + bl * u - L * 0.013, -neck * 0.6, L * 0.026, neck * 1.2,
                       palette::ink, lw * 0.5, L * 0.01, false);
        }
        for (double u : {0.72, 0.8}) {
            shape(
                cr,
                [=](cairo_t* c) {
                    ellipsePath(c, b0 + bl * u, by + bh * 0.28, L * 0.017, L * 0.017);
                },
                palette::sun, lw * 0.6, false);
        }
    }
    if (g.type == 4) {
        // Shares kStarCentre and the shift with the body path, so the small star stays in the
        // middle of the big one.
        star(cr, b0 + bl * kStarCentre, by, bl * 0.15, palette::sun, lw * 0.7, 90);
        roundedBox(cr, b0 + bl * 0.28, -neck * 0.6, L * 0.026, neck * 1.2, palette::ink, lw * 0.5,
                   L * 0.01, false);
    }
    if (g.type == 1 || g.type == 3) {
        // The cream disc is a quarter larger than the ink one over it, which leaves a ring. For
        // type 1 at L = 400 the hole is centred at x = 272 and the ring starts at 230, so the
        // neck, ending at 240 and drawn later, covers its edge.
        const double hx = b0 + bl * (g.type == 1 ? 0.36 : 0.4);
        const double hr = bh * (g.type == 1 ? 0.2 : 0.22);
        shape(
            cr, [=](cairo_t* c) { ellipsePath(c, hx, 0, hr * 1.25, hr * 1.25); }, palette::cream,
            lw * 0.7, false);
        shape(
            cr, [=](cairo_t* c) { ellipsePath(c, hx, 0, hr, hr); }, palette::ink, lw * 0.5, false);
    }
    if (g.type == 3) {
        // The flower on the lower bout.
        const double fx = b0 + bl * 0.74, fy = by + bh * 0.28, fr = bh * 0.09;
        // Petal centres lie 72 degrees apart at distance fr, about 1.18 * fr from one to the next.
        // With a radius of 0.75 * fr they overlap, and the middle disc is drawn last to cover the
        // joint.
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * kPi * i / 5;
            shape(
                cr,
                [=](cairo_t* c) {
                    ellipsePath(c, fx + std::cos(a) * fr, fy + std::sin(a) * fr, fr * 0.75,
                                fr * 0.75);
                },
                palette::bubblegum, lw * 0.6, false);
        }
        shape(
            cr, [=](cairo_t* c) { ellipsePath(c, fx, fy, fr * 0.6, fr * 0.6); }, palette::sun,
            lw * 0.6, false);
    }
    const Rgb neckColour =
        g.type == 1 ? palette::darkWood : (g.type == 3 ? palette::honey : darker(body, 0.35));
    shape(cr, neckPath, neckColour, lw);
    if (g.type == 1) woodGrain(cr, neckPath, neckColour, 3, neck * 0.3);
    // Frets get closer towards the body, like a real neck.
    cairo_save(cr);
    // The clip keeps frets and dots inside the neck's rounded corners. A cairo clip can only be
    // narrowed, so the restore after the loop is what lets the nut and bridge stick out past the
    // neck.
    neckPath(cr);
    cairo_clip(cr);
    setColour(cr, hex(0xE0E0E0));
    cairo_set_line_width(cr, std::max(1.5, L * 0.004));
    const double nutX = L * g.nut;
    double fx = nutX;
    // Each gap is 0.92 of the one before. At L = 400 with the default nut the lines fall at 40,
    // 66, 89.9 and so on. The first gap is a fixed share of the distance to n1, so the fx < n1
    // test ends the loop after 12 lines whatever the length.
    double step = (n1 - nutX) * 0.13;
    for (int i = 0; i < 14 && fx < n1; ++i) {
        cairo_move_to(cr, fx, -neck / 2);
        cairo_line_to(cr, fx, neck / 2);
        cairo_stroke(cr);
        if (i == 2 || i == 4 || i == 6 || i == 8) {
            ellipsePath(cr, fx + step * 0.47, 0, neck * 0.08, neck * 0.08);
            setColour(cr, palette::cream, 0.9);
            cairo_fill(cr);
            // The dot changed the colour, so it is set back for the next fret line.
            setColour(cr, hex(0xE0E0E0));
        }
        fx += step;
        step *= 0.92;
    }
    cairo_restore(cr);
    // Nut and bridge.
    roundedBox(cr, nutX - L * 0.008, -neck * 0.5, L * 0.016, neck, palette::cream, lw * 0.5, 2,
               false);
    const double brX = L * g.bridge;
    roundedBox(cr, brX - L * 0.015, -neck * 0.62, L * 0.03, neck * 1.24,
               g.type == 1 ? palette::darkWood : palette::ink, lw * 0.7, L * 0.01, false);
    if (g.strings) {
        for (int i = 0; i < 6; ++i) {
            // Spreads six strings evenly from -0.36 to 0.36 of the neck's thickness, so the outer
            // ones stay clear of its edges.
            const double sy = -neck * 0.36 + neck * 0.72 * i / 5;
            cairo_move_to(cr, nutX, sy);
            cairo_line_to(cr, brX, sy);
            // Strings get thinner with i: at L = 400 from 2.2 down to 1.0. On shorter guitars the
            // lower limit of 1 evens out the thin ones.
            cairo_set_line_width(cr, std::max(1.0, L * (0.0055 - 0.0006 * i)));
            setColour(cr, hex(0xF5F5F5));
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace fretbloom::assetgen
