// The chords, melody and play-along screens: guitars lying down, strings, the chord panel.

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/play/play_layout.h"
#include "tools/assetgen/drawings.h"
#include "tools/assetgen/parts.h"

namespace fretbloom::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
using namespace palette;

// Where a guitar lies on the chords screen: its rest height, and the middle and spread of its
// six strings, which the neck must hold.
struct Lying {
    double restY, stringsMid, spread;
};
Lying lyingOf(int guitar) {
    const double top = play::kChordStringRest[guitar][1].y;
    const double bottom = play::kChordStringRest[guitar][play::kStrings].y;
    return {play::kChordGuitarRest[guitar].y, (top + bottom) / 2, top - bottom};
}

void stageBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0x4A148C), hex(0x7E57C2));
    radialGlow(c.cr, c.w / 2, c.h * 0.5, 60, c.w * 0.65, {1, 0.85, 0.55}, {{0, 0.35}, {1, 0}});
    // Rug under the guitar and a few stage stars on the edges.
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, c.w / 2, c.h * 0.88, c.w * 0.48, 70); },
        darker(bubblegum, 0.2), line::large, false);
    Dice d(c.seed);
    for (int i = 0; i < 10; ++i) {
        const double x = i < 5 ? d.range(20, 160) : d.range(c.w - 160, c.w - 20);
        star(c.cr, x, d.range(40, 200), d.range(10, 18), sun, line::detail, d.range(0, 40));
    }
}

void guitarLying(Canvas& c) {
    const int g = c.arg("guitar", 1);
    if (g < 1 || g > 4) {
        c.error = "guitar must be 1 to 4";
        return;
    }
    const Lying l = lyingOf(g);
    GuitarPose p;
    p.type = g;
    // A margin all round, so that the outline of the body's end and of its horns is not cut
    // off by the picture's edge.
    const double margin = 12;
    p.length = c.w - 2 * margin;
    p.x = margin;
    p.y = c.h / 2 - (l.stringsMid - l.restY);
    p.neck = l.spread + 36;
    p.strings = false;
    // The string sprites run from x 102 to 922 while the picture starts at 13.
    p.nut = (89.0 - margin) / p.length;
    p.bridge = (909.0 - margin) / p.length;
    p.bodyShift = c.h / 2 - p.y;
    drawGuitar(c.cr, p);
}

