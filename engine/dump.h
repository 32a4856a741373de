#pragma once
// The runner's `dump`: one "node" line per node of a scene, in drawing order. A node marked
// private for the trace stands for its whole subtree with "PATH KIND private=1".

#include <string>
#include <vector>

namespace fretbloom::engine {

class Node;

[[nodiscard]] std::vector<std::string> dumpTree(const Node& scene);

}  // namespace fretbloom::engine
