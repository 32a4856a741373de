#pragma once
// The runner's `dump`: one "node" line per node of a scene, in drawing order.

#include <string>
#include <vector>

namespace fretbloom::engine {

class Node;

[[nodiscard]] std::vector<std::string> dumpTree(const Node& scene);

}  // namespace fretbloom::engine
