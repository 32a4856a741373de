// The shop floor, the bill, the cash counter and the card machine.

#include <cmath>

#include "tools/assetgen/drawings.h"
#include "tools/assetgen/parts.h"

namespace fretbloom::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
using namespace palette;
const Rgb kSteel = hex(0xB0BEC5);

void shopBg(Canvas& c) {
    // Picture x = floor x + 588 (the picture is centred on floor x 512); y = 768 - design y.
    auto X = [](double floorX) { return floorX + 588; };
    gradientFill(c.cr, c.w, c.h, hex(0xFFE0B2), hex(0xFFF8E1));
    for (double x = 0; x < c.w; x += 80) {
        cairo_rectangle(c.cr, x, 0, 36, c.h * 0.75);
        setColour(c.cr, white, 0.3);
        cairo_fill(c.cr);
    }
    // Floor.
    auto floor = [&](cairo_t* k) { cairo_rectangle(k, 0, c.h - 170, c.w, 170); };
    shape(c.cr, floor, honey, 0, false);
    woodGrain(c.cr, floor, honey, c.seed, 20);
    cairo_rectangle(c.cr, 0, c.h - 172, c.w, 6);
    setColour(c.cr, ink, 0.3);
    cairo_fill(c.cr);
    // Low stage under the seven big items (their feet are near design y 160).
    roundedBox(c.cr, X(-420), c.h - 165, X(1160) - X(-420), 40, darkWood, line::large, 12);
    // Shelves and a counter for the small things.
    for (double y : {445.0, 275.0})
        roundedBox(c.cr, X(1220), c.h - y, 220, 18, darkWood, line::small, 6);
    roundedBox(c.cr, X(1170), c.h - 90, 300, 90, leaf, line::large, 14);
    // Hanging lamps along the top edge.
    for (double x = 120; x < c.w; x += 340) {
        inkLine(c.cr, x, 0, x, 50, 3, ink, 0);
        shape(
            c.cr,
            [=](cairo_t* k) {
                cairo_move_to(k, x - 40, 90);
                cairo_curve_to(k, x - 40, 40, x + 40, 40, x + 40, 90);
                cairo_close_path(k);
            },
            sun, line::small);
    }
}

