#pragma once
// Whole-file reads shared by the caches and the store.

#include <string>
#include <vector>

namespace fretbloom::engine {

// False when the file cannot be opened or read; out is then empty.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace fretbloom::engine
