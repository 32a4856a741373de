/*
 * Turns a manifest into a folder of pictures, particle files, fonts and sounds. generate passes
 * each row through checkRow before anything is built, then lets a pool of threads call buildRow,
 * which picks the builder by the row's kind and writes into a temporary folder. The outputs move
 * to the output folder once every row has succeeded, and the stamp is written last, so a failed
 * build leaves the earlier outputs as they were. outputsOf must name exactly what buildRow writes,
 * since both the moves and the stamp follow it.
 */
#include "tools/assetgen/generator.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "tools/assetgen/drawings.h"
#include "tools/assetgen/particles.h"
#ifdef FB_HAVE_SOUND
#include "tools/assetgen/sound/sound.h"
#endif

namespace fs = std::filesystem;

namespace fretbloom::assetgen {

namespace {

const std::set<std::string> kSoundRecipes = {"pluck", "melody", "ui", "voice"};

// Reports through error and not by exception: this runs on worker threads, where an uncaught
// exception would end the whole process.
bool copyFile(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + from + ": " + ec.message();
        return false;
    }
    return true;
}

// Fonts come with their licence, copied beside them as "<name>.copyright".
bool buildFont(const Row& row, const std::string& dir, std::string& error) {
    return copyFile(row.recipe.get("src"), dir + "/" + row.name, error) &&
           copyFile(row.recipe.get("licence"), dir + "/" + row.name + ".copyright", error);
}

bool buildRow(const Row& row, const std::string& dataDir, const std::string& dir,
              std::string& error) {
    const std::string out = dir + "/" + row.name;
    switch (row.kind) {
        case AssetKind::Picture:
            return drawPicture(row, dataDir, out, error);
        case AssetKind::Particles:
            return writeParticles(row.recipe.drawing, row.recipe.get("texture"), out, error);
        case AssetKind::Font:
            return buildFont(row, dir, error);
        case AssetKind::Sound:
#ifdef FB_HAVE_SOUND
            return generateSound(row.recipeText, row.seconds, out, error);
#else
            return true;  // this build has no sound generator; see the warning in generate()
#endif
    }
    return false;
}

std::vector<std::string> outputsOf(const Row& row) {
    std::vector<std::string> names{row.name};
    if (row.kind == AssetKind::Font) names.push_back(row.name + ".copyright");
#ifndef FB_HAVE_SOUND
    if (row.kind == AssetKind::Sound) names.clear();
#endif
    return names;
}

// Threads this process may run on (taskset and CI limits), not the machine's total.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    // hardware_concurrency may return 0 when the count is unknown; with no thread, no row would be
    // built.
    return std::max(1u, std::thread::hardware_concurrency());
}

// "" when the recipe names no argument outside `known`, else the reason.
std::string onlyArguments(const Recipe& r, const std::set<std::string>& known) {
    for (const auto& [key, value] : r.args) {
        if (known.count(key) == 0) return r.drawing + ": unknown argument '" + key + "'";
    }
    return "";
}

}  // namespace

// Returns "" for a usable row, else the reason. A picture's argument values are not judged here
// but by the drawing when it runs. `all` is needed because a particle row refers to a picture row,
// which may stand before or after it.
std::string checkRow(const Row& row, const std::vector<Row>& all, const std::string& dataDir) {
    const Recipe& r = row.recipe;
    switch (row.kind) {
        case AssetKind::Picture: {
            if (!drawings().count(r.drawing)) return "unknown drawing '" + r.drawing + "'";
            // Only src is checked here, against the manifest's folder. Misspelt keys come to light
            // through Canvas::unread after the drawing has run, as the registry holds no list of
            // the keys a drawing takes.
            for (const auto& [key, value] : r.args) {
                if (key == "src" && !fs::exists(fs::path(dataDir) / value))
                    return "missing data file '" + value + "'";
            }
            return "";
        }
        case AssetKind::Particles: {
            if (!isParticleStyle(r.drawing)) return "unknown particle style '" + r.drawing + "'";
            if (auto why = onlyArguments(r, {"texture"}); !why.empty()) return why;
            const std::string tex = r.get("texture");
            bool found = std::any_of(all.begin(), all.end(), [&](const Row& o) {
                return o.name == tex && o.kind == AssetKind::Picture;
            });
            return found ? "" : "particle texture '" + tex + "' is not a picture row";
        }
        case AssetKind::Font:
            if (r.drawing != "font")
                return "unknown drawing '" + r.drawing + "' (fonts take 'font')";
            if (auto why = onlyArguments(r, {"src", "licence"}); !why.empty()) return why;
            // Font paths are used as they stand, so a relative one starts at the working
            // directory, not at dataDir as a picture's src does.
            if (!fs::exists(r.get("src"))) return "font file '" + r.get("src") + "' not found";
            if (!fs::exists(r.get("licence")))
                return "licence file '" + r.get("licence") + "' not found";
            return "";
        case AssetKind::Sound:
            return kSoundRecipes.count(r.drawing) ? "" : "unknown sound recipe '" + r.drawing + "'";
    }
    return "";
}

