#pragma once
// Larger pieces built from the kit that several pictures share: icons, buttons, word plates,
// the four guitars. Kit coordinates (y down).

#include <string>
#include <vector>

#include "tools/assetgen/kit.h"

namespace fretbloom::assetgen {

struct Pt {
    double x, y;
};

// A smooth closed curve through the points (a blob with a chosen outline).
void smoothPath(cairo_t* cr, const std::vector<Pt>& pts);

// White icon with an ink outline, fitting a square of the given size. Known icons: play,
// house, back, more, tick, cross, cart, plus, next, prev, up.
bool drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double size);

// Fat round (or pill) button with shadow, filling the box; the icon and optional label inside.
void roundButton(cairo_t* cr, double w, double h, Rgb colour, const std::string& icon,
                 const std::string& label);

// Rounded plate with words, white with an ink outline, filling the box.
void wordPlate(cairo_t* cr, double w, double h, Rgb colour, const std::string& words);

struct GuitarPose {
    int type = 1;         // 1 honey acoustic, 2 cherry electric, 3 sky small acoustic, 4 grape star
    double x = 0, y = 0;  // head tip, on the neck's axis
    double length = 400;  // head tip to body end
    double angle = 0;     // degrees; 0 lies with the head to the left, -90 stands head up
    double neck = 0;      // neck thickness; 0 picks one from the length
    bool strings = true;
    double nut = 0.1, bridge = 0.88;  // string ends, as fractions of the length
    double bodyShift = 0;             // moves the body off the neck axis (kit y, across the guitar)
};
void drawGuitar(cairo_t* cr, const GuitarPose& pose);

// The colour of each guitar.
Rgb guitarColour(int type);

}  // namespace fretbloom::assetgen
