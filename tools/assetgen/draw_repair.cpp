// The repair bench: the broken guitar in pieces, its faults, the tool panel and the held tools.
// Held tools are drawn with their working tip where the game puts the tip probe.

#include <cmath>

#include "game/repair/repair_layout.h"
#include "tools/assetgen/drawings.h"
#include "tools/assetgen/parts.h"

namespace fretbloom::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
using namespace palette;
const Rgb kSteel = hex(0xB0BEC5);
const Rgb kSkin = hex(0xFFCC99);

// Layers go down from back to front: planks, mat, grid, then the ruler and tape. Positions below
// the planks are fixed numbers (the mat covers y 150 to 640), so they don't follow a change of
// picture height, while the planks do, being sixths of it.
void workbenchBg(Canvas& c) {
    // Planks of honey wood, a green mat in the middle where the guitar lies.
    for (int i = 0; i < 6; ++i) {
        const double y = i * c.h / 6;
        auto plank = [&](cairo_t* k) { cairo_rectangle(k, 0, y, c.w, c.h / 6); };
        shape(c.cr, plank, i % 2 ? honey : darker(honey, 0.08), 0, false);
        // Each plank gets its own seed, offset by its index, so the grain differs from plank to
        // plank yet comes out the same on each run.
        woodGrain(c.cr, plank, honey, c.seed + static_cast<unsigned>(i), 18);
        cairo_rectangle(c.cr, 0, y, c.w, 3);
        setColour(c.cr, ink, 0.3);
        cairo_fill(c.cr);
    }
    roundedBox(c.cr, 0, 150, c.w, 490, hex(0x81C784), line::large, 30, false);
    cairo_save(c.cr);
    setColour(c.cr, white, 0.25);
    cairo_set_line_width(c.cr, 2);
    // The vertical and horizontal grid lines are gathered into one path and stroked once below.
    // With a translucent white this matters: separate strokes would blend twice where lines cross
    // and leave brighter dots. The lines stop 4 points inside the mat so they don't run over its
    // outline.
    for (double x = 40; x < c.w; x += 40) {
        cairo_move_to(c.cr, x, 154);
        cairo_line_to(c.cr, x, 636);
    }
    for (double y = 170; y < 636; y += 40) {
        cairo_move_to(c.cr, 4, y);
        cairo_line_to(c.cr, c.w - 4, y);
    }
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    // A ruler and a roll of tape on the edges, away from the guitar.
    roundedBox(c.cr, 160, 40, 300, 40, sun, line::small, 8);
    // Long and short ticks alternate. Starting at 175 with a step of 20, the remainder by 40 goes
    // 15, 35, 15 and so on, so 175, 215 and 255 reach down to y 64 while 195 and 235 stop at 56.
    // Changing the start or the step breaks this test.
    for (double x = 175; x < 450; x += 20)
        inkLine(c.cr, x, 44, x, x == 175 || static_cast<int>(x) % 40 == 15 ? 64 : 56, 2, ink, 0);
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 620, 60, 36, 36); }, sky, line::small);
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 620, 60, 16, 16); }, honey, line::small, false);
}

void toolPanel(Canvas& c) {
    roundedBox(c.cr, 4, 4, c.w - 8, c.h - 8, darkWood, line::large, 34);
    woodGrain(
        c.cr, [&](cairo_t* k) { roundedBoxPath(k, 4, 4, c.w - 8, c.h - 8, 34); }, darkWood, c.seed,
        12);
    roundedBox(c.cr, 18, 16, c.w - 36, c.h - 32, cream, line::small, 24, false);
}

void toolDisc(Canvas& c) {
    // The radius comes from the width alone and leaves 4 points for the outline, so the picture
    // must be at least as tall as it is wide or the disc is cut off.
    const double r = c.w / 2 - 4;
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h / 2, r, r); }, sun, line::small);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h / 2, r * 0.82, r * 0.82); },
        lighter(sun, 0.5), 0, false);
}

// ---- Held tools, each in its own picture frame (w x h) ----