// `onFloor`: as it stands in the shop; the cart shows the thing alone.
void shopItemArt(cairo_t* cr, int n, double w, double h, bool onFloor) {
    const double cx = w / 2;
    GuitarPose g;
    g.length = h - 12;
    g.x = cx;
    g.y = 6;
    g.angle = 90;
    switch (n) {
        case 1:
            g.type = 1;
            drawGuitar(cr, g);
            break;
        case 2:
            g.type = 2;
            drawGuitar(cr, g);
            break;
        case 3: {
            // The small one hangs from a wall peg by a cord, so its picture still fills the box
            // that takes its tap up to the top, where its tick badge sits.
            g.type = 3;
            g.length = h * 0.7;
            g.y = h * 0.28;
            if (onFloor) {
                for (double side : {-1.0, 1.0})
                    inkLine(cr, cx, h * 0.06, cx + side * w * 0.09, g.y + 6, 3, cream, 1);
                shape(
                    cr, [=](cairo_t* k) { ellipsePath(k, cx, h * 0.05, 11, 11); }, darkWood,
                    line::small);
            }
            drawGuitar(cr, g);
            break;
        }
        case 4:
            g.type = 4;
            drawGuitar(cr, g);
            break;
        case 5: {  // amplifier: a head with knobs on top of the speaker cabinet
            roundedBox(cr, w * 0.1, h * 0.03, w * 0.8, h * 0.24, hex(0x37474F), line::large, 14);
            roundedBox(cr, w * 0.18, h * 0.07, w * 0.64, h * 0.07, kSteel, line::detail, 5, false);
            for (int i = 0; i < 3; ++i)
                shape(
                    cr, [=](cairo_t* k) { ellipsePath(k, w * (0.3 + 0.2 * i), h * 0.2, 8, 8); },
                    cream, line::detail);
            roundedBox(cr, w * 0.06, h * 0.3, w * 0.88, h * 0.66, hex(0x455A64), line::large, 16);
            roundedBox(cr, w * 0.14, h * 0.36, w * 0.72, h * 0.1, sun, line::small, 6, false);
            for (int i = 0; i < 3; ++i)
                shape(
                    cr, [=](cairo_t* k) { ellipsePath(k, w * (0.3 + 0.2 * i), h * 0.41, 5, 5); },
                    ink, 0, false);
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx, h * 0.7, w * 0.32, w * 0.32); }, ink,
                line::small, false);
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx, h * 0.7, w * 0.14, w * 0.14); },
                hex(0x78909C), line::small);
            break;
        }
        case 6: {  // guitar case
            std::vector<Pt> pts = {{cx, h * 0.04},
                                   {cx + w * 0.2, h * 0.1},
                                   {cx + w * 0.18, h * 0.42},
                                   {cx + w * 0.42, h * 0.62},
                                   {cx + w * 0.4, h * 0.92},
                                   {cx, h * 0.97},
                                   {cx - w * 0.4, h * 0.92},
                                   {cx - w * 0.42, h * 0.62},
                                   {cx - w * 0.18, h * 0.42},
                                   {cx - w * 0.2, h * 0.1}};
            shape(
                cr, [&](cairo_t* k) { smoothPath(k, pts); }, leaf, line::large);
            roundedBox(cr, cx - 20, h * 0.55, 40, 14, sun, line::detail, 5, false);
            break;
        }
        case 7: {  // drum
            const double top = h * 0.45;
            shape(
                cr, [=](cairo_t* k) { cairo_rectangle(k, w * 0.08, top, w * 0.84, h * 0.4); },
                cherry, line::large);
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx, top + h * 0.4, w * 0.42, h * 0.06); },
                cherry, line::large, false);
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx, top, w * 0.42, h * 0.06); }, cream,
                line::large, false);
            for (int i = 0; i < 4; ++i)
                inkLine(cr, w * (0.16 + 0.22 * i), top + 8, w * (0.16 + 0.22 * i) + 12,
                        top + h * 0.36, 3, sun, 1);
            inkLine(cr, w * 0.28, h * 0.03, w * 0.5, top - 6, 6, honey, 1.5);
            inkLine(cr, w * 0.76, h * 0.05, w * 0.55, top - 6, 6, honey, 1.5);
            break;
        }
        case 8: {  // picks
            const Rgb cols[] = {cherry, sky, sun};
            for (int i = 0; i < 3; ++i) {
                const double x = w * (0.3 + 0.2 * i), y = h * (0.42 + 0.12 * (i % 2));
                shape(
                    cr,
                    [=](cairo_t* k) {
                        cairo_move_to(k, x - w * 0.16, y - h * 0.14);
                        cairo_curve_to(k, x - w * 0.12, y - h * 0.22, x + w * 0.12, y - h * 0.22,
                                       x + w * 0.16, y - h * 0.14);
                        cairo_curve_to(k, x + w * 0.16, y, x + w * 0.04, y + h * 0.2, x,
                                       y + h * 0.22);
                        cairo_curve_to(k, x - w * 0.04, y + h * 0.2, x - w * 0.16, y, x - w * 0.16,
                                       y - h * 0.14);
                        cairo_close_path(k);
                    },
                    cols[i], line::small);
            }
            break;
        }
        case 9: {  // capo
            roundedBox(cr, w * 0.12, h * 0.36, w * 0.76, h * 0.2, grape, line::small, 10);
            shape(
                cr,
                [=](cairo_t* k) {
                    cairo_move_to(k, w * 0.2, h * 0.56);
                    cairo_curve_to(k, w * 0.2, h * 0.9, w * 0.8, h * 0.9, w * 0.8, h * 0.56);
                    cairo_line_to(k, w * 0.68, h * 0.56);
                    cairo_curve_to(k, w * 0.68, h * 0.76, w * 0.32, h * 0.76, w * 0.32, h * 0.56);
                    cairo_close_path(k);
                },
                kSteel, line::small);
            break;
        }
        case 10: {  // strap
            shape(
                cr,
                [=](cairo_t* k) {
                    cairo_move_to(k, w * 0.2, h * 0.15);
                    cairo_curve_to(k, w * 0.1, h * 0.6, w * 0.5, h * 0.95, w * 0.85, h * 0.75);
                    cairo_line_to(k, w * 0.78, h * 0.62);
                    cairo_curve_to(k, w * 0.5, h * 0.78, w * 0.26, h * 0.5, w * 0.36, h * 0.15);
                    cairo_close_path(k);
                },
                tangerine, line::small);
            for (int i = 0; i < 4; ++i)
                star(cr, w * (0.28 + i * 0.14), h * (0.45 + i * 0.08), 5, sun, 1);
            break;
        }
        default: {  // tuner
            roundedBox(cr, w * 0.18, h * 0.12, w * 0.64, h * 0.78, leaf, line::small, 14);
            roundedBox(cr, w * 0.28, h * 0.22, w * 0.44, h * 0.3, cream, line::detail, 6, false);
            inkLine(cr, cx, h * 0.48, cx + 8, h * 0.28, 3, cherry, 0);
            shape(
                cr, [=](cairo_t* k) { ellipsePath(k, cx, h * 0.7, 10, 10); }, sun, line::detail);
            break;
        }
    }
}