void drawString(cairo_t* cr, double w, double cy, int string, bool electric) {
    const double thick = string == 0 ? 5 : 7.5 - (string - 1) * 0.9;
    const Rgb metal = (string >= 1 && string <= 3 && !electric) ? hex(0xE6C07B) : hex(0xECEFF1);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 4, cy);
    cairo_line_to(cr, w - 4, cy);
    cairo_set_line_width(cr, thick + 3);
    setColour(cr, ink, 0.85);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, thick);
    setColour(cr, metal);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, thick * 0.3));
    cairo_translate(cr, 0, -thick * 0.2);
    setColour(cr, white, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void guitarString(Canvas& c) {
    drawString(c.cr, c.w, c.h / 2, c.arg("string", 1),
               c.arg("guitar", 1) == 2 || c.arg("guitar", 1) == 4);
}

// The same tab opens the panel from below and closes it from above: it points both ways.
void tabArrow(Canvas& c) {
    roundedBox(c.cr, 3, 3, c.w - 6, c.h - 8, sun, line::small, 18);
    const double size = c.h * 0.56, gap = c.w * 0.16;
    drawIcon(c.cr, "up", c.w / 2 - gap, c.h / 2, size);
    cairo_save(c.cr);
    // The lower half turned over: the up arrow flipped into a down arrow beside it.
    cairo_translate(c.cr, c.w / 2 + gap, c.h / 2 - 4);
    cairo_scale(c.cr, 1, -1);
    drawIcon(c.cr, "up", 0, 0, size);
    cairo_restore(c.cr);
}

// The panel pictures are centred on the chord popup's place, so a design point (x, y) of the
// panel is the picture point (x - (popup x - w / 2), popup y + h / 2 - y).
constexpr double kPanelX = play::kChordPopup.x, kPanelY = play::kChordPopup.y;

void chordPanel(Canvas& c) {
    roundedBox(c.cr, 3, 3, c.w - 6, c.h - 6, sky, line::large, 26);
    roundedBox(c.cr, 9, 9, c.w - 18, c.h - 18, cream, line::small, 20, false);
    // A tinted band behind the top row of short names.
    roundedBoxPath(c.cr, 14, 18, c.w - 28, 62, 14);
    setColour(c.cr, sun, 0.25);
    cairo_fill(c.cr);
    for (int row = 0; row < 5; ++row) {
        const double y = kPanelY + c.h / 2 - (143 - row * 25.5);
        cairo_move_to(c.cr, 24, y);
        cairo_line_to(c.cr, c.w - 24, y);
        cairo_set_line_width(c.cr, 1.5);
        setColour(c.cr, ink, 0.15);
        cairo_stroke(c.cr);
    }
}

bool readChordNames(const std::string& path, std::vector<std::string>& names, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    names.assign(play::kChordButtons + 1, "");
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("| Button | Set | Name |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        std::stringstream ss(line.substr(1));
        std::string cell;
        while (std::getline(ss, cell, '|')) {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        if (cells.size() < 3 || cells[0].empty() || cells[0][0] == '-') continue;
        const int n = std::atoi(cells[0].c_str());
        if (n >= 1 && n <= play::kChordButtons) names[static_cast<size_t>(n)] = cells[2];
    }
    for (int n = 1; n <= play::kChordButtons; ++n)
        if (names[static_cast<size_t>(n)].empty()) {
            error = path + ": no name for chord button " + std::to_string(n);
            return false;
        }
    return true;
}

void chordNames(Canvas& c) {
    std::vector<std::string> names;
    if (!readChordNames(c.dataDir + "/" + c.text("src"), names, c.error)) return;
    for (int n = 1; n <= play::kChordButtons; ++n) {
        const play::Point at = play::kChordButton[n];
        const double x = at.x - (kPanelX - c.w / 2), y = kPanelY + c.h / 2 - at.y;
        const std::string& name = names[static_cast<size_t>(n)];
        TextStyle t;
        t.fill = ink;
        t.outline = 0;
        t.size = 23;
        if (n <= play::kTopRowButtons) {
            // 32 points across: the root on top, the rest of the name under it.
            t.maxWidth = 31;
            t.size = 26;
            const std::string rest = name.substr(1);
            text(c.cr, name.substr(0, 1), x, rest.empty() ? y : y - 12, t);
            if (!rest.empty()) {
                t.size = 22;
                text(c.cr, rest, x, y + 13, t);
            }
        } else {
            // Names of the outer columns must clear the panel's rim.
            t.maxWidth = 66;
            text(c.cr, name, x, y, t);
        }
    }
}

void chordGlow(Canvas& c) {
    cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, 2, c.w / 2, c.h / 2,
                                                     std::max(c.w, c.h) * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, sun.r, sun.g, sun.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, sun.r, sun.g, sun.b, 0.75);
    roundedBoxPath(c.cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(c.w, c.h) / 2.5);
    cairo_set_source(c.cr, g);
    cairo_fill_preserve(c.cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(c.cr, line::detail);
    setColour(c.cr, tangerine);
    cairo_stroke(c.cr);
}

void melodyNeck(Canvas& c) {
    const int g = c.arg("guitar", 1);
    const Rgb body = guitarColour(g);
    gradientFill(c.cr, c.w, c.h, lighter(body, 0.55), lighter(body, 0.8));
    Dice d(c.seed);
    for (int i = 0; i < 14; ++i) {
        const double x = d.range(0, c.w),
                     y = i % 2 ? d.range(20, 200) : d.range(c.h - 120, c.h - 20);
        if (i % 3 == 0)
            star(c.cr, x, y, d.range(10, 18), white, line::detail, d.range(0, 40));
        else
            noteGlyph(c.cr, x, y, d.range(28, 42), lighter(body, 0.2), line::detail);
    }
    // The neck band holds every string (design y 150..520 is kit y 248..618).
    const double top = c.h - 530, bottom = c.h - 140;
    const Rgb neck = g == 1 ? darkWood : (g == 3 ? honey : darker(body, 0.45));
    auto neckPath = [&](cairo_t* k) { cairo_rectangle(k, -10, top, c.w + 20, bottom - top); };
    dropShadow(c.cr, c.w / 2, bottom + 10, c.w * 0.55, 20, 0.25);
    shape(c.cr, neckPath, neck, line::large, false);
    innerShade(c.cr, neckPath);
    woodGrain(c.cr, neckPath, neck, c.seed + 3, 26);
    // Frets between the dot columns, so each dot sits where a finger goes.
    for (double x = play::kFirstDotX + play::kDotStep / 2; x > 0; x -= play::kDotStep) {
        roundedBox(c.cr, x - 5, top + 4, 10, bottom - top - 8, hex(0xCFD8DC), line::detail, 4,
                   false);
    }
    // The body comes in at the right edge, past the play window.
    shape(
        c.cr,
        [&](cairo_t* k) {
            cairo_move_to(k, c.w + 10, top - 160);
            cairo_curve_to(k, 960, top - 120, 930, bottom + 120, c.w + 10, bottom + 160);
            cairo_close_path(k);
        },
        body, line::large);
}

void melodyString(Canvas& c) {
    drawString(c.cr, c.w, c.h / 2, c.arg("string", 0),
               c.arg("guitar", 1) == 2 || c.arg("guitar", 1) == 4);
}

void melodyDot(Canvas& c) {
    const bool lit = c.arg("lit", 0) != 0;
    const double cx = c.w / 2, cy = c.h / 2;
    if (lit) {
        radialGlow(c.cr, cx, cy, 4, c.w / 2, {1, 1, 1}, {{0, 0.9}, {1, 0}});
    }
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, cx, cy, c.w / 2 - 5, c.h / 2 - 4); },
        lit ? sun : hex(0xD7CCC8), line::small, lit, lit ? 1 : 0.8);
    if (lit) star(c.cr, cx, cy, c.h * 0.22, white, line::detail);
}