void sprayArt(cairo_t* cr, double w, double h, int frame) {
    // Nozzle at (w/2, h/2 - 40).
    const double cx = w / 2, tip = h / 2 - 40;
    // The height is chosen so that the bottle ends 6 points above the bottom edge whatever the
    // frame. With a 110 x 130 frame the tip is at y 25, the bottle starts at 55 and is 69 high,
    // ending at 124.
    roundedBox(cr, cx - 30, tip + 30, 60, h - tip - 36, sky, line::small, 16);
    roundedBox(cr, cx - 22, tip + 46, 44, 30, white, line::detail, 8, false);
    drawIcon(cr, "plus", cx, tip + 61, 22);
    roundedBox(cr, cx - 14, tip + 6, 28, 28, cherry, line::small, 6);
    // Trigger.
    shape(
        cr,
        [=](cairo_t* k) {
            cairo_move_to(k, cx + 10, tip + 24);
            cairo_line_to(k, cx + 34, tip + 30);
            cairo_line_to(k, cx + 30, tip + 48);
            cairo_close_path(k);
        },
        cherry, line::small, false);
    roundedBox(cr, cx - 5, tip - 2, 10, 12, kSteel, line::detail, 3, false);
    // Frame 2 adds the mist: five puffs 7 points apart, centred on the nozzle and alternating
    // between 14 and 20 points above it. Other frames show the bottle at rest.
    if (frame == 2)
        for (int i = 0; i < 5; ++i)
            shape(
                cr,
                [=](cairo_t* k) { ellipsePath(k, cx - 14 + i * 7, tip - 14 - (i % 2) * 6, 6, 6); },
                lighter(sky, 0.5), 1.5, false);
}

void tissueArt(cairo_t* cr, double w, double h) {
    // The blob and its creases are proportional to w and h, so the tissue stretches with its
    // frame, unlike the tools below that have fixed lengths.
    blob(cr, w / 2, h / 2, w * 0.42, h * 0.38, white, line::small, 11, 0.1);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.25, h * (0.35 + i * 0.15));
        cairo_curve_to(cr, w * 0.4, h * (0.3 + i * 0.15), w * 0.6, h * (0.4 + i * 0.15), w * 0.75,
                       h * (0.35 + i * 0.15));
        cairo_set_line_width(cr, 2);
        setColour(cr, sky, 0.7);
        cairo_stroke(cr);
    }
}

void paintPotArt(cairo_t* cr, double w, double h) {
    shape(
        cr,
        [=](cairo_t* k) {
            cairo_move_to(k, w * 0.18, h * 0.3);
            cairo_line_to(k, w * 0.82, h * 0.3);
            cairo_line_to(k, w * 0.75, h * 0.92);
            cairo_line_to(k, w * 0.25, h * 0.92);
            cairo_close_path(k);
        },
        kSteel, line::small);
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, w / 2, h * 0.3, w * 0.32, h * 0.1); }, bubblegum,
        line::small, false);
    // Drips.
    shape(
        cr, [=](cairo_t* k) { roundedBoxPath(k, w * 0.3, h * 0.3, 10, h * 0.22, 5); }, bubblegum,
        line::detail, false);
    roundedBox(cr, w * 0.3, h * 0.55, w * 0.4, h * 0.2, white, line::detail, 6, false);
}

void brushArt(cairo_t* cr, double w, double h) {
    // Bristle tip at (w/2 - 30, h/2 + 64); the handle runs to the top right.
    const double tx = w / 2 - 30, ty = h / 2 + 64;
    // The brush is drawn lying along the x axis with its bristle tip at the origin, then turned to
    // aim at (w - 14, 12). At 130 x 160 the tip is (35, 144) and the aim point is about 155 away,
    // just past the handle's end at 152. Lengths are fixed, so another frame size changes the
    // angle but not the size of the brush.
    const double ang = std::atan2(-(ty - 12), (w - 14) - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, ang);
    // Handle, metal collar and bristles overlap by a few points and are drawn in that order, so
    // each later part hides the square end of the one before.
    roundedBox(cr, 62, -9, 90, 18, darkWood, line::small, 9);
    roundedBox(cr, 38, -12, 28, 24, kSteel, line::small, 4, false);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 40, -12);
            cairo_curve_to(k, 14, -14, 4, -4, 0, 0);
            cairo_curve_to(k, 4, 4, 14, 14, 40, 12);
            cairo_close_path(k);
        },
        bubblegum, line::small);
    cairo_restore(cr);
}

void glueArt(cairo_t* cr, double w, double h) {
    // Nozzle at (w/2 - 30, h/2 - 70), the tube runs down to the right.
    const double tx = w / 2 - 30, ty = h / 2 - 70;
    // Same scheme as the brush: local x runs from the nozzle at 0 along the tube. In the 110 x 170
    // frame the nozzle is at (25, 15) and the aim point (92, 156) is about 156 away, which is also
    // where the tube's longer side ends. The label is turned with the tube because it is drawn
    // before the restore.
    const double ang = std::atan2((h - 14) - ty, (w - 18) - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, ang);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 2, -3);
            cairo_line_to(k, 30, -8);
            cairo_line_to(k, 30, 8);
            cairo_line_to(k, 2, 3);
            cairo_close_path(k);
        },
        white, line::detail, false);
    roundedBox(cr, 28, -14, 20, 28, cherry, line::small, 5, false);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 46, -20);
            cairo_line_to(k, 150, -26);
            cairo_line_to(k, 156, 26);
            cairo_line_to(k, 46, 20);
            cairo_close_path(k);
        },
        sun, line::small);
    TextStyle t;
    t.size = 22;
    t.fill = white;
    t.outline = 2.5;
    text(cr, "GLUE", 100, 0, t);
    cairo_restore(cr);
}