void shopItem(Canvas& c) {
    const int n = c.arg("n", 1);
    if (n < 1 || n > 11) {
        c.error = "item must be 1 to 11";
        return;
    }
    if (c.arg("small", 0)) {
        // The cart picture: the same thing, what it covers fitted into the slot's square; the
        // guitars lie diagonally to fill more of it.
        const double big = n <= 7 ? 300 : 110, bw = n <= 7 ? 150 : 110;
        fitted(c.cr, c.w, c.h, 4, [&](cairo_t* rc) {
            if (n <= 4) cairo_rotate(rc, 40 * kPi / 180);
            shopItemArt(rc, n, bw, big, false);
        });
        return;
    }
    dropShadow(c.cr, c.w / 2, c.h - 6, c.w * 0.4, 6);
    shopItemArt(c.cr, n, c.w, c.h, true);
}

void priceTag(Canvas& c) {
    const int kind = c.arg("kind", 1);
    // The price label sits right of x 60 (65): the hole is at the left end.
    auto tag = [&](cairo_t* k) {
        const double h = kind == 1 ? 44 : c.h - 8;
        const double y0 = (c.h - h) / 2;
        cairo_move_to(k, 6, y0 + h / 2);
        cairo_line_to(k, 34, y0);
        cairo_line_to(k, c.w - 6 - 10, y0);
        cairo_arc(k, c.w - 16, y0 + 10, 10, -kPi / 2, 0);
        cairo_arc(k, c.w - 16, y0 + h - 10, 10, 0, kPi / 2);
        cairo_line_to(k, 34, y0 + h);
        cairo_close_path(k);
    };
    cairo_save(c.cr);
    if (kind == 1) {
        // Tilted as the price label (20 degrees clockwise) about the label's area.
        cairo_translate(c.cr, c.w / 2, c.h / 2);
        cairo_rotate(c.cr, 20 * kPi / 180);
        cairo_scale(c.cr, 0.94, 1);
        cairo_translate(c.cr, -c.w / 2, -c.h / 2);
    }
    shape(c.cr, tag, kind == 1 ? tangerine : cherry, line::small);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, 26, c.h / 2, 6, 6); }, cream, line::detail, false);
    TextStyle t;
    t.size = 24;
    t.outline = 2.5;
    text(c.cr, "$", 46, c.h / 2, t);
    cairo_restore(c.cr);
}

void panel(cairo_t* cr, double w, double h, Rgb rim) {
    dropShadow(cr, w / 2, h - 14, w * 0.45, 14);
    roundedBox(cr, 6, 6, w - 12, h - 22, rim, line::large, 50);
    roundedBox(cr, 24, 24, w - 48, h - 58, cream, line::small, 36, false);
}

