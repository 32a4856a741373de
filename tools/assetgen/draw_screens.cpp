// Start, title, activity and guitar choice, exit page, corner buttons, hints and particles.

#include <cmath>

#include "tools/assetgen/drawings.h"
#include "tools/assetgen/parts.h"

namespace fretbloom::assetgen {

namespace {

// Paints the pictures for the screens named above, one function per picture, and lists them by
// key. Each function gets a Canvas holding the cairo context, the size, a seed and named
// arguments, and paints straight onto it from back to front, so the order of calls inside a
// function decides what covers what. Small helpers such as clouds, stageFloor and curtains are
// shared between backgrounds. Drawings keep nothing between calls, and two of them report an
// unknown name through the canvas's error field. addScreenDrawings at the end is the one way in
// from outside.
constexpr double kPi = 3.14159265358979323846;
using namespace palette;

// Each cloud is three overlapping ellipses. With s = 40 they sit 28 left, centred and 28 right,
// the middle one raised by 10, with radii 24 by 18. At 75% opacity the overlaps come out whiter
// than the rest. Position and size are drawn from d in a fixed order, so inserting another draw
// shifts every later cloud.
void clouds(cairo_t* cr, double w, double h, std::uint64_t seed, int count) {
    Dice d(seed);
    for (int i = 0; i < count; ++i) {
        const double x = d.range(0, w), y = d.range(h * 0.05, h * 0.35), s = d.range(40, 80);
        for (int k = 0; k < 3; ++k)
            shape(
                cr,
                [=](cairo_t* c) {
                    ellipsePath(c, x + (k - 1) * s * 0.7, y - (k == 1 ? s * 0.25 : 0), s * 0.6,
                                s * 0.45);
                },
                white, 0, false, 0.75);
    }
}

// The index picks the edge: i % 4 of 0 goes to the bottom, 1 to the right, 2 to the top and 3 to
// the left, so the 16 notes split four to an edge and the middle stays free. On the right, 20 to
// 130 plus w - 150 gives w - 130 to w - 20.
void notesBorder(cairo_t* cr, double w, double h, std::uint64_t seed) {
    Dice d(seed);
    const Rgb cols[] = {sun, cherry, leaf, grape, bubblegum, tangerine};
    for (int i = 0; i < 16; ++i) {
        const bool side = i % 2;
        const double x = side ? d.range(20, 130) + (i % 4 == 1 ? w - 150 : 0) : d.range(30, w - 30);
        const double y =
            side ? d.range(80, h - 80) : (i % 4 == 0 ? d.range(h - 90, h - 40) : d.range(30, 80));
        noteGlyph(cr, x, y, d.range(30, 48), cols[i % 6], line::detail, i % 3 == 0);
    }
}

void startBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0x81D4FA), lighter(sky, 0.6));
    clouds(c.cr, c.w, c.h, c.seed, 6);
    // Rolling hills at the bottom.
    shape(
        c.cr,
        [&](cairo_t* cr) {
            cairo_move_to(cr, 0, c.h * 0.8);
            cairo_curve_to(cr, c.w * 0.3, c.h * 0.7, c.w * 0.6, c.h * 0.88, c.w, c.h * 0.76);
            cairo_line_to(cr, c.w, c.h);
            cairo_line_to(cr, 0, c.h);
            cairo_close_path(cr);
        },
        leaf, 0, false);
    // The seed moves on by one so that the notes do not replay the same random sequence that
    // placed the clouds.
    notesBorder(c.cr, c.w, c.h, c.seed + 1);
}

// Draws one step of a six-step clock. Frame counts from 1: frame 3 lights dots 0, 1 and 2 and
// turns the hand to -90 + 120 = 30 degrees, which points at dot 2, the last one lit.
void startTimer(Canvas& c) {
    const int frame = c.arg("frame", 1);
    const double cx = c.w / 2, cy = c.h / 2 + 4, r = c.w * 0.4;
    dropShadow(c.cr, cx, c.h - 10, r * 0.8, 8);
    shape(
        c.cr, [=](cairo_t* cr) { ellipsePath(cr, cx, cy, r, r); }, tangerine, line::large);
    shape(
        c.cr, [=](cairo_t* cr) { ellipsePath(cr, cx, cy, r * 0.78, r * 0.78); }, cream, line::small,
        false);
    // Six coloured steps around the face; those already passed are lit.
    const Rgb cols[] = {cherry, sun, leaf, sky, grape, bubblegum};
    for (int i = 0; i < 6; ++i) {
        // Starting at -90 degrees puts the first dot at twelve o'clock, and because cairo's y axis
        // grows downwards, increasing angles run clockwise.
        const double a = -kPi / 2 + 2 * kPi * i / 6;
        const double x = cx + std::cos(a) * r * 0.58, y = cy + std::sin(a) * r * 0.58;
        shape(
            c.cr, [=](cairo_t* cr) { ellipsePath(cr, x, y, r * 0.12, r * 0.12); },
            i < frame ? cols[i] : lighter(ink, 0.8), line::detail, false);
    }
    const double a = -kPi / 2 + 2 * kPi * (frame - 1) / 6;
    // The hand uses the same angle formula as the dots with i = frame - 1, so the two must change
    // together. It ends at 0.45 r, just short of the dots, whose inner edge lies at 0.58 - 0.12 =
    // 0.46 r.
    inkLine(c.cr, cx, cy, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, 8, ink, 0);
    shape(
        c.cr, [=](cairo_t* cr) { ellipsePath(cr, cx, cy, 8, 8); }, sun, line::detail, false);
}