void pluckerArt(cairo_t* cr, double w, double h, int frame) {
    // Tip at (w/2 - 50, h/2 - 70): long pliers coming from the lower right.
    const double tx = w / 2 - 50, ty = h / 2 - 70;
    const double ang = std::atan2((h - 10) - ty, (w - 16) - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, ang);
    // Frame 1 has the jaws open and the other frames have them closed, the reverse of
    // pinPickerArt. A check on frame numbers can't be copied between the two.
    const double open = frame == 1 ? 10 : 2;
    // Each pass draws one jaw and its grip, mirrored across the axis by the sign s. The grip is 18
    // high, so s * 14 - 9 centres it 14 points off the axis on either side.
    for (double s : {-1.0, 1.0}) {
        shape(
            cr,
            [=](cairo_t* k) {
                cairo_move_to(k, 0, s * open * 0.4);
                cairo_line_to(k, 70, s * (open + 4));
                cairo_line_to(k, 70, s * (open - 4));
                cairo_line_to(k, 4, 0);
                cairo_close_path(k);
            },
            kSteel, line::small, false);
        roundedBox(cr, 70, s * 14 - 9, 110, 18, leaf, line::small, 9);
    }
    // The pivot comes after the loop so that it covers both jaws where they meet the grips.
    shape(
        cr, [](cairo_t* k) { ellipsePath(k, 66, 0, 9, 9); }, kSteel, line::small, false);
    // Frame 2 lays a short strand across the closed tip. It is still in the rotated space, so it
    // turns with the pliers.
    if (frame == 2) inkLine(cr, -6, -16, 10, 16, 3, hex(0xE6C07B), 1);
    cairo_restore(cr);
}

void screwdriverArt(cairo_t* cr, double w, double h) {
    // Tip at (w/2 + 30, h/2 + 70), handle at the top left.
    const double tx = w / 2 + 30, ty = h / 2 + 70;
    // Both differences are negative because the handle lies up and to the left of the tip. atan2
    // keeps the quadrant, which a plain atan of the ratio would lose, turning the tool the
    // opposite way.
    const double ang = std::atan2(12 - ty, 16 - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, ang);
    inkLine(cr, 2, 0, 80, 0, 8, kSteel, 2);
    roundedBox(cr, 78, -15, 90, 30, tangerine, line::small, 14);
    for (double x : {100.0, 120.0, 140.0}) inkLine(cr, x, -8, x, 8, 3, darker(tangerine, 0.3), 0);
    cairo_restore(cr);
}

void pinPickerArt(cairo_t* cr, double w, double h, int frame) {
    // Tip at (w/2 - 20, h/2 - 70): tweezers from below.
    const double tx = w / 2 - 20, ty = h / 2 - 70;
    const double ang = std::atan2((h - 12) - ty, (w / 2 + 8) - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, ang);
    // Arms fat enough to read as tweezers at icon size too.
    const double open = frame == 1 ? 2 : 6;
    for (double s : {-1.0, 1.0}) {
        shape(
            cr,
            [=](cairo_t* k) {
                cairo_move_to(k, 0, s * open);
                cairo_line_to(k, 150, s * 4);
                cairo_line_to(k, 150, s * 24);
                cairo_line_to(k, 0, s * (open + 9));
                cairo_close_path(k);
            },
            grape, line::small);
        for (double x : {95.0, 110.0, 125.0})
            inkLine(cr, x, s * 11, x, s * 19, 2, lighter(grape, 0.4), 0);
    }
    cairo_restore(cr);
    // Drawn after the restore, in picture coordinates, so the pin stands upright while the
    // tweezers lean. It still uses tx and ty, so it stays at the tip if that moves.
    if (frame == 1) {
        // The pin held at the tip.
        inkLine(cr, tx, ty - 4, tx, ty + 14, 4, kSteel, 1.5);
        shape(
            cr, [=](cairo_t* k) { ellipsePath(k, tx, ty - 8, 7, 7); }, cherry, line::detail);
    }
}

