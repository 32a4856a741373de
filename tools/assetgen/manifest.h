#pragma once
// The asset manifest: one row per file the game names. Parsing is strict so that a typo in a
// size or a recipe stops the build with the row's line number instead of a wrong picture.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fretbloom::assetgen {

enum class AssetKind { Picture, Sound, Font, Particles };

struct Recipe {
    std::string drawing;                      // first word
    std::map<std::string, std::string> args;  // key=value, value may be "quoted text"

    [[nodiscard]] std::string get(const std::string& key, const std::string& fallback = "") const;
};

struct Row {
    int line = 0;
    std::string name;
    std::string size;  // as written
    std::string recipeText;
    std::string shows;
    AssetKind kind = AssetKind::Picture;
    int width = 0, height = 0;  // pictures
    double seconds = 0;         // sounds
    Recipe recipe;
};

// Splits "word k=v k2=\"two words\"" into a recipe (see recipe_syntax.h); false with a reason
// on bad syntax.
bool parseRecipe(const std::string& text, Recipe& out, std::string& error);

// Reads the manifest; on the first bad row returns nothing and sets error to
// "<file name>:<line>: <reason>".
std::optional<std::vector<Row>> readManifest(const std::string& path, std::string& error);

}  // namespace fretbloom::assetgen