void loadingCaption(Canvas& c) {
    TextStyle t;
    t.size = 34;
    t.maxWidth = c.w;
    text(c.cr, c.text("text", "Loading"), c.w / 2, c.h / 2, t);
}

void loadingDot(Canvas& c) {
    // Taking one pixel off the radius leaves room for the outer half of the 1.5 wide outline,
    // which would otherwise be cut by the picture's edge.
    shape(
        c.cr, [&](cairo_t* cr) { ellipsePath(cr, c.w / 2, c.h / 2, c.w / 2 - 1, c.h / 2 - 1); },
        sun, 1.5, false);
}

void startIcon(Canvas& c) {
    const double cx = c.w / 2, cy = c.h / 2;
    dropShadow(c.cr, cx, c.h - 16, c.w * 0.38, 12);
    star(c.cr, cx, cy - 6, c.w * 0.47, sun, line::large);
    shape(
        c.cr, [=](cairo_t* cr) { ellipsePath(cr, cx, cy - 2, c.w * 0.3, c.w * 0.3); },
        lighter(sky, 0.3), line::large);
    // Length and offsets all come from the width, so the guitar keeps its place on the disc when a
    // square icon changes size.
    GuitarPose g;
    g.type = 1;
    g.length = c.w * 0.62;
    g.x = cx - g.length * 0.32;
    g.y = cy - g.length * 0.46;
    g.angle = 60;
    drawGuitar(c.cr, g);
}

// Draws the empty bar: a cream pill with a darker groove in it. The groove starts at y = 9 and is
// c.h - 18 high, the same as the fill in progressFront, so at equal picture heights the two line
// up. Change these numbers in both places.
void progressBack(Canvas& c) {
    roundedBox(c.cr, 2, 2, c.w - 4, c.h - 4, cream, line::small, (c.h - 4) / 2);
    roundedBoxPath(c.cr, 12, 9, c.w - 24, c.h - 18, (c.h - 18) / 2);
    setColour(c.cr, ink, 0.18);
    cairo_fill(c.cr);
}

void progressFront(Canvas& c) {
    roundedBox(c.cr, 0, 9, c.w, c.h - 18, leaf, 0, (c.h - 18) / 2);
    cairo_save(c.cr);
    roundedBoxPath(c.cr, 0, 9, c.w, c.h - 18, (c.h - 18) / 2);
    // A clip can only be narrowed, so the save above and the restore below are what lift it again.
    // Without the clip the slanted stripes would run past the rounded ends.
    cairo_clip(c.cr);
    setColour(c.cr, white, 0.3);
    // Each stripe is 16 wide, leans 20 to the right and repeats every 36, which leaves gaps of 20.
    // The first starts at -20 so that its top edge begins at x = 0 and the left end is not left
    // bare.
    for (double x = -20; x < c.w; x += 36) {
        cairo_move_to(c.cr, x, c.h);
        cairo_line_to(c.cr, x + 16, c.h);
        cairo_line_to(c.cr, x + 36, 0);
        cairo_line_to(c.cr, x + 20, 0);
        cairo_fill(c.cr);
    }
    cairo_restore(c.cr);
}

// Paints boards from top down to the bottom edge, then a thin dark strip where they meet the wall.
// The same path function serves the fill and the grain, so both cover the same area. Callers draw
// their wall first and anything standing on the floor afterwards.
void stageFloor(Canvas& c, double top, Rgb wood) {
    const double h = c.h;
    auto floor = [&](cairo_t* cr) { cairo_rectangle(cr, 0, top, c.w, h - top); };
    shape(c.cr, floor, wood, 0, false);
    woodGrain(c.cr, floor, wood, c.seed + 5, 22);
    setColour(c.cr, ink, 0.25);
    cairo_rectangle(c.cr, 0, top, c.w, 6);
    cairo_fill(c.cr);
}