// Maps a tool number to its picture. Tool 3 gives the paint pot alone; toolIcon adds the brush
// itself. An unknown number draws nothing, so callers have to check the range if they want an
// error. Spray, pliers and tweezers are the ones that react to frame.
void drawTool(cairo_t* cr, int tool, double w, double h, int frame) {
    switch (tool) {
        case 1:
            sprayArt(cr, w, h, frame);
            break;
        case 2:
            tissueArt(cr, w, h);
            break;
        case 3:
            paintPotArt(cr, w, h);
            break;
        case 4:
            glueArt(cr, w, h);
            break;
        case 5:
            pluckerArt(cr, w, h, frame);
            break;
        case 6:
            screwdriverArt(cr, w, h);
            break;
        case 7:
            pinPickerArt(cr, w, h, frame);
            break;
        default:
            break;
    }
}

// Native frame of each held tool (as in the manifest), for the panel icons.
struct Frame {
    double w, h;
};
// Indexed directly by tool number, so slot 0 is an empty filler and the order must follow the
// switch in drawTool. The art functions work out their tip and angle from these sizes, so a wrong
// entry bends the icon's tool and doesn't just rescale it.
const Frame kToolFrames[8] = {{},         {110, 130}, {100, 90},  {110, 100},
                              {110, 170}, {130, 170}, {100, 170}, {90, 170}};

void toolIcon(Canvas& c) {
    const int tool = c.arg("tool", 1);
    // This check must come before the table lookup, since a number outside 1 to 7 would read the
    // filler or run past the array.
    if (tool < 1 || tool > 7) {
        c.error = "tool must be 1 to 7";
        return;
    }
    const Frame f = kToolFrames[tool];
    // Fit what the tool actually covers (not its whole frame) into the icon.
    fitted(c.cr, c.w, c.h, 6, [&](cairo_t* rc) { drawTool(rc, tool, f.w, f.h, 1); });
    // The paint tool is a pot and a brush, so its icon needs both. The brush is laid over the
    // already fitted pot at half size, 65 x 80 for its 130 x 160 frame, and is not part of the
    // fitting, so its placement has to be checked by eye if the icon size changes.
    if (tool == 3) {
        cairo_save(c.cr);
        cairo_translate(c.cr, c.w * 0.35, c.h * 0.05);
        cairo_scale(c.cr, 0.5, 0.5);
        brushArt(c.cr, 130, 160);
        cairo_restore(c.cr);
    }
}

// A held tool drawn whole inside its picture, its shadow included, with its tip (a design
// offset from the picture's centre, y up) where the game's tip probe works.
void heldTool(Canvas& c, ::repair::Vec2 tip, const PathFn& art) {
    const double margin = 10;  // the floating shadow falls 7 points below and 5 to the right
    floating(c.cr, [&](cairo_t* k) {
        fittedAbout(k, c.w, c.h, margin, c.w / 2 + tip.x, c.h / 2 - tip.y, art);
    });
}

void spray(Canvas& c) {
    heldTool(c, ::repair::kSprayTip, [&](cairo_t* k) { sprayArt(k, c.w, c.h, c.arg("frame", 1)); });
}
// No tip offset is taken here or in brush: the art is drawn at the picture's own size, with the
// floating shadow but without the fitting of heldTool.
void tissue(Canvas& c) {
    floating(c.cr, [&](cairo_t* k) { tissueArt(k, c.w, c.h); });
}
void paintPot(Canvas& c) {
    paintPotArt(c.cr, c.w, c.h);
}
void brush(Canvas& c) {
    floating(c.cr, [&](cairo_t* k) { brushArt(k, c.w, c.h); });
}
void glueTool(Canvas& c) {
    heldTool(c, ::repair::kGlueTip, [&](cairo_t* k) { glueArt(k, c.w, c.h); });
}
void plucker(Canvas& c) {
    heldTool(c, ::repair::kPluckerTip,
             [&](cairo_t* k) { pluckerArt(k, c.w, c.h, c.arg("frame", 1)); });
}
void screwdriver(Canvas& c) {
    heldTool(c, ::repair::kScrewdriverTip, [&](cairo_t* k) { screwdriverArt(k, c.w, c.h); });
}
void pinPicker(Canvas& c) {
    heldTool(c, ::repair::kPinPickerTip,
             [&](cairo_t* k) { pinPickerArt(k, c.w, c.h, c.arg("frame", 1)); });
}

void liquidDrop(Canvas& c) {
    shape(
        c.cr,
        [&](cairo_t* k) {
            // Two mirrored curves run from the point at the top to the bottom middle and back.
            // Their control points at the bottom share one height, which keeps the base round with
            // no corner.
            cairo_move_to(k, c.w / 2, 3);
            cairo_curve_to(k, c.w * 0.9, c.h * 0.5, c.w * 0.9, c.h - 3, c.w / 2, c.h - 3);
            cairo_curve_to(k, c.w * 0.1, c.h - 3, c.w * 0.1, c.h * 0.5, c.w / 2, 3);
            cairo_close_path(k);
        },
        lighter(sky, 0.2), line::detail, true, 0.9);
}

