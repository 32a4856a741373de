#pragma once
// The registry of drawings that manifest recipes name. Each drawing paints one picture of the
// row's size from the kit; it reads its arguments from the recipe and reports bad ones.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "tools/assetgen/kit.h"
#include "tools/assetgen/manifest.h"

namespace fretbloom::assetgen {

// What a drawing paints on. Its arguments are read through arg(), number(), text() and
// colour(): a value that does not read as what the drawing asks for sets error, and the
// keys a drawing never asked for are refused after it ran (a misspelt key).
struct Canvas {
    cairo_t* cr = nullptr;
    double w = 0, h = 0;
    const Recipe* recipe = nullptr;
    std::string dataDir;  // folder of the manifest, for data files that recipes name
    std::uint64_t seed = 0;
    std::string error;  // set by a drawing that cannot use its arguments

    // A whole number argument.
    [[nodiscard]] int arg(const std::string& key, int fallback = 0);
    [[nodiscard]] double number(const std::string& key, double fallback = 0);
    [[nodiscard]] std::string text(const std::string& key, const std::string& fallback = "");
    // A palette colour argument; sets error when the name is unknown.
    Rgb colour(const std::string& key, Rgb fallback);
    // Design-point y (up from the bottom edge) to kit y.
    [[nodiscard]] double up(double y) const { return h - y; }
    // The recipe's keys that no read asked for, or "" when there are none.
    [[nodiscard]] std::string unread() const;

  private:
    const std::string* find(const std::string& key);
    std::set<std::string> m_read;
};

using DrawFn = void (*)(Canvas&);

const std::map<std::string, DrawFn>& drawings();

// Paints a row into a PNG file; false with a reason when the drawing fails.
bool drawPicture(const Row& row, const std::string& dataDir, const std::string& outPath,
                 std::string& error);

// Families, one file each.
void addScreenDrawings(std::map<std::string, DrawFn>& out);
void addPlayDrawings(std::map<std::string, DrawFn>& out);
void addRepairDrawings(std::map<std::string, DrawFn>& out);
void addShopDrawings(std::map<std::string, DrawFn>& out);
void addWebDrawings(std::map<std::string, DrawFn>& out);

}  // namespace fretbloom::assetgen