// Hangs a mirrored curtain at each side and a scalloped valance over both. The valance goes last
// because it hides the tops of the curtains and their fold lines.
void curtains(Canvas& c, double width) {
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? c.w - width : 0;
        shape(
            c.cr,
            [&](cairo_t* cr) {
                // The inner edge is the one that curves, and the outer edge lies 4 pixels outside
                // the picture so its outline is not seen. The sign choices bend both curtains
                // outwards: with width 120 the left edge starts at x = 120, is pulled towards 96
                // and 84, and ends at 108, and the right one mirrors this.
                const double in = side ? x0 : x0 + width;
                const double out = side ? c.w + 4 : -4;
                cairo_move_to(cr, out, -4);
                cairo_line_to(cr, in, -4);
                cairo_curve_to(cr, in - (side ? -1 : 1) * width * 0.2, c.h * 0.4,
                               in + (side ? 1 : -1) * width * 0.3, c.h * 0.7,
                               in - (side ? -1 : 1) * width * 0.1, c.h * 0.8);
                cairo_line_to(cr, out, c.h * 0.85);
                cairo_close_path(cr);
            },
            cherry, line::large);
        for (int k = 1; k < 4; ++k) {
            const double x = x0 + width * k / 4.0;
            cairo_move_to(c.cr, x, 0);
            cairo_curve_to(c.cr, x + 10, c.h * 0.3, x - 10, c.h * 0.5, x, c.h * 0.7);
            cairo_set_line_width(c.cr, 3);
            setColour(c.cr, darker(cherry, 0.3), 0.5);
            cairo_stroke(c.cr);
        }
    }
    // Valance across the top.
    shape(
        c.cr,
        [&](cairo_t* cr) {
            cairo_move_to(cr, -4, -4);
            cairo_line_to(cr, c.w + 4, -4);
            cairo_line_to(cr, c.w + 4, 50);
            // Runs from right to left to continue from the corner just placed. The first curve
            // only loops outside the right edge, and the other 12 each span a twelfth of the
            // width. Both control points sit at y = 80, so a scallop sags from 50 to 72.5 rather
            // than to 80.
            for (int i = 12; i >= 0; --i) {
                const double x = c.w * i / 12.0;
                cairo_curve_to(cr, x + c.w / 24.0, 80, x + c.w / 24.0, 80, x, 50);
            }
            cairo_close_path(cr);
        },
        darker(cherry, 0.2), line::large);
}

void mainBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0x5E35B1), hex(0x9575CD));
    // Soft glow in the middle so the title and the character stand out.
    radialGlow(c.cr, c.w / 2, c.h * 0.45, 50, c.w * 0.6, {1, 0.9, 0.6}, {{0, 0.55}, {1, 0}});
    // The floor starts at 0.72 of the height while the curtains end between 0.8 and 0.85, so the
    // curtains have to follow the floor to hang in front of it.
    stageFloor(c, c.h * 0.72, honey);
    curtains(c, 120);
}

void stageLight(Canvas& c) {
    const int n = c.arg("n", 1);
    const Rgb cols[] = {sun, bubblegum, sky};
    // n counts from 1: 1 gives sun, 2 bubblegum, 3 sky, and 4 starts again at sun.
    const Rgb col = cols[(n - 1) % 3];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0.05);
    cairo_move_to(c.cr, c.w * 0.42, 0);
    cairo_line_to(c.cr, c.w * 0.58, 0);
    cairo_line_to(c.cr, c.w, c.h);
    cairo_line_to(c.cr, 0, c.h);
    cairo_close_path(c.cr);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    // The context holds its own reference to the pattern once it is set as the source, so this
    // releases only the reference made here. Without it every light drawn would leak a pattern.
    cairo_pattern_destroy(g);
    // The lamp itself at the top.
    roundedBox(c.cr, c.w * 0.36, 2, c.w * 0.28, 34, ink, line::small, 10, true);
    shape(
        c.cr, [&](cairo_t* cr) { ellipsePath(cr, c.w / 2, 36, c.w * 0.12, 8); }, lighter(col, 0.5),
        line::detail, false);
}

void roundButtonDrawing(Canvas& c) {
    const Rgb col = c.colour("colour", leaf);
    const std::string icon = c.text("icon", "play");
    roundButton(c.cr, c.w, c.h, col, icon, c.text("label"));
    // The check comes after the drawing, so an unknown icon still leaves a button on the canvas
    // while the error is set. A new icon name has to be added to this list too, or using it is
    // reported as an error.
    if (icon != "play" && icon != "house" && icon != "back" && icon != "more" && icon != "tick" &&
        icon != "cross" && icon != "cart" && icon != "plus" && icon != "next" && icon != "prev" &&
        icon != "up")
        c.error = "unknown icon '" + icon + "'";
}

// Takes the same arguments and runs the same icon check as the round button; only the picture's
// size can make the two differ.
void pillButtonDrawing(Canvas& c) {
    roundButtonDrawing(c);
}