// ---- The guitar on the bench ----

void repairBody(Canvas& c) {
    // Picture x = design x - 10, y = 576 - design y. The neck joins at (520, 384).
    const std::vector<Pt> outline = {{512, 150}, {470, 90},  {400, 60},  {330, 90},  {250, 40},
                                     {130, 20},  {40, 70},   {10, 210},  {40, 350},  {130, 400},
                                     {250, 380}, {330, 330}, {400, 360}, {470, 330}, {512, 234}};
    auto path = [&](cairo_t* k) { smoothPath(k, outline); };
    dropShadow(c.cr, 260, 215, 250, 190, 0.2);
    shape(c.cr, path, bubblegum, line::large);
    // Binding along the edge.
    cairo_save(c.cr);
    // cairo_clip uses up the path, so it is laid again for the stroke. The stroke is 16 wide and
    // centred on the edge, and the clip removes the outer half, leaving a band 8 points wide
    // inside the body.
    path(c.cr);
    cairo_clip(c.cr);
    path(c.cr);
    cairo_set_line_width(c.cr, 16);
    setColour(c.cr, cream, 0.6);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    // The band has just covered the inner half of the body's outline, so the outline is stroked
    // again, after the restore, because the clip would halve it too.
    path(c.cr);
    cairo_set_line_width(c.cr, line::large);
    setColour(c.cr, ink);
    cairo_stroke(c.cr);
    // The sound hole under the ring (ring centre at design (371, 389)).
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 361, 187, 50, 50); }, ink, line::small, false);
}

void repairNeck(Canvas& c) {
    // Picture x = design x - 433, y = 494 - design y; the neck axis is at design y 384 (y 110).
    auto neck = [](cairo_t* k) { roundedBoxPath(k, 0, 76, 470, 68, 14); };
    auto head = [](cairo_t* k) { roundedBoxPath(k, 440, 40, 116, 178, 40); };
    dropShadow(c.cr, 300, 150, 280, 40, 0.2);
    // The head goes first and the neck over it, as they share x 440 to 470. The nut is drawn later
    // still and hides the neck's end at 470.
    shape(c.cr, head, darkWood, line::large);
    woodGrain(c.cr, head, darkWood, c.seed, 12, true);
    shape(c.cr, neck, darkWood, line::large);
    woodGrain(c.cr, neck, darkWood, c.seed + 1, 12);
    // Frets fall at 60, 108, 156 and so on up to 444. The dots below take a fret's x minus 24,
    // half the spacing, so the one from 156 sits at 132, midway between two frets.
    for (double x = 60; x < 460; x += 48) inkLine(c.cr, x, 80, x, 140, 4, hex(0xE0E0E0), 0);
    for (double x : {156.0, 252.0, 348.0})
        shape(
            c.cr, [=](cairo_t* k) { ellipsePath(k, x - 24, 110, 7, 7); }, cream, 0, false);
    roundedBox(c.cr, 462, 72, 12, 76, cream, line::detail, 3, false);
    // Holes where the bolts and the pin go.
    for (Pt p : {Pt{483, 77}, Pt{515, 82}, Pt{545, 83}})
        shape(
            c.cr, [=](cairo_t* k) { ellipsePath(k, p.x, p.y, 18, 18); }, darker(darkWood, 0.4),
            line::detail, false);
    shape(
        c.cr, [](cairo_t* k) { ellipsePath(k, 480, 161, 12, 12); }, darker(darkWood, 0.4),
        line::detail, false);
}

void dirt(Canvas& c) {
    const Rgb mud = hex(0x795548);
    // Fitted, since a wobbly blob can bulge past its picture and be cut off flat there.
    fitted(c.cr, c.w, c.h, 6, [&](cairo_t* k) {
        blob(k, c.w / 2, c.h / 2, c.w * 0.42, c.h * 0.38, mud, line::detail, c.seed, 0.22);
        // The dice are made inside the callback, so each run of it draws the same specks, and with
        // a different seed from the blob's. The specks keep to the middle of the picture, away
        // from the uneven rim.
        Dice d(c.seed + 1);
        for (int i = 0; i < 7; ++i) {
            const double x = d.range(c.w * 0.2, c.w * 0.8), y = d.range(c.h * 0.25, c.h * 0.75);
            shape(
                k, [=](cairo_t* e) { ellipsePath(e, x, y, 4, 3); }, darker(mud, 0.35), 0, false);
        }
    });
}

