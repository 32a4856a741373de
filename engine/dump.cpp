/*
 * Walks the tree depth first, writing a parent before its children and naming each node by its
 * child indexes from the root. The walk reads the nodes without changing them.
 */
#include "engine/dump.h"

#include "engine/node.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
std::string pair(double a, double b) {
    return "(" + formatNumber(a) + "," + formatNumber(b) + ")";
}

void walk(const Node& node, const std::string& path, std::vector<std::string>& out) {
    // Tested before anything else is read, so neither the node's details nor its children reach
    // the output.
    if (node.isTracePrivate()) {
        out.push_back(path + " " + node.kind() + " private=1");
        return;
    }
    const Size s = node.contentSize();
    // The box is the content rectangle carried into world space, whereas pos, scale and rot below
    // are the node's own values.
    const Rect box = transformRect({0, 0, s.width, s.height}, node.nodeToWorldTransform());
    // No space is added after dumpDetails, so non-empty details must end with their own.
    std::string line = path + " " + node.kind() + " " + node.dumpDetails();
    line += "pos=" + pair(node.position().x, node.position().y);
    line += " anchor=" + pair(node.anchorPoint().x, node.anchorPoint().y);
    line += " size=" + pair(s.width, s.height);
    line += " scale=" + pair(node.scaleX(), node.scaleY());
    line += " rot=" + formatNumber(node.rotation());
    line += " opacity=" + std::to_string(node.opacity());
    line += " visible=" + std::string(node.isVisible() ? "1" : "0");
    line += " z=" + std::to_string(node.localZOrder());
    line += " tag=" + std::to_string(node.tag());
    line += " box=(" + formatNumber(box.minX()) + "," + formatNumber(box.minY()) + "," +
            formatNumber(box.maxX()) + "," + formatNumber(box.maxY()) + ")";
    out.push_back(std::move(line));
    const auto& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The root's path already ends in a slash: its child 2 is "/2", and that node's first
        // child is "/2/0".
        const std::string childPath = (path == "/" ? "/" : path + "/") + std::to_string(i);
        walk(*children[i], childPath, out);
    }
}
}  // namespace

std::vector<std::string> dumpTree(const Node& scene) {
    std::vector<std::string> out;
    walk(scene, "/", out);
    return out;
}

}  // namespace fretbloom::engine