// Heights are fixed pixel values and x positions hang on the centre, so a wider picture recentres
// the figure but a taller one does not stretch it. The layers rely on order: the shirt covers the
// tops of the legs, the guitar lies over the shirt, and the arms come last so the hands rest on
// the guitar.
void character(Canvas& c) {
    const int frame = c.arg("frame", 1);
    const double cx = c.w / 2;
    cairo_t* cr = c.cr;
    dropShadow(cr, cx, c.h - 14, 120, 14);
    // Legs and shoes.
    for (double s : {-1.0, 1.0}) {
        roundedBox(cr, cx + s * 38 - 20, 340, 40, 110, hex(0x3949AB), line::small, 16);
        roundedBox(cr, cx + s * 38 - 32, 440, 64, 28, cherry, line::small, 12);
    }
    // Body (shirt).
    roundedBox(cr, cx - 80, 200, 160, 170, sun, line::large, 50);
    // Head.
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, cx, 130, 78, 74); }, hex(0xFFCC99), line::large);
    // Hair.
    shape(
        cr,
        [=](cairo_t* k) {
            cairo_arc(k, cx, 122, 80, kPi * 1.05, kPi * 1.95);
            cairo_curve_to(k, cx + 60, 100, cx + 20, 80, cx - 10, 95);
            cairo_curve_to(k, cx - 40, 85, cx - 70, 100, cx - 78, 110);
            cairo_close_path(k);
        },
        darkWood, line::large, false);
    // Face.
    for (double s : {-1.0, 1.0}) {
        shape(
            cr, [=](cairo_t* k) { ellipsePath(k, cx + s * 26, 130, 9, 12); }, ink, 0, false);
        shape(
            cr, [=](cairo_t* k) { ellipsePath(k, cx + s * 24, 126, 3, 4); }, white, 0, false);
        shape(
            cr, [=](cairo_t* k) { ellipsePath(k, cx + s * 46, 156, 12, 7); }, bubblegum, 0, false,
            0.6);
    }
    // With y growing downwards, the angles from 0.15 to 0.85 pi pass through the bottom of the
    // circle, which makes the mouth a smile. The hair above uses 1.05 to 1.95 pi for the top of
    // the head.
    cairo_arc(cr, cx, 150, 26, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, 5);
    setColour(cr, ink);
    cairo_stroke(cr);
    // Guitar across the body.
    GuitarPose g;
    g.type = 1;
    g.length = 300;
    g.x = cx - 150;
    g.y = 215;
    g.angle = 28;
    drawGuitar(cr, g);
    // Arms: one on the neck, the strumming one up or down.
    inkLine(cr, cx - 70, 240, cx - 120, 270, 26, sun, line::small);
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, cx - 122, 272, 17, 17); }, hex(0xFFCC99), line::small);
    // The two frames differ only in this hand and in the note at the end. Frame 1 holds the hand
    // at 280 with a leaf note, frame 2 drops it to 340 with a larger cherry note, so alternating
    // them reads as strumming.
    const double hy = frame == 1 ? 280 : 340;
    inkLine(cr, cx + 70, 240, cx + 40, hy, 26, sun, line::small);
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, cx + 38, hy + 4, 18, 18); }, hex(0xFFCC99),
        line::small);
    if (frame == 2)
        noteGlyph(cr, cx + 120, 300, 50, cherry, line::detail);
    else
        noteGlyph(cr, cx + 130, 250, 44, leaf, line::detail);
}

void speaker(Canvas& c) {
    const int n = c.arg("n", 1);
    const double m = 5;
    roundedBox(c.cr, m, m, c.w - 2 * m, c.h - 2 * m, hex(0x455A64), line::large);
    // Measured against the shorter side so the cone fits a box of either proportion. Type 1
    // centres it; otherwise it moves down to 0.58 of the height, which makes room for the small
    // upper cone of type 2.
    const double r = std::min(c.w, c.h) * (n == 1 ? 0.3 : 0.32);
    const double cy = n == 1 ? c.h / 2 : c.h * 0.58;
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, cy, r, r); }, ink, line::small, false);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, cy, r * 0.55, r * 0.55); }, hex(0x78909C),
        line::small);
    if (n == 2)
        shape(
            c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h * 0.18, 10, 10); }, hex(0x78909C),
            line::detail);
}

void titleWord(Canvas& c) {
    TextStyle t;
    t.size = c.h * 0.8;
    t.fill = c.colour("colour", tangerine);
    t.outline = 7;
    t.maxWidth = c.w - 8;
    // A soft shadow under the word makes it float.
    cairo_save(c.cr);
    cairo_translate(c.cr, 4, 7);
    // Copying the finished style keeps size, outline and width limit equal, so the shadow has the
    // same letter shapes as the word. The shift of 4 and 7 together with the word's own lift of 3
    // puts the shadow 4 right and 10 below.
    TextStyle s = t;
    s.fill = ink;
    s.outline = 7;
    text(c.cr, c.text("text"), c.w / 2, c.h / 2, s);
    cairo_restore(c.cr);
    text(c.cr, c.text("text"), c.w / 2, c.h / 2 - 3, t);
    // Gloss on the word.
}

void flyingNote(Canvas& c) {
    // Every second note is a pair of beamed notes, which needs more room to the right.
    const bool twin = c.arg("n", 1) % 2 == 0;
    noteGlyph(c.cr, c.w * (twin ? 0.22 : 0.36), c.h * 0.76, c.h * (twin ? 0.66 : 0.84),
              c.colour("colour", sun), line::small, twin);
}