void hintRing(Canvas& c) {
    // The 8 points left at the edge hold the outer half of the widest stroke, 4 points, and some
    // of the glow.
    const double r = c.w / 2 - 8;
    radialGlow(c.cr, c.w / 2, c.h / 2, r * 0.5, c.w / 2, sun, {{0, 0}, {0.7, 0.45}, {1, 0}});
    const double dash[] = {10, 7};
    cairo_set_dash(c.cr, dash, 2, 0);
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, 0, 2 * kPi);
    cairo_set_line_width(c.cr, 8);
    setColour(c.cr, ink);
    // The path is kept for a second, narrower stroke with the same dashes. White 5 wide over ink 8
    // wide leaves 1.5 points of dark rim on each side of a dash.
    cairo_stroke_preserve(c.cr);
    cairo_set_line_width(c.cr, 5);
    setColour(c.cr, white);
    cairo_stroke(c.cr);
}

void scratch(Canvas& c) {
    Dice d(c.seed);
    // The same two lines are drawn twice: a wide dark pass, then a thin cream one on top.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(c.cr);
        for (int line = 0; line < 2; ++line) {
            // Steps of about 10 points that end 8 points inside the right edge.
            const double y0 = c.h * (0.35 + line * 0.3);
            // Rounding to a whole number of steps makes the last point land exactly at w - 8. For
            // a width of 100, 84 / 10 rounds to 8 steps of 10.5 points. In a very narrow picture
            // steps is 0, and the loop is skipped before it could divide by it.
            const int steps = static_cast<int>(std::lround((c.w - 16) / 10));
            cairo_move_to(c.cr, 8, y0);
            for (int i = 1; i <= steps; ++i)
                cairo_line_to(c.cr, 8 + (c.w - 16) * i / steps, y0 + d.range(-7, 7));
        }
        cairo_set_line_width(c.cr, pass == 0 ? 7 : 3);
        setColour(c.cr, pass == 0 ? ink : cream, pass == 0 ? 0.7 : 1);
        cairo_stroke(c.cr);
        // Starting the dice again from the same seed gives the second pass the same offsets.
        // Without it the cream line would wander off its dark edge.
        d = Dice(c.seed);
    }
}

// The bridge pictures also hide the three pull anchors, close buttons at 0.5 that the game
// leaves shown at (182, 378) under the bridge: each is opaque over that 44-point square.
void bridge(Canvas& c) {
    // The shadow wins if both arguments are set, as its branch returns first.
    const bool broken = c.arg("broken", 0) != 0, shadow = c.arg("shadow", 0) != 0;
    if (shadow) {
        // Where the bridge goes: a dark, solid silhouette with a dashed rim.
        roundedBoxPath(c.cr, 3, 3, c.w - 6, c.h - 6, 16);
        setColour(c.cr, darker(bubblegum, 0.45));
        cairo_fill_preserve(c.cr);
        const double dash[] = {9, 6};
        cairo_set_dash(c.cr, dash, 2, 0);
        cairo_set_line_width(c.cr, line::small);
        setColour(c.cr, ink);
        cairo_stroke(c.cr);
        return;
    }
    if (!broken) {
        roundedBox(c.cr, 3, 3, c.w - 6, c.h - 6, darkWood, line::small, 16);
        // The pegs are at fixed heights, 30 to 140 in steps of 22, so they don't spread out with
        // the picture's height.
        for (int i = 0; i < 6; ++i)
            shape(
                c.cr, [&, i](cairo_t* k) { ellipsePath(k, c.w / 2, 30 + i * 22, 5, 5); }, cream,
                line::detail, false);
        return;
    }
    // A small top piece knocked aside above a crack; the long lower piece stays in place.
    cairo_save(c.cr);
    // In cairo y points down, so a positive angle turns clockwise: the loose piece dips at its
    // right end by about 8 degrees. The lower piece is drawn afterwards and covers it where they
    // overlap.
    cairo_translate(c.cr, 6, -4);
    cairo_rotate(c.cr, 0.14);
    shape(
        c.cr,
        [&](cairo_t* k) {
            cairo_move_to(k, 8, 8);
            cairo_line_to(k, c.w - 10, 8);
            cairo_line_to(k, c.w - 10, 30);
            cairo_line_to(k, c.w / 2, 40);
            cairo_line_to(k, 8, 32);
            cairo_close_path(k);
        },
        darkWood, line::small);
    cairo_restore(c.cr);
    shape(
        c.cr,
        [&](cairo_t* k) {
            cairo_move_to(k, 4, 48);
            cairo_line_to(k, c.w / 2, 56);
            cairo_line_to(k, c.w - 4, 44);
            cairo_line_to(k, c.w - 4, c.h - 4);
            cairo_line_to(k, 4, c.h - 4);
            cairo_close_path(k);
        },
        darkWood, line::small);
}

