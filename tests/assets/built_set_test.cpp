// The set the build wrote into the resources folder: every manifest row is there with its
// manifest size, particles name textures that exist, fonts carry their licence.

#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>

#include "engine/particles.h"
#include "tests/assets/asset_support.h"

namespace fretbloom::assetgen::testing {
namespace {

namespace fs = std::filesystem;
const fs::path kBuilt = FB_RESOURCES_DIR;

TEST(BuiltSet, TheManifestReadsCleanly) {
    std::string error;
    EXPECT_TRUE(readManifest(FB_ASSET_MANIFEST, error)) << error;
}

TEST(BuiltSet, EveryPictureHasItsManifestSize) {
    int checked = 0;
    for (const Row& r : manifestRows()) {
        if (r.kind != AssetKind::Picture) continue;
        const fs::path file = kBuilt / r.name;
        int w = 0, h = 0, comp = 0;
        ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &comp))
            << r.name << " (manifest line " << r.line << ") not built";
        EXPECT_EQ(w, r.width) << r.name;
        EXPECT_EQ(h, r.height) << r.name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(BuiltSet, EveryOtherRowIsBuilt) {
    for (const Row& r : manifestRows()) {
        if (r.kind == AssetKind::Picture) continue;
        const fs::path file = kBuilt / r.name;
        ASSERT_TRUE(fs::exists(file)) << r.name << " (manifest line " << r.line << ") not built";
        EXPECT_GT(fs::file_size(file), 0u) << r.name;
        if (r.kind == AssetKind::Font) {
            EXPECT_TRUE(fs::exists(kBuilt / (r.name + ".copyright")))
                << "licence beside " << r.name;
            EXPECT_EQ(fs::file_size(file), fs::file_size(r.recipe.get("src"))) << r.name;
        }
    }
}

// Read as the game reads them, through the engine: every burst shows a picture of the set,
// gives off particles that live and can be seen, and ends by itself (so its emitter frees
// itself).
TEST(BuiltSet, ParticleFilesReadThroughTheEngineAsBurstsOfAKnownPicture) {
    int checked = 0;
    for (const Row& r : manifestRows()) {
        if (r.kind != AssetKind::Particles) continue;
        engine::ParticleConfig c;
        ASSERT_TRUE(engine::loadParticleConfig((kBuilt / r.name).string(), c)) << r.name;
        const Row* tex = row(c.texture);
        ASSERT_NE(tex, nullptr) << r.name << " names " << c.texture;
        EXPECT_EQ(tex->kind, AssetKind::Picture) << r.name;
        EXPECT_GT(c.maxParticles, 0) << r.name;
        EXPECT_GT(c.lifespan, 0) << r.name;
        EXPECT_GT(c.startSize, 0) << r.name;
        EXPECT_GT(c.startColor.a, 0) << r.name;
        EXPECT_GT(c.duration, 0) << r.name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