void panorama(Canvas& c) {
    // Both pieces sample one landscape in scroll-layer x, so they join without a seam: piece 1
    // is centred on -200, piece 2 on 1400.
    const int piece = c.arg("piece", 1);
    // The centres are 1600 apart, so the pieces meet exactly when each is 1600 wide: piece 1 then
    // covers -1000 to 600 and piece 2 covers 600 to 2200.
    const double left = (piece == 1 ? -200 : 1400) - c.w / 2;
    gradientFill(c.cr, c.w, c.h, hex(0x81D4FA), lighter(sky, 0.7));
    // Depends on layer x alone, with no seed, so both pieces compute the same height at the seam.
    // The back hills stay between 412 and 528 and the front ones between 564 and 636, so the two
    // ridges never cross.
    auto hill = [](double x, int layer) {
        return layer ? 600 + 22 * std::sin(x / 170) + 14 * std::sin(x / 67 + 1)
                     : 470 + 40 * std::sin(x / 260 + 2) + 18 * std::sin(x / 111);
    };
    for (int layer = 0; layer < 2; ++layer) {
        shape(
            c.cr,
            [&](cairo_t* k) {
                cairo_move_to(k, -4, c.h + 4);
                // At 1600 wide, steps of 8 from -4 land exactly on c.w + 4, and both pieces sample
                // the same layer positions. A width that is not a multiple of 8 would break both,
                // and the ridge could show a small kink at the join.
                for (double x = -4; x <= c.w + 4; x += 8)
                    cairo_line_to(k, x, hill(left + x, layer));
                cairo_line_to(k, c.w + 4, c.h + 4);
                cairo_close_path(k);
            },
            layer ? leaf : lighter(leaf, 0.35), 0, false);
    }
    // Clouds and flowers stand at fixed layer positions; each piece draws those it holds.
    const Rgb petals[] = {bubblegum, sun, cherry, grape};
    for (int i = 0; i < 40; ++i) {
        // The sine stands in for random jitter so that both pieces agree on every flower. It moves
        // each by at most 31 against a spacing of 97, which keeps neighbours at least 35 apart.
        const double ax = -1300 + i * 97.0 + 31 * std::sin(i * 1.7);
        const double x = ax - left;
        // A flower reaches about 17 pixels from its centre, so the margin of 60 keeps those cut by
        // the edge, and each piece draws its own part of them. At 1600 wide, flower 19 stands near
        // 567: x is 1567 in piece 1 and -33 in piece 2, so both draw it.
        if (x < -60 || x > c.w + 60) continue;
        const double y = c.h - 30 - 25 * (0.5 + 0.5 * std::sin(i * 2.3));
        const Rgb pc = petals[i % 4];
        for (int p = 0; p < 5; ++p) {
            const double a = 2 * kPi * p / 5;
            shape(
                c.cr,
                [=](cairo_t* k) { ellipsePath(k, x + std::cos(a) * 9, y + std::sin(a) * 9, 7, 7); },
                pc, 1.5, false);
        }
        shape(
            c.cr, [=](cairo_t* k) { ellipsePath(k, x, y, 5, 5); }, sun, 1.5, false);
    }
    for (int i = 0; i < 12; ++i) {
        const double ax = -1250 + i * 300.0 + 60 * std::sin(i * 2.1);
        const double x = ax - left;
        // Clouds need the wider margin: s reaches 70 at most, and a cloud extends 1.3 s, or 91, to
        // either side.
        if (x < -150 || x > c.w + 150) continue;
        const double y = 70 + 60 * (0.5 + 0.5 * std::sin(i * 1.3)), s = 50 + 20 * std::sin(i * 0.7);
        for (int k = 0; k < 3; ++k)
            shape(
                c.cr,
                [=](cairo_t* cr) {
                    ellipsePath(cr, x + (k - 1) * s * 0.7, y - (k == 1 ? s * 0.25 : 0), s * 0.6,
                                s * 0.45);
                },
                white, 0, false, 0.75);
    }
}