int generate(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    // Whatever happens next, the old stamp no longer vouches for the folder.
    if (!options.stamp.empty()) fs::remove(options.stamp, ec);
    std::string error;
    auto rows = readManifest(options.manifest, error);
    if (!rows) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string file = fs::path(options.manifest).filename().string();
    const std::string dataDir = fs::path(options.manifest).parent_path().string();
    // The first bad row ends the run, before outDir has been touched.
    for (const Row& row : *rows) {
        if (auto why = checkRow(row, *rows, dataDir); !why.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), row.line, why.c_str());
            return 1;
        }
    }
    if (!loadKitFont(options.fontPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
#ifndef FB_HAVE_SOUND
    if (std::any_of(rows->begin(), rows->end(),
                    [](const Row& r) { return r.kind == AssetKind::Sound; }))
        std::fprintf(stderr, "warning: built without the sound generator: sounds are left out\n");
#endif

    // An error here is not checked on its own: creating tmp inside outDir would then fail too, and
    // that is checked.
    fs::create_directories(options.outDir, ec);
    // Leftovers of runs that were killed half-way.
    for (const auto& entry : fs::directory_iterator(options.outDir, ec))
        if (entry.path().filename().string().rfind(".partial-", 0) == 0)
            fs::remove_all(entry.path(), ec);
    // Lies inside outDir so that the final moves can be plain renames, which do not work across
    // file systems. The prefix must stay the one that the sweep above looks for.
    const std::string tmp = options.outDir + "/.partial-" + std::to_string(getpid());
    fs::remove_all(tmp, ec);
    fs::create_directories(tmp, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", tmp.c_str(), ec.message().c_str());
        return 1;
    }

    // Sounds first (they take longest), then the largest pictures.
    std::vector<const Row*> order;
    for (const Row& r : *rows) order.push_back(&r);
    // Sounds start at 1e12, far above a picture's pixel count: 2048 by 1024 is about 2.1 million.
    // A long job begun last would leave the other threads idle at the end. Rows of equal cost keep
    // their manifest order.
    auto cost = [](const Row* r) {
        return r->kind == AssetKind::Sound ? 1e12 + r->seconds
                                           : static_cast<double>(r->width) * r->height;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Row* a, const Row* b) { return cost(a) > cost(b); });

    // Hands out each index once, so no two threads build the same row. With 3 rows and 8 threads,
    // five threads draw an index of 3 or more at once and leave.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex messages;
    auto worker = [&] {
        for (size_t i; (i = next++) < order.size();) {
            // After a failure no new row is begun, but those under way run to their end, so more
            // than one message can appear.
            if (failed) return;
            const Row& row = *order[i];
            std::string why;
            if (!buildRow(row, dataDir, tmp, why)) {
                std::lock_guard<std::mutex> lock(messages);
                std::fprintf(stderr, "%s:%d: %s: %s\n", file.c_str(), row.line, row.name.c_str(),
                             why.c_str());
                failed = true;
            }
        }
    };
    unsigned jobs = options.jobs ? options.jobs : usableCores();
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    if (failed) {
        fs::remove_all(tmp, ec);
        return 1;
    }
    size_t count = 0;
    for (const Row& row : *rows) {
        for (const std::string& name : outputsOf(row)) {
            // Replaces a file of the same name from an earlier run. If a move fails, the files
            // moved before it stay in place, but no stamp is written.
            fs::rename(fs::path(tmp) / name, fs::path(options.outDir) / name, ec);
            if (ec) {
                std::fprintf(stderr, "%s:%d: cannot move %s into place: %s\n", file.c_str(),
                             row.line, name.c_str(), ec.message().c_str());
                fs::remove_all(tmp, ec);
                return 1;
            }
            ++count;
        }
    }
    fs::remove_all(tmp, ec);
    // Lists one output name per line in manifest order, and is reached only when every move has
    // succeeded.
    if (!options.stamp.empty()) {
        std::ofstream stamp(options.stamp);
        for (const Row& row : *rows)
            for (const std::string& name : outputsOf(row)) stamp << name << "\n";
        if (!stamp.good()) {
            std::fprintf(stderr, "cannot write %s\n", options.stamp.c_str());
            return 1;
        }
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!options.quiet)
        std::printf("assetgen: %zu files in %.1f s on %u threads\n", count, secs, jobs);
    return 0;
}

}  // namespace fretbloom::assetgen