void billPanel(Canvas& c) {
    // Picture x = design x - 132, y = 724 - design y (it is centred on (512, 384)); it reaches
    // down to design y 44 so that the total at (602, 81) stands on the paper.
    panel(c.cr, c.w, c.h, sky);
    TextStyle t;
    t.size = 48;
    t.fill = tangerine;
    t.maxWidth = 420;
    text(c.cr, "Your Bill", c.w / 2, 70, t);
    drawIcon(c.cr, "cart", c.w / 2 - 200, 70, 56);
    // Dotted lines for the eight slots (design y 460 .. 190).
    const double dash[] = {2, 8};
    cairo_set_dash(c.cr, dash, 2, 0);
    for (double y : {460.0, 370.0, 280.0, 190.0})
        for (double x : {285.0, 617.0}) {
            cairo_move_to(c.cr, x - 132 - 40, 724 - y + 44);
            cairo_line_to(c.cr, x - 132 + 230, 724 - y + 44);
        }
    cairo_set_line_width(c.cr, 3);
    setColour(c.cr, ink, 0.4);
    cairo_stroke(c.cr);
    cairo_set_dash(c.cr, nullptr, 0, 0);
    // The total is centred on design (602, 81) and reaches 44 to the left at its longest
    // ("1190 $" of the eight dearest items): the word ends well before that.
    TextStyle tt;
    tt.size = 30;
    tt.fill = ink;
    tt.outline = 0;
    const double wordRight = 602 - 132 - 60;
    text(c.cr, "Total:", wordRight - textWidth("Total:", tt.size) / 2, 724 - 81, tt);
}

void cartFull(Canvas& c) {
    panel(c.cr, c.w, c.h, cherry);
    drawIcon(c.cr, "cart", c.w / 2, c.h * 0.38, 130);
    TextStyle t;
    t.size = 46;
    t.fill = cherry;
    t.maxWidth = c.w - 80;
    text(c.cr, "Cart is full!", c.w / 2, c.h * 0.72, t);
}

void paymentChoiceBg(Canvas& c) {
    panel(c.cr, c.w, c.h, grape);
    TextStyle t;
    t.size = 46;
    t.fill = grape;
    t.maxWidth = c.w - 100;
    text(c.cr, "How will you pay?", c.w / 2, 80, t);
}

void cardArt(cairo_t* cr, double x, double y, double w, double h) {
    roundedBox(cr, x, y, w, h, sky, line::small, h * 0.14);
    roundedBox(cr, x + w * 0.1, y + h * 0.3, w * 0.2, h * 0.24, sun, line::detail, 5, false);
    inkLine(cr, x + w * 0.1, y + h * 0.75, x + w * 0.6, y + h * 0.75, h * 0.06, white, 0);
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, x + w * 0.78, y + h * 0.72, h * 0.12, h * 0.12); },
        cherry, line::detail, false);
    shape(
        cr, [=](cairo_t* k) { ellipsePath(k, x + w * 0.86, y + h * 0.72, h * 0.12, h * 0.12); },
        sun, line::detail, false);
}

void banknoteArt(cairo_t* cr, double x, double y, double w, double h, int value) {
    const Rgb col = value >= 100  ? grape
                    : value >= 50 ? sky
                    : value >= 20 ? tangerine
                    : value >= 10 ? cherry
                    : value >= 5  ? leaf
                                  : honey;
    roundedBox(cr, x, y, w, h, lighter(col, 0.25), line::small, h * 0.16);
    roundedBox(cr, x + w * 0.07, y + h * 0.14, w * 0.86, h * 0.72, lighter(col, 0.7), line::detail,
               h * 0.12, false);
    for (double cx : {x + w * 0.17, x + w * 0.83})
        shape(
            cr, [=](cairo_t* k) { ellipsePath(k, cx, y + h / 2, h * 0.16, h * 0.16); }, col,
            line::detail, false);
    TextStyle t;
    t.size = h * 0.5;
    t.fill = white;
    t.outline = 3;
    t.maxWidth = w * 0.55;
    text(cr, std::to_string(value), x + w / 2, y + h / 2, t);
}

void payOption(Canvas& c) {
    const bool card = c.text("kind", "card") == "card";
    const double m = 8;
    dropShadow(c.cr, c.w / 2, c.h - 10, c.w * 0.4, 10);
    roundedBox(c.cr, m, m, c.w - 2 * m, c.h - 2 * m - 8, card ? sky : leaf, line::large);
    if (card) {
        cardArt(c.cr, 50, 50, 160, 100);
    } else {
        banknoteArt(c.cr, 40, 40, 150, 80, 10);
        banknoteArt(c.cr, 70, 80, 150, 80, 20);
    }
    TextStyle t;
    t.size = 44;
    text(c.cr, card ? "Card" : "Cash", c.w / 2, c.h - 62, t);
}