// Draws a framed tile and then one of four scenes. The colour wraps after four, but the scene does
// not: any n other than 1, 2 or 3 gets the falling notes.
void activityTile(Canvas& c) {
    const int n = c.arg("n", 1);
    const Rgb cols[] = {sky, sun, leaf, grape};
    const Rgb col = cols[(n - 1) % 4];
    const double m = 8;
    dropShadow(c.cr, c.w / 2, c.h - 14, c.w * 0.42, 14);
    roundedBox(c.cr, m, m, c.w - 2 * m, c.h - 2 * m - 10, col, line::large);
    // The inner panel keeps a border of 18 on all four sides. At the bottom the frame ends at c.h
    // - 18 and the panel at c.h - 36; the 10 taken off the frame's height leaves space for the
    // shadow.
    roundedBox(c.cr, m + 18, m + 18, c.w - 2 * m - 36, c.h - 2 * m - 46, lighter(col, 0.6),
               line::small, -1, false);
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2 - 6;
    if (n == 1) {
        GuitarPose g;
        g.type = 1;
        g.length = 260;
        g.x = cx - 110;
        g.y = cy - 100;
        g.angle = 42;
        drawGuitar(cr, g);
        noteGlyph(cr, cx + 100, cy - 40, 60, cherry, line::small);
        noteGlyph(cr, cx - 100, cy + 70, 50, grape, line::small, true);
    } else if (n == 2) {
        // A shop front: awning, window with a guitar, a cart.
        for (int i = 0; i < 6; ++i)
            roundedBox(cr, 40 + i * 50, 50, 50, 50, i % 2 ? cherry : white, line::small, 10, false);
        roundedBox(cr, 60, 110, 260, 140, cream, line::small);
        GuitarPose g;
        g.type = 2;
        g.length = 200;
        g.x = 90;
        g.y = 180;
        drawGuitar(cr, g);
        drawIcon(cr, "cart", cx + 90, cy + 110, 70);
    } else if (n == 3) {
        // A guitar with crossed plasters on its body, a screwdriver working on its head.
        GuitarPose g;
        g.type = 3;
        g.length = 300;
        g.x = cx - 150;
        g.y = cy - 20;
        drawGuitar(cr, g);
        for (double turn : {-0.6, 0.6}) {
            shape(
                cr,
                [=](cairo_t* k) {
                    // Save and restore bring back the transform but not the path, which cairo
                    // keeps already transformed. The rotated plaster therefore survives the
                    // restore, and its outline is drawn under the normal transform.
                    cairo_save(k);
                    cairo_translate(k, cx + 75, cy - 30);
                    cairo_rotate(k, turn);
                    roundedBoxPath(k, -50, -15, 100, 30, 12);
                    cairo_restore(k);
                },
                hex(0xFFCC80), line::small, false);
        }
        for (double d : {-8.0, 8.0})
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx + 75 + d, cy - 30, 2.5, 2.5); },
                darker(hex(0xFFCC80), 0.3), 0, false);
        inkLine(cr, cx - 125, cy + 5, cx - 80, cy + 75, 8, hex(0xB0BEC5), line::small);
        inkLine(cr, cx - 80, cy + 75, cx - 55, cy + 115, 24, tangerine, line::small);
    } else {
        // Notes falling onto strings.
        for (int i = 0; i < 6; ++i) {
            // The strings fan out from 8 apart at the top to 60 apart at the bottom, which gives
            // the look of a fretboard running away from the viewer.
            cairo_move_to(cr, cx - 20 + i * 8, 40);
            cairo_line_to(cr, cx - 150 + i * 60, c.h - 50);
            cairo_set_line_width(cr, 3);
            setColour(cr, white);
            cairo_stroke(cr);
        }
        const Rgb bc[] = {cherry, sun, leaf, sky};
        for (int i = 0; i < 4; ++i) {
            const double x = cx - 110 + i * 72, y = 110 + (i % 2) * 80;
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, x, y, 30, 30); }, bc[i], line::small);
            noteGlyph(cr, x - 4, y + 10, 34, white, line::detail);
        }
    }
}

void wordPlateDrawing(Canvas& c) {
    wordPlate(c.cr, c.w, c.h, c.colour("colour", sky), c.text("text"));
}

void roomBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0xFFE0B2), cream);
    // Wallpaper stripes, faint.
    for (double x = 0; x < c.w; x += 64) {
        // The stripes stop at 0.7 of the height, the same value passed to stageFloor below; the
        // two must stay equal or a gap or hidden overlap appears at the skirting.
        cairo_rectangle(c.cr, x, 0, 28, c.h * 0.7);
        setColour(c.cr, white, 0.25);
        cairo_fill(c.cr);
    }
    // One window up in the middle, between the guitar names that hang at the top.
    roundedBox(c.cr, 545, 36, 160, 110, lighter(sky, 0.2), line::large, 16);
    inkLine(c.cr, 625, 40, 625, 142, 6, white, 0);
    inkLine(c.cr, 549, 91, 701, 91, 6, white, 0);
    stageFloor(c, c.h * 0.7, honey);
    // Rug in the middle of the floor.
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h * 0.85, c.w * 0.42, 60); }, bubblegum,
        line::large, false);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h * 0.85, c.w * 0.34, 40); },
        lighter(bubblegum, 0.4), 0, false);
}

void guitarStands(Canvas& c) {
    // A low shelf and four stands at x 218, 412, 631, 848 (picture x = design x - 7).
    const double xs[] = {211, 405, 624, 841};
    const double shelfY = c.h - 70;
    roundedBox(c.cr, 10, shelfY, c.w - 20, 40, darkWood, line::large, 14);
    // The grain is given the same rounded box as the shelf, so the two sets of numbers have to be
    // changed together.
    woodGrain(
        c.cr, [&](cairo_t* k) { roundedBoxPath(k, 10, shelfY, c.w - 20, 40, 14); }, darkWood,
        c.seed, 10);
    for (double x : xs) {
        inkLine(c.cr, x - 40, shelfY, x, shelfY - 60, 10, honey, line::small);
        inkLine(c.cr, x + 40, shelfY, x, shelfY - 60, 10, honey, line::small);
        dropShadow(c.cr, x, shelfY + 2, 70, 8);
    }
    // Two gentle spotlight lines from the top.
    for (double x : xs) {
        cairo_move_to(c.cr, x - 30, 0);
        cairo_line_to(c.cr, x + 30, 0);
        cairo_line_to(c.cr, x + 110, shelfY);
        cairo_line_to(c.cr, x - 110, shelfY);
        cairo_close_path(c.cr);
        setColour(c.cr, white, 0.18);
        cairo_fill(c.cr);
    }
}

void guitarUpright(Canvas& c) {
    GuitarPose g;
    g.type = c.arg("guitar", 1);
    // Short enough that the electric's horns stay inside the picture's width; it still stands
    // on the picture's foot, where the shelf is.
    g.length = c.h - 36;
    g.x = c.w / 2;
    g.y = c.h - 7 - g.length;
    g.angle = 90;
    drawGuitar(c.cr, g);
}

