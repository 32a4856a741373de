/*
 * Draws every picture row of the manifest as a thumbnail in one PNG grid, with its name and size
 * text beneath, so that a whole set of built pictures can be looked over at once. A picture that
 * cannot be loaded gets a magenta block and the sheet is still written, but the result is then 1,
 * as it is when the manifest, the font or the output fails.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/assetgen/generator.h"
#include "tools/assetgen/kit.h"

namespace fretbloom::assetgen {

int writeContactSheet(const std::string& manifest, const std::string& builtDir,
                      const std::string& outPath, const std::string& fontPath) {
    std::string error;
    auto rows = readManifest(manifest, error);
    // The font is loaded only if the manifest was read, so error holds the message of whichever
    // step failed.
    if (!rows || !loadKitFont(fontPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // These point into rows, which must stay alive and unchanged until the last cell is drawn.
    std::vector<const Row*> pictures;
    for (const Row& r : *rows)
        if (r.kind == AssetKind::Picture) pictures.push_back(&r);
    constexpr int cols = 10, cellW = 220, cellH = 200, thumbH = 150, pad = 8;
    // Rounds up, so 23 pictures take (23 + 9) / 10 = 3 rows and 20 take 2.
    const int rowsCount = static_cast<int>((pictures.size() + cols - 1) / cols);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rowsCount * cellH);
    cairo_t* cr = cairo_create(sheet);
    setColour(cr, hex(0x37474F));
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Row& row = *pictures[i];
        // Picture 23 falls in column 3 of row 2, so its cell starts at (660, 400).
        const size_t column = i % cols, sheetRow = i / cols;
        const double x = static_cast<double>(column) * cellW,
                     y = static_cast<double>(sheetRow) * cellH;
        // Checkerboard so that transparent parts read as transparent.
        for (int cy = 0; cy < thumbH; cy += 10)
            for (int cx = 0; cx < cellW - 2 * pad; cx += 10) {
                setColour(cr, ((cx + cy) / 10) % 2 ? hex(0xB0BEC5) : hex(0xECEFF1));
                // The last square of a line starts at 200 and ends at 210, beyond the 204 wide
                // thumbnail area but still inside the cell.
                cairo_rectangle(cr, x + pad + cx, y + pad + cy, 10, 10);
                cairo_fill(cr);
            }
        cairo_surface_t* pic =
            cairo_image_surface_create_from_png((builtDir + "/" + row.name).c_str());
        // On failure cairo hands back a surface in an error state, not null, so the status decides
        // and the destroy below suits both branches.
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            const double pw = cairo_image_surface_get_width(pic),
                         ph = cairo_image_surface_get_height(pic);
            // A 408 by 600 picture gets min(0.5, 0.25, 1) = 0.25 and is drawn 102 by 150; the 1.0
            // keeps small pictures from being enlarged.
            const double s =
                std::min({(cellW - 2.0 * pad) / pw, static_cast<double>(thumbH) / ph, 1.0});
            cairo_save(cr);
            cairo_translate(cr, x + pad + (cellW - 2 * pad - pw * s) / 2,
                            y + pad + (thumbH - ph * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            // Undoes the shift and scale, as the labels and the next cell are placed in sheet
            // coordinates.
            cairo_restore(cr);
        } else {
            ++missing;
            setColour(cr, hex(0xFF00FF));
            cairo_rectangle(cr, x + pad, y + pad, cellW - 2 * pad, thumbH);
            cairo_fill(cr);
        }
        cairo_surface_destroy(pic);
        TextStyle label;
        label.size = 13;
        label.minSize = 6;
        label.outline = 0;
        label.maxWidth = cellW - 4;
        text(cr, row.name, x + cellW / 2.0, y + pad + thumbH + 14, label);
        label.size = 11;
        label.fill = hex(0xB0BEC5);
        text(cr, row.size, x + cellW / 2.0, y + pad + thumbH + 31, label);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, outPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", outPath.c_str());
        return 1;
    }
    if (missing) std::fprintf(stderr, "contact sheet: %d pictures missing (magenta)\n", missing);
    std::printf("contact sheet: %zu pictures in %s\n", pictures.size(), outPath.c_str());
    return missing ? 1 : 0;
}

}  // namespace fretbloom::assetgen