void glueLine(Canvas& c) {
    // A corner radius of half the width turns both ends into half circles.
    roundedBox(c.cr, 3, 2, c.w - 6, c.h - 4, white, line::detail, (c.w - 6) / 2, false);
    roundedBoxPath(c.cr, c.w * 0.35, 10, c.w * 0.2, c.h - 20, 3);
    setColour(c.cr, sky, 0.25);
    cairo_fill(c.cr);
}

// The ring around the sound hole, its centre at design (371, 389); its two bites lie at
// (346, 331) and (389, 447).
constexpr double kRingOuter = 70, kRingInner = 50;
// Angles run with y down, so the design offsets have their y flipped. Bite A at (346, 331) is
// (-25, -58) from the centre, which becomes atan2(58, -25), about 1.98; bite B gives about -1.27.
// The gaps and the loose pieces both use these values, which keeps them matching.
const double kBiteA = std::atan2(58.0, -25.0), kBiteB = std::atan2(-58.0, 18.0);  // kit angles
// Half the width of a bite in radians, so a bite spans 0.84, about 48 degrees.
constexpr double kBiteHalf = 0.42;

// Draws the outer arc forwards and the inner arc back, closing them into one band. The opposite
// directions also keep the hole unfilled for a full circle under cairo's default winding rule. The
// new sub-path stops a stray line from an earlier point.
void ringSector(cairo_t* cr, double cx, double cy, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kRingOuter, a0, a1);
    cairo_arc_negative(cr, cx, cy, kRingInner, a1, a0);
    cairo_close_path(cr);
}

void ringDots(cairo_t* cr, double cx, double cy, double a0, double a1) {
    // The dots sit at radius 60, halfway between the ring's two radii, and must move with them.
    // The offsets keep them off the cut ends: a bite of 0.84 gets dots at 0.12, 0.38 and 0.64, and
    // the next at 0.90 falls outside.
    for (double a = a0 + 0.12; a < a1 - 0.05; a += 0.26) {
        ellipsePath(cr, cx + std::cos(a) * 60, cy + std::sin(a) * 60, 3.5, 3.5);
        setColour(cr, sun);
        cairo_fill(cr);
    }
}

void soundRing(Canvas& c) {
    const int piece = c.arg("piece", 1);
    const double cx = c.w / 2, cy = c.h / 2;
    const Rgb wood = darkWood;
    if (piece == 1 || piece == 4) {
        if (piece == 4) {
            shape(
                c.cr, [&](cairo_t* k) { ringSector(k, cx, cy, 0, 2 * kPi); }, wood, line::small);
            ringDots(c.cr, cx, cy, 0, 2 * kPi);
            return;
        }
        // The ring with the two bites missing: two arcs between the bites.
        double a = kBiteA + kBiteHalf, b = kBiteB - kBiteHalf + 2 * kPi;
        while (b < a) b += 2 * kPi;
        double a2 = kBiteB + kBiteHalf, b2 = kBiteA - kBiteHalf;
        while (b2 < a2) b2 += 2 * kPi;
        for (auto [s, e] : {std::pair{a, b}, std::pair{a2, b2}}) {
            if (e - s > 2 * kPi) e -= 2 * kPi;
            shape(
                c.cr, [&](cairo_t* k) { ringSector(k, cx, cy, s, e); }, wood, line::small);
            ringDots(c.cr, cx, cy, s, e);
        }
        return;
    }
    if (piece == 2 || piece == 3) {
        // A loose bite: its middle at the picture's centre.
        const double mid = piece == 2 ? kBiteA : kBiteB;
        // Moves the ring's centre back by 60, the middle radius, along the bite's direction, so
        // the bite itself lands in the middle of the picture. For piece 3 the centre goes about 18
        // left and 57 down. The piece keeps its angle and needs only a shift to fill its gap.
        const double ox = cx - std::cos(mid) * (kRingOuter + kRingInner) / 2;
        const double oy = cy - std::sin(mid) * (kRingOuter + kRingInner) / 2;
        shape(
            c.cr, [&](cairo_t* k) { ringSector(k, ox, oy, mid - kBiteHalf, mid + kBiteHalf); },
            wood, line::small);
        ringDots(c.cr, ox, oy, mid - kBiteHalf, mid + kBiteHalf);
        return;
    }
    // Pieces 5 and 6: the glue dabbed where a bite goes.
    blob(c.cr, cx, cy, c.w * 0.4, c.h * 0.36, white, line::detail, c.seed, 0.15);
    shape(
        c.cr,
        [&](cairo_t* k) { ellipsePath(k, cx - c.w * 0.12, cy - c.h * 0.1, c.w * 0.1, c.h * 0.08); },
        sky, 0, false, 0.4);
}