void banknote(Canvas& c) {
    const int v = c.arg("value", 1);
    dropShadow(c.cr, c.w / 2, c.h - 4, c.w * 0.42, 4);
    banknoteArt(c.cr, 3, 3, c.w - 6, c.h - 9, v);
}

void cashBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0xFFE0B2), hex(0xFFF3E0));
    // Wallet on the left (notes at x 105..295, y 143..410).
    roundedBox(c.cr, 14, 768 - 500, 374, 450, darkWood, line::large, 40);
    roundedBox(c.cr, 28, 768 - 482, 346, 414, hex(0xA1887F), line::small, 30, false);
    // Counter on the right with a place for each note, drawn at 1.25 of the note size; no
    // gloss, which would lie on the place of the 10 like a stain.
    roundedBox(c.cr, 440, 768 - 500, 570, 470, honey, line::large, 30, false);
    woodGrain(
        c.cr, [](cairo_t* k) { roundedBoxPath(k, 440, 268, 570, 470, 30); }, honey, c.seed, 16);
    struct Place {
        double x, y;
        int value;
    };
    const Place places[] = {{601, 102, 1},  {818, 103, 5},  {592, 423, 10},
                            {842, 420, 20}, {597, 264, 50}, {848, 265, 100}};
    const double dash[] = {12, 8};
    for (const Place& p : places) {
        const double x = p.x - 90, y = 768 - p.y - 52;
        roundedBoxPath(c.cr, x, y, 180, 104, 18);
        setColour(c.cr, cream, 0.7);
        cairo_fill_preserve(c.cr);
        cairo_set_dash(c.cr, dash, 2, 0);
        cairo_set_line_width(c.cr, 4);
        setColour(c.cr, ink, 0.6);
        cairo_stroke(c.cr);
        cairo_set_dash(c.cr, nullptr, 0, 0);
        TextStyle t;
        t.size = 44;
        t.fill = ink;
        t.outline = 0;
        text(c.cr, std::to_string(p.value), p.x, 768 - p.y, t);
    }
    // A dark board for the white bill label at (708, 553): its longest line, "Amount
    // Remaining : 1189 $", is 589 wide at its size 55. No gloss under white words.
    roundedBox(c.cr, 394, 768 - 604, 626, 96, hex(0x37474F), line::large, 24, false);
}

void donePanel(Canvas& c) {
    panel(c.cr, c.w, c.h, leaf);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, 150, 80, 80); }, leaf, line::large);
    drawIcon(c.cr, "tick", c.w / 2, 150, 100);
    TextStyle t;
    t.size = 54;
    t.fill = leaf;
    t.maxWidth = c.w - 100;
    text(c.cr, "Thank you!", c.w / 2, 290, t);
}

void cardBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, lighter(sky, 0.55), lighter(sky, 0.85));
    // The counter top and a dark strip for the white amount label centred on (800, 55): its
    // longest line, "TOTAL AMOUNT : 1190 $", spans x 583..1017, so the strip runs off the
    // right edge. No gloss under white words.
    roundedBox(c.cr, -10, c.h - 200, c.w + 20, 220, honey, line::large, 0, false);
    roundedBox(c.cr, 556, c.h - 100, 500, 90, hex(0x37474F), line::large, 24, false);
    Dice d(c.seed);
    for (int i = 0; i < 6; ++i)
        star(c.cr, d.range(660, 1000), d.range(40, 300), d.range(10, 18), white, line::detail);
}

// The right edge of the machine's body in design points: 12 beyond its widest key (OK).
constexpr double kBodyRight = 575;

