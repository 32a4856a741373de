#pragma once
// Particle descriptions in the common particle-editor property-list keys.

#include <string>

namespace fretbloom::assetgen {

[[nodiscard]] bool isParticleStyle(const std::string& style);
// Writes the plist of a style ("stars", "notes", "confetti", "sparks") with its texture.
bool writeParticles(const std::string& style, const std::string& texture,
                    const std::string& outPath, std::string& error);

}  // namespace fretbloom::assetgen