void repairString(Canvas& c) {
    const int n = c.arg("n", 1);
    const std::string kind = c.text("kind", "fitted");
    if (n < 1 || n > 3) {
        c.error = "string must be 1 to 3";
        return;
    }
    // Every straight string runs at design y 398, 384, 370 from x 190 to 905.
    static const double lineY[4] = {0, 398, 384, 370};
    static const Pt newEnd[4] = {{}, {541, 400}, {555, 402}, {566, 391}};
    if (kind == "broken") {
        // String 1 is the thickest at 5 points and string 3 the thinnest at 3; the straight
        // strings use the same rule.
        const double thick = 6 - n;
        cairo_move_to(c.cr, 10, c.h - 14);
        cairo_curve_to(c.cr, c.w * 0.35, c.h - 30, c.w * 0.5, 20, c.w * 0.7, 40);
        cairo_curve_to(c.cr, c.w * 0.85, 55, c.w * 0.8, 80, c.w * 0.7, 70);
        cairo_curve_to(c.cr, c.w * 0.62, 62, c.w * 0.75, 30, c.w - 12, 24);
        cairo_set_line_width(c.cr, thick + 4);
        setColour(c.cr, ink, 0.8);
        cairo_stroke_preserve(c.cr);
        cairo_set_line_width(c.cr, thick);
        setColour(c.cr, hex(0x9E9E9E));
        cairo_stroke(c.cr);
        return;
    }
    // The centre is where the picture's middle lies in the design, and it turns design positions
    // into picture ones. For a fitted string 1, y is 384 + h/2 - 398, or h/2 - 14. A new string
    // has its own centre for each n, so these values must agree with where the picture is placed.
    // Any kind other than "broken" or "new" is drawn as fitted.
    const Pt centre = kind == "new" ? newEnd[n] : Pt{570, 384};
    const double left = centre.x - c.w / 2, top = centre.y + c.h / 2;
    const double y = top - lineY[n];
    const double thick = 6 - n;
    // The full run from 190 to 905 is drawn whatever the picture's width, and what falls outside
    // is cut off at its edges.
    cairo_move_to(c.cr, 190 - left, y);
    cairo_line_to(c.cr, 905 - left, y);
    cairo_set_line_width(c.cr, thick + 3);
    setColour(c.cr, ink, 0.8);
    cairo_stroke_preserve(c.cr);
    cairo_set_line_width(c.cr, thick);
    setColour(c.cr, kind == "new" ? hex(0xFFF59D) : hex(0xECEFF1));
    cairo_stroke(c.cr);
}

void bolt(Canvas& c) {
    const double r = c.w / 2 - 2;
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h / 2, r, r); }, kSteel, line::detail);
    inkLine(c.cr, c.w * 0.28, c.h / 2, c.w * 0.72, c.h / 2, 3, ink, 0);
}

void pin(Canvas& c) {
    // The shaft starts at y 16, inside the head's circle (y 2 to 22), so the head drawn next hides
    // its top end.
    inkLine(c.cr, c.w / 2, 16, c.w / 2, c.h - 4, 5, kSteel, 1.5);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, 12, 10, 10); }, cherry, line::detail);
}

}  // namespace

// The functions above have internal linkage, so this table is how other code reaches them. An
// existing entry with the same name is replaced without notice. The art helpers are left out
// because they take a size and frame and don't fit a DrawFn.
void addRepairDrawings(std::map<std::string, DrawFn>& out) {
    out["workbench_bg"] = workbenchBg;
    out["tool_panel"] = toolPanel;
    out["tool_disc"] = toolDisc;
    out["tool_icon"] = toolIcon;
    out["spray"] = spray;
    out["liquid_drop"] = liquidDrop;
    out["tissue"] = tissue;
    out["paint_pot"] = paintPot;
    out["brush"] = brush;
    out["glue_tool"] = glueTool;
    out["plucker"] = plucker;
    out["screwdriver"] = screwdriver;
    out["pin_picker"] = pinPicker;
    out["repair_body"] = repairBody;
    out["repair_neck"] = repairNeck;
    out["dirt"] = dirt;
    out["hint_ring"] = hintRing;
    out["scratch"] = scratch;
    out["bridge"] = bridge;
    out["glue_line"] = glueLine;
    out["sound_ring"] = soundRing;
    out["repair_string"] = repairString;
    out["bolt"] = bolt;
    out["pin"] = pin;
}

}  // namespace fretbloom::assetgen
