// The set the build wrote into the resources folder: every manifest row is there with its
// manifest size, particles name textures that exist, fonts carry their licence.

#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/particle_config.h"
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

TEST(BuiltSet, ParticlesCarryTheEngineKeysAndAKnownTexture) {
    for (const Row& r : manifestRows()) {
        if (r.kind != AssetKind::Particles) continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kBuilt / r.name).c_str())) << r.name;
        std::map<std::string, pugi::xml_node> keys;
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k;
             k = k.next_sibling("key"))
            keys[k.text().get()] = k.next_sibling();
        for (const engine::ParticleKey& k : engine::kParticleKeys)
            EXPECT_TRUE(keys.count(k.name)) << r.name << " lacks " << k.name;
        const std::string texture = keys[engine::kParticleTextureKey].text().get();
        const Row* tex = row(texture);
        ASSERT_NE(tex, nullptr) << r.name << " names " << texture;
        EXPECT_EQ(tex->kind, AssetKind::Picture);
        EXPECT_GT(keys["maxParticles"].text().as_int(), 0) << r.name;
        // A burst: it ends by itself, so the emitter frees itself.
        EXPECT_GT(keys["duration"].text().as_double(), 0) << r.name;
    }
}

}  // namespace
}  // namespace fretbloom::assetgen::testing