void dimmer(Canvas& c) {
    setColour(c.cr, ink, c.number("alpha", 0.55));
    // Paint covers the whole surface without needing a path, so the alpha argument alone decides
    // how much shows through.
    cairo_paint(c.cr);
}

void popupPanel(Canvas& c) {
    const double m = 10;
    dropShadow(c.cr, c.w / 2, c.h - 16, c.w * 0.45, 16);
    roundedBox(c.cr, m, m, c.w - 2 * m, c.h - 2 * m - 8, sky, line::large, 60);
    // Only the inner panel takes the colour argument; the frame stays sky. The panel keeps 22 from
    // the frame on every side, its bottom at c.h - 40 against the frame's c.h - 18.
    roundedBox(c.cr, m + 22, m + 22, c.w - 2 * m - 44, c.h - 2 * m - 52, c.colour("colour", cream),
               line::small, 44, false);
}

// Draws the chords icon for "chords", which is also the default, and the melody picture for any
// other value, without reporting an error.
void modeIcon(Canvas& c) {
    const std::string mode = c.text("mode", "chords");
    const Rgb col = mode == "chords" ? tangerine : leaf;
    const double m = 8;
    dropShadow(c.cr, c.w / 2, c.h - 12, c.w * 0.4, 10);
    roundedBox(c.cr, m, m, c.w - 2 * m, c.h - 2 * m - 8, col, line::large);
    cairo_t* cr = c.cr;
    // Strings across the icon.
    for (int i = 0; i < 4; ++i) {
        // The strings lie at 50, 78, 106 and 134 and thin from 5 to 2.6. The dots of the other
        // mode are placed on these heights by number, so moving the strings means moving the dots.
        const double y = 50 + i * 28;
        inkLine(cr, 24, y, c.w - 24, y, 5 - i * 0.8, white, 1.5);
    }
    if (mode == "chords") {
        // A big pick strumming down across the strings, with motion arcs.
        const double px = c.w * 0.56, py = c.h * 0.5;
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, px - 40, py - 10, 40 + i * 14, -0.9, 0.1);
            cairo_set_line_width(cr, 4);
            setColour(cr, white, 0.85);
            cairo_stroke(cr);
        }
        shape(
            cr,
            [=](cairo_t* k) {
                cairo_move_to(k, px - 34, py - 30);
                cairo_curve_to(k, px - 30, py - 52, px + 30, py - 52, px + 34, py - 30);
                cairo_curve_to(k, px + 34, py, px + 10, py + 40, px, py + 46);
                cairo_curve_to(k, px - 10, py + 40, px - 34, py, px - 34, py - 30);
                cairo_close_path(k);
            },
            sun, line::small);
        star(cr, c.w * 0.25, 60, 20, sun, line::detail);
    } else {
        // Three dots climb from the lowest string to the second, 42 to the right each time. The
        // last is the full sun colour and the earlier ones are paler, so the eye follows them
        // upwards.
        const double xs[] = {50, 92, 134};
        const double ys[] = {134, 106, 78};
        for (int i = 0; i < 3; ++i)
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, xs[i], ys[i], 16, 12); },
                i == 2 ? sun : lighter(sun, 0.6), line::small, false);
        noteGlyph(cr, 160, 160, 40, white, line::detail);
    }
}

void exitBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, lighter(grape, 0.35), lighter(grape, 0.7));
    clouds(c.cr, c.w, c.h, c.seed, 4);
    // A sleepy guitar on a pillow at the left, away from the buttons on the right.
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 380, 560, 260, 70); }, lighter(bubblegum, 0.3),
        line::large);
    GuitarPose g;
    g.type = 1;
    g.length = 520;
    g.x = 120;
    g.y = 470;
    g.angle = -8;
    drawGuitar(c.cr, g);
    TextStyle z;
    z.size = 48;
    z.fill = white;
    text(c.cr, "z", 620, 300, z);
    z.size = 64;
    text(c.cr, "Z", 680, 230, z);
    // A crescent moon: a disc with a second disc cut out of it.
    cairo_push_group(c.cr);
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 140, 130, 70, 70); }, sun, line::large, false);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    ellipsePath(c.cr, 178, 108, 62, 62);
    cairo_fill(c.cr);
    // Back to normal drawing before the outline, which would otherwise erase as well. The group
    // has to be popped with saves and restores balanced inside it.
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    cairo_save(c.cr);
    ellipsePath(c.cr, 140, 130, 70, 70);
    // Clipping to the moon's disc keeps only the part of the second circle that lies inside it,
    // which gives the crescent an inked inner edge. Filling and clipping both use up the path, so
    // the circle is built again.
    cairo_clip(c.cr);
    ellipsePath(c.cr, 178, 108, 62, 62);
    cairo_set_line_width(c.cr, line::large);
    setColour(c.cr, ink);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    cairo_pop_group_to_source(c.cr);
    cairo_paint(c.cr);
}