void cardMachine(Canvas& c) {
    const bool front = c.text("part", "front") == "front";
    if (!front) {
        // The drop target: a glow a little larger than the machine's body, which ends at design
        // x kBodyRight; the picture keeps its full size, so the drop box does not change.
        const double glowW = kBodyRight + 10 - 223;
        for (int i = 0; i < 5; ++i) {
            roundedBoxPath(c.cr, i * 2, i * 2, glowW - i * 4, c.h - i * 4, 60);
            setColour(c.cr, sun, 0.08);
            cairo_fill(c.cr);
        }
        return;
    }
    // Picture x = design x - 233, y = 643 - design y. The body stops short of the picture's
    // right edge, since the front is drawn over the amount line, which may start at x 583.
    roundedBox(c.cr, 4, 4, kBodyRight - 233 - 4, c.h - 8, hex(0x546E7A), line::large, 50);
    roundedBox(c.cr, 40, 36, 266, 180, hex(0xC5E1A5), line::large, 20, false);  // the screen
    // Slot at the top for the receipt.
    roundedBox(c.cr, 120, 10, 140, 14, ink, line::detail, 6, false);
    struct Key {
        double x, y;
        const char* label;
        Rgb colour;
    };
    const Key keys[] = {{317, 359, "1", cream}, {417, 357, "2", cream},  {520, 358, "3", cream},
                        {318, 296, "4", cream}, {417, 292, "5", cream},  {519, 298, "6", cream},
                        {315, 238, "7", cream}, {419, 241, "8", cream},  {518, 242, "9", cream},
                        {417, 164, "0", cream}, {417, 104, "C", cherry}, {521, 97, "OK", leaf}};
    for (const Key& k : keys) {
        const double x = k.x - 233, y = 643 - k.y;
        roundedBox(c.cr, x - 42, y - 22, 84, 44, k.colour, line::small, 14);
        TextStyle t;
        t.size = 30;
        t.fill = k.colour.r == cream.r && k.colour.g == cream.g ? ink : white;
        t.outline = k.colour.r == cream.r && k.colour.g == cream.g ? 0 : 2.5;
        text(c.cr, k.label, x, y, t);
    }
}

void bankCard(Canvas& c) {
    dropShadow(c.cr, c.w / 2, c.h - 4, c.w * 0.42, 5);
    cardArt(c.cr, 3, 3, c.w - 6, c.h - 10);
}

void receipt(Canvas& c) {
    shape(
        c.cr,
        [&](cairo_t* k) {
            cairo_move_to(k, 6, 4);
            cairo_line_to(k, c.w - 6, 4);
            for (double x = c.w - 6; x > 6; x -= 20) {
                cairo_line_to(k, x, c.h - 14);
                cairo_line_to(k, x - 10, c.h - 4);
            }
            cairo_line_to(k, 6, c.h - 14);
            cairo_close_path(k);
        },
        white, line::small, false);
    TextStyle t;
    t.size = 36;
    t.fill = leaf;
    t.outline = 3;
    text(c.cr, "Paid", c.w / 2, 50, t);
    for (int i = 0; i < 5; ++i)
        inkLine(c.cr, 26, 96 + i * 22, c.w - 26 - (i % 2) * 40, 96 + i * 22, 4, lighter(ink, 0.7),
                0);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h - 56, 26, 26); }, leaf, line::small,
        false);
    drawIcon(c.cr, "tick", c.w / 2, c.h - 56, 34);
}

void keyGlow(Canvas& c) {
    roundedBoxPath(c.cr, 2, 2, c.w - 4, c.h - 4, 14);
    setColour(c.cr, white, 0.3);
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColour(c.cr, white, 0.8);
    cairo_stroke(c.cr);
}

}  // namespace

void addShopDrawings(std::map<std::string, DrawFn>& out) {
    out["shop_bg"] = shopBg;
    out["shop_item"] = shopItem;
    out["price_tag"] = priceTag;
    out["bill_panel"] = billPanel;
    out["cart_full"] = cartFull;
    out["payment_choice_bg"] = paymentChoiceBg;
    out["pay_option"] = payOption;
    out["banknote"] = banknote;
    out["cash_bg"] = cashBg;
    out["done_panel"] = donePanel;
    out["card_bg"] = cardBg;
    out["card_machine"] = cardMachine;
    out["bank_card"] = bankCard;
    out["receipt"] = receipt;
    out["key_glow"] = keyGlow;
}

}  // namespace fretbloom::assetgen
