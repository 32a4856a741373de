// fretbloom_assetgen: builds every asset of the manifest, or the contact sheet of the built set.
//   fretbloom_assetgen --manifest FILE --out DIR [--stamp FILE] [--jobs N] [--font FILE]
//   fretbloom_assetgen --manifest FILE --contact-sheet OUT.png --from DIR

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/assetgen/generator.h"

// Returns 2 for a bad command line; otherwise the exit code comes from the function that does the
// work.
int main(int argc, char** argv) {
    fretbloom::assetgen::Options options;
    std::string sheet, from;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as it stands, even if it looks like an option: "--out --quiet"
        // names a folder "--quiet". A missing value ends the process here.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            // Moving i past the value keeps the loop from reading it as an option.
            return argv[++i];
        };
        if (a == "--manifest")
            options.manifest = value();
        else if (a == "--out")
            options.outDir = value();
        else if (a == "--stamp")
            options.stamp = value();
        else if (a == "--jobs")
            options.jobs = static_cast<unsigned>(std::atoi(value().c_str()));
        else if (a == "--font")
            options.fontPath = value();
        else if (a == "--contact-sheet")
            sheet = value();
        else if (a == "--from")
            from = value();
        else if (a == "--quiet")
            options.quiet = true;
        else {
            std::fprintf(stderr, "assetgen: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    // Checked after the loop, so options may come in any order. A sheet needs --from, and a build
    // needs --out.
    if (options.manifest.empty() || (sheet.empty() && options.outDir.empty()) ||
        (!sheet.empty() && from.empty())) {
        std::fprintf(
            stderr,
            "usage: fretbloom_assetgen --manifest FILE (--out DIR [--stamp FILE] [--jobs N] | "
            "--contact-sheet OUT --from DIR)\n");
        return 2;
    }
    // The sheet takes precedence: if --out is given as well, nothing is built, and the stamp, jobs
    // and quiet settings go unused.
    if (!sheet.empty())
        return fretbloom::assetgen::writeContactSheet(options.manifest, from, sheet,
                                                      options.fontPath);
    return fretbloom::assetgen::generate(options);
}