void playWindow(Canvas& c) {
    // Clear in the middle: only the frame and its glow are painted.
    const double m = 10, r = 34;
    for (int i = 6; i >= 1; --i) {
        roundedBoxPath(c.cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
        cairo_set_line_width(c.cr, 6.0 + i * 3);
        setColour(c.cr, sun, 0.07);
        cairo_stroke(c.cr);
    }
    roundedBoxPath(c.cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
    cairo_set_line_width(c.cr, 10);
    setColour(c.cr, ink);
    cairo_stroke_preserve(c.cr);
    cairo_set_line_width(c.cr, 6);
    setColour(c.cr, sun);
    cairo_stroke(c.cr);
    for (double y : {m + 4.0, c.h - m - 4}) {
        star(c.cr, c.w / 2, y, 14, sun, line::detail);
    }
}

void playalongBg(Canvas& c) {
    gradientFill(c.cr, c.w, c.h, hex(0x311B92), hex(0x5E35B1));
    const Rgb beams[] = {sun, bubblegum, sky, leaf};
    for (int i = 0; i < 4; ++i) {
        const double x = 100 + i * 275;
        cairo_move_to(c.cr, x - 20, 0);
        cairo_line_to(c.cr, x + 20, 0);
        cairo_line_to(c.cr, x + 150, c.h);
        cairo_line_to(c.cr, x - 150, c.h);
        cairo_close_path(c.cr);
        setColour(c.cr, beams[i], 0.12);
        cairo_fill(c.cr);
        roundedBox(c.cr, x - 26, -6, 52, 30, ink, line::small, 8, false);
    }
    Dice d(c.seed);
    for (int i = 0; i < 24; ++i) {
        const double x = d.range(0, c.w), y = d.range(0, c.h);
        if (x > 200 && x < 824) continue;  // keep the middle calm
        star(c.cr, x, y, d.range(5, 10), white, 0, d.range(0, 40));
    }
}

void fanStrings(Canvas& c) {
    // Looking down a guitar neck: narrow far away at the top, wide at the bottom.
    const double topY = 10, botY = c.h + 20;
    const double tl = 470, tr = 630, bl = -120, br = c.w + 120;
    auto neckPath = [&](cairo_t* k) {
        cairo_move_to(k, tl, topY);
        cairo_line_to(k, tr, topY);
        cairo_line_to(k, br, botY);
        cairo_line_to(k, bl, botY);
        cairo_close_path(k);
    };
    shape(c.cr, neckPath, darkWood, line::large, false);
    woodGrain(c.cr, neckPath, darkWood, c.seed, 30, true);
    // Frets, further apart as they come closer.
    double y = topY + 14, step = 16;
    while (y < botY) {
        const double f = (y - topY) / (botY - topY);
        cairo_move_to(c.cr, tl + (bl - tl) * f, y);
        cairo_line_to(c.cr, tr + (br - tr) * f, y);
        cairo_set_line_width(c.cr, 2 + f * 5);
        setColour(c.cr, hex(0xCFD8DC));
        cairo_stroke(c.cr);
        y += step;
        step *= 1.32;
    }
    for (int i = 0; i < 6; ++i) {
        const double f = (i + 0.5) / 6;
        const double x0 = tl + (tr - tl) * f, x1 = bl + (br - bl) * f;
        cairo_move_to(c.cr, x0, topY);
        cairo_line_to(c.cr, x1, botY);
        cairo_set_line_width(c.cr, 3 + (5 - i) * 0.6 + 3);
        setColour(c.cr, ink, 0.8);
        cairo_stroke_preserve(c.cr);
        cairo_set_line_width(c.cr, 3 + (5 - i) * 0.6);
        setColour(c.cr, i < 3 ? hex(0xE6C07B) : hex(0xECEFF1));
        cairo_stroke(c.cr);
    }
}

void noteBall(Canvas& c) {
    const double cx = c.w / 2, cy = c.h / 2 - 3, r = c.w / 2 - 8;
    dropShadow(c.cr, cx, c.h - 8, r * 0.7, 6);
    shape(
        c.cr, [&](cairo_t* k) { ellipsePath(k, cx, cy, r, r); }, bubblegum, line::large);
    noteGlyph(c.cr, cx - r * 0.12, cy + r * 0.35, r * 1.25, white, line::detail);
}

}  // namespace

void addPlayDrawings(std::map<std::string, DrawFn>& out) {
    out["stage_bg"] = stageBg;
    out["guitar_lying"] = guitarLying;
    out["guitar_string"] = guitarString;
    out["tab_arrow"] = tabArrow;
    out["chord_panel"] = chordPanel;
    out["chord_names"] = chordNames;
    out["chord_glow"] = chordGlow;
    out["melody_neck"] = melodyNeck;
    out["melody_string"] = melodyString;
    out["melody_dot"] = melodyDot;
    out["play_window"] = playWindow;
    out["playalong_bg"] = playalongBg;
    out["fan_strings"] = fanStrings;
    out["note_ball"] = noteBall;
}

}  // namespace fretbloom::assetgen