// Strokes one circle twice, 26 wide in ink and 16 wide in white, which leaves a 5 pixel rim on
// each side. The ring reaches 0.42 of the width plus 13, so a picture narrower than about 163
// would cut it off.
void roundHint(Canvas& c) {
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.42;
    radialGlow(c.cr, cx, cy, r * 0.6, r * 1.15, sun, {{0, 0}, {0.5, 0.55}, {1, 0}});
    cairo_arc(c.cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_line_width(c.cr, 26);
    setColour(c.cr, ink);
    // The preserving stroke keeps the circle for the white pass; a plain stroke would clear it and
    // the second one would draw nothing.
    cairo_stroke_preserve(c.cr);
    cairo_set_line_width(c.cr, 16);
    setColour(c.cr, white);
    cairo_stroke(c.cr);
}

// The finger's rounded tip peaks about 3 pixels above the centre, so placing the picture's centre
// on a target makes the finger point at it. Offsets are fixed pixels and do not scale with the
// picture.
void handHint(Canvas& c) {
    // Fingertip at the centre; the hand below and to the right.
    const double cx = c.w / 2, cy = c.h / 2;
    cairo_t* cr = c.cr;
    const Rgb skin = hex(0xFFCC99);
    dropShadow(cr, cx + 40, cy + 70, 40, 10, 0.2);
    shape(
        cr,
        [=](cairo_t* k) {
            cairo_move_to(k, cx - 8, cy + 6);
            cairo_curve_to(k, cx - 10, cy - 6, cx + 10, cy - 6, cx + 10, cy + 6);
            cairo_line_to(k, cx + 12, cy + 38);
            cairo_curve_to(k, cx + 30, cy + 30, cx + 44, cy + 34, cx + 46, cy + 44);
            cairo_curve_to(k, cx + 60, cy + 38, cx + 70, cy + 44, cx + 70, cy + 54);
            cairo_curve_to(k, cx + 74, cy + 75, cx + 60, cy + 78, cx + 40, cy + 78);
            cairo_line_to(k, cx + 6, cy + 76);
            cairo_curve_to(k, cx - 10, cy + 70, cx - 22, cy + 50, cx - 26, cy + 40);
            cairo_curve_to(k, cx - 28, cy + 32, cx - 18, cy + 28, cx - 8, cy + 38);
            // Closing the path draws the straight left side of the finger, from cy + 38 back up to
            // cy + 6.
            cairo_close_path(k);
        },
        skin, line::small);
    // Cuff.
    roundedBox(cr, cx + 2, cy + 74, 64, 22, sky, line::small, 8, false);
    // A small "touch" ripple around the fingertip.
    cairo_arc(cr, cx, cy - 2, 16, kPi * 1.1, kPi * 1.9);
    cairo_set_line_width(cr, 3);
    setColour(cr, white, 0.9);
    cairo_stroke(cr);
}

// All shapes are plain white without an outline, so a colour multiplied over them comes out
// unchanged. An unknown shape name draws nothing and sets the error.
void particleTexture(Canvas& c) {
    const std::string s = c.text("shape", "star");
    const double cx = c.w / 2, cy = c.h / 2;
    if (s == "star") {
        starPath(c.cr, cx, cy + 1, c.w * 0.46, c.w * 0.22, 5);
        setColour(c.cr, white);
        cairo_fill(c.cr);
    } else if (s == "note") {
        noteGlyph(c.cr, cx - c.w * 0.12, cy + c.h * 0.3, c.h * 0.85, white, 0);
    } else if (s == "confetti") {
        roundedBoxPath(c.cr, 3, 6, c.w - 6, c.h - 12, 3);
        setColour(c.cr, white);
        cairo_fill(c.cr);
    } else if (s == "spark") {
        radialGlow(c.cr, cx, cy, 0, c.w / 2, {1, 1, 1}, {{0, 1}, {0.35, 0.8}, {1, 0}});
    } else {
        c.error = "unknown particle shape '" + s + "'";
    }
}

}  // namespace

// The keys are the names by which drawings are looked up, and a new drawing cannot be reached
// until it has a line here. Assignment replaces any entry the map already holds under the same
// key, so keys must differ from those added elsewhere.
void addScreenDrawings(std::map<std::string, DrawFn>& out) {
    out["start_bg"] = startBg;
    out["start_timer"] = startTimer;
    out["loading_caption"] = loadingCaption;
    out["loading_dot"] = loadingDot;
    out["start_icon"] = startIcon;
    out["progress_back"] = progressBack;
    out["progress_front"] = progressFront;
    out["main_bg"] = mainBg;
    out["stage_light"] = stageLight;
    out["round_button"] = roundButtonDrawing;
    out["pill_button"] = pillButtonDrawing;
    out["character"] = character;
    out["speaker"] = speaker;
    out["title_word"] = titleWord;
    out["flying_note"] = flyingNote;
    out["panorama"] = panorama;
    out["activity_tile"] = activityTile;
    out["word_plate"] = wordPlateDrawing;
    out["room_bg"] = roomBg;
    out["guitar_stands"] = guitarStands;
    out["guitar_upright"] = guitarUpright;
    out["dimmer"] = dimmer;
    out["popup_panel"] = popupPanel;
    out["mode_icon"] = modeIcon;
    out["exit_bg"] = exitBg;
    out["round_hint"] = roundHint;
    out["hand_hint"] = handHint;
    out["particle_texture"] = particleTexture;
}

}  // namespace fretbloom::assetgen
