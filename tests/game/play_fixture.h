#pragma once
// Enters one of the play screens directly (after the start screen has launched), with the
// guitar chosen, and reads back what the trace says was played.

#include <string>
#include <vector>

#include "engine/director.h"
#include "tests/game/game_fixture.h"

namespace fbtest {

class PlayTest : public GameTest {
  protected:
    // The screen is built at once, runs from the next frame and has its first actions stepped
    // in the frame after that.
    template <class T>
    T* enter(int guitar = 1) {
        launch();
        whichLevel = guitar;
        eng().director().replaceScene(T::createScene());
        advance(2);
        return screenAs<T>();
    }

    // Where the trace stands now; sounds() counts from such a mark.
    [[nodiscard]] std::size_t mark() const { return traceLines().size(); }
    // The files of the "sound play" lines after `from`, in order.
    [[nodiscard]] std::vector<std::string> sounds(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto lines = traceLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const auto at = lines[i].find(" sound play \"");
            if (at == std::string::npos) continue;
            const auto begin = at + 13;
            out.push_back(lines[i].substr(begin, lines[i].find('"', begin) - begin));
        }
        return out;
    }
    // The trace lines after `from`, time stamps dropped.
    [[nodiscard]] std::vector<std::string> linesSince(std::size_t from) const {
        std::vector<std::string> out;
        const auto lines = traceLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            out.push_back(lines[i].substr(lines[i].find(' ') + 1));
        }
        return out;
    }

    // A touch of finger `id` going down (or up) at a design point, delivered with the next frame.
    void down(float x, float y, int id = 0) {
        eng().queueTouches(fe::TouchPhase::Began, {{id, {x, y}}});
    }
    void up(float x, float y, int id = 0) {
        eng().queueTouches(fe::TouchPhase::Ended, {{id, {x, y}}});
    }

    // The world centre of a node's box.
    [[nodiscard]] static fe::Vec2 centre(const fe::Node* node) {
        const fe::Rect box = node->boundingBox();
        const fe::Vec2 local{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        return node->parent()->convertToWorldSpace(local);
    }
};

}  // namespace fbtest
