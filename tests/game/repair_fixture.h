#pragma once
// The repair screen entered directly, with every sprite it made found in the node tree by its
// place in the order of creation, and a finger that presses, slides and lifts one frame at a
// time. A tool becomes available by giving its icon opacity 255, as the game itself does.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/trace.h"
#include "game/repair/guitar_repair.h"
#include "game/repair/repair_layout.h"
#include "tests/game/first_screen.h"

namespace fbtest {

namespace rl = repair;

// One sprite of the set-up, in the order the screen creates it.
struct Made {
    std::string role;
    int n = 0;
    std::string picture;
    fe::Vec2 at;
    int z = 0;
    float scaleX = 1, scaleY = 1;
    bool visible = true;
    int opacity = 255;
    float rotation = 0;
};

// Every sprite child of the screen in the order the screen creates them; positions and start
// states as a child sees them on the first frame.
inline std::vector<Made> setUpOrder() {
    using rl::kDiskStart;
    std::vector<Made> m;
    auto add = [&m](Made made) { m.push_back(std::move(made)); };
    const auto pic = [](const char* pattern, int n) { return fe::formatString(pattern, n); };
    add({"background", 0, "GuitarRepair_bg.png", rl::kBackground});
    add({"panel", 0, "GR_Panel.png", rl::kPanel});
    add({"next", 0, "GR_NextBtn.png", rl::kNextPage});
    add({"prev", 0, "GR_PrevBtn.png", rl::kPrevPage, 0, 1, 1, true, rl::kPageInactive});
    for (int i = 1; i <= rl::kTools; ++i) {
        const float page = i <= rl::kFirstPageTools ? 1.0f : 0.0f;
        add({"disc", i, "GR_ToolRound.png", rl::kDisc[i], 0, page, page});
    }
    for (int i = 1; i <= rl::kTools; ++i) {
        const float page = i <= rl::kFirstPageTools ? 1.0f : 0.0f;
        add({"icon", i, pic("GR_Tool_%d.png", i), rl::kIcon[i], 20, page, page, true,
             i == 1 ? rl::kAvailable : rl::kLocked});
    }
    add({"tip", 0, "LS_CloseBtn.png", rl::kProbePark, 10, 0.3f, 0.3f, false});
    add({"pink", 0, "Guitar_Pinkpart.png", rl::kPinkPart});
    add({"handle", 0, "Guitar_Handle.png", rl::kHandle});
    add({"pin", 0, "GR_Pin.png", rl::kPin});
    add({"pinPlace", 0, "GR_Pin.png", rl::kPinPlace, 0, 1, 1, false});
    for (int d = 1; d <= rl::kSpots; ++d) {
        add({"sprayMarker", d, "GR_Hint.png", rl::kSpot[d].spray, 4, 1, 1, false});
        add({"rubMarker", d, "GR_Hint.png", rl::kSpot[d].spray, 4, 1, 1, false});
        add({"liquid", d, "GR_Tool1_Liquid.png", rl::kSpot[d].spray, 4, 1, 1, false});
    }
    add({"heldSpray", 0, "GR_Tool1_use_1.png", rl::kOffWindow, 50});
    add({"heldTissue", 0, "GR_useTool_2.png", rl::kOffWindow, 50});
    add({"brushProbe", 0, "LS_CloseBtn.png", rl::kProbePark, 50, 0.3f, 0.3f, false});
    for (int d = 1; d <= rl::kSpots; ++d) {
        add({"dirt", d, pic("Guitar_Dirt%d.png", d), rl::kSpot[d].dirt});
        add({"sprayTarget", d, pic("Guitar_Dirt%d.png", d), rl::kSpot[d].dirt, 0, 0.3f, 0.3f,
             false});
    }
    for (int l = 1; l <= rl::kScratches; ++l) {
        add({"scratch", l, pic("GR_inj_%d.png", l), rl::kScratch[l].scratch});
        add({"scratchMarker", l, "GR_Hint.png", rl::kScratch[l].marker, 4, 1, 1, false});
    }
    add({"paintPot", 0, "GR_useTool_3_1.png", rl::kPaintPot, 50, 1, 1, true, 0});
    add({"brush", 0, "GR_useool_brush.png", rl::kBrushRest, 10, 1, 1, true, 0, 20});
    add({"heldGlue", 0, "GR_useTool_4.png", rl::kGlueToolStart, 50});
    add({"brokenStand", 0, "GuitarStand.png", rl::kBrokenStand, 10});
    add({"standShadow", 0, "GuitarStand_shadow.png", rl::kStandShadow, 10, 1, 1, false});
    add({"repairedStand", 0, "Guitarstandoriginal.png", rl::kRepairedStand, 10, 1, 1, true, 0});
    add({"glueLine", 0, "Guitar_Glueline.png", rl::kGlueLine, 10, 1, 0});
    add({"glueTarget", 0, "Guitar_Glueline.png", rl::kGlueTarget, 10, 0.8f, 0.8f, false});
    for (int p = 1; p <= rl::kDiskPieces; ++p) {
        add({"disk", p, pic("GR_BrownDisk_%d.png", p), kDiskStart[p], 0, 1, 1, p == 1 || p == 4,
             p == 4 ? 0 : 255});
    }
    add({"pluckerMarker", 0, "GR_Hint.png", rl::kPluckerMarker, 0, 1, 1, false});
    for (int n = 1; n <= rl::kStrings; ++n) {
        add({"fitted", n, pic("GR_FitWire_%d.png", n), rl::kFittedString, 4, 1, 1, true,
             n == 1 ? 255 : 0});
        add({"broken", n, pic("GR_BrokenWire_%d.png", n), rl::kBrokenString[n], 4});
        add({"new", n, pic("GR_JointWire_%d.png", n), rl::kBrokenString[n], 4, 1, 1, true, 0});
        add({"stringTarget", n, "LS_CloseBtn.png", rl::kStringTarget[n], 0, 0.5f, 0.5f, false});
        add({"anchor", n, "LS_CloseBtn.png", rl::kPullAnchor, 0, 0.5f, 0.5f});
    }
    add({"screwMarker", 0, "GR_Hint.png", rl::kScrewdriverMarker, 0, 0.9f, 0.9f, false});
    for (int b = 1; b <= rl::kStrings; ++b) add({"bolt", b, "GuitarBolt.png", rl::kBolt[b]});
    add({"heldPlucker", 0, "GR_useTool_5_1.png", rl::kOffWindow, 50});
    add({"heldScrewdriver", 0, "GR_useTool_6_1.png", rl::kOffWindow, 50});
    add({"heldPicker", 0, "GR_useTool_7_2.png", rl::kOffWindow, 50});
    return m;
}

// The finger point that puts a tool's tip on `goal`.
[[nodiscard]] constexpr fe::Vec2 fingerFor(fe::Vec2 goal, fe::Vec2 tip) {
    return goal - tip;
}

class RepairTest : public FirstScreenTest<Guitar_Repair> {
  protected:
    void SetUp() override {
        FirstScreenTest::SetUp();
        if (HasFatalFailure()) return;
        repair = screen;
        for (const auto& child : repair->children()) {
            if (auto* s = dynamic_cast<fe::Sprite*>(child.get())) made.push_back(s);
        }
        std::sort(made.begin(), made.end(), [](const fe::Sprite* a, const fe::Sprite* b) {
            return a->arrival() < b->arrival();
        });
        const std::vector<Made> order = setUpOrder();
        ASSERT_EQ(made.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            byRole[{order[i].role, order[i].n}] = made[i];
        advance();
    }

    // The sprite of a role ("icon", 3) as the set-up made it.
    [[nodiscard]] fe::Sprite* s(const std::string& role, int n = 0) const {
        return byRole.at({role, n});
    }

    // Opacities as the game leaves them once every tool before `tool` is done.
    void reach(int tool) {
        for (int i = 1; i <= rl::kTools; ++i) {
            int opacity = i < tool ? rl::kDone : i == tool ? rl::kAvailable : rl::kLocked;
            if (i == 3 && tool > 3) opacity = rl::kLocked;
            s("icon", i)->setOpacity(opacity);
        }
        if (tool > rl::kFirstPageTools) tapAt(rl::kNextPage);
    }

    // One finger: each call runs the frame that delivers it.
    void press(fe::Vec2 p) {
        eng().queueTouches(fe::TouchPhase::Began, {{0, p}});
        advance();
    }
    void moveTo(fe::Vec2 p) {
        eng().queueTouches(fe::TouchPhase::Moved, {{0, p}});
        advance();
    }
    void lift(fe::Vec2 p) {
        eng().queueTouches(fe::TouchPhase::Ended, {{0, p}});
        advance();
    }
    // Moves along the line from `from` to `to` in `steps` frames, the last at `to`.
    void slide(fe::Vec2 from, fe::Vec2 to, int steps) {
        for (int k = 1; k <= steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            moveTo(from + (to - from) * f);
        }
    }

    [[nodiscard]] int frame() { return static_cast<int>(eng().frameCount()); }
    // The trace lines after the time stamp, in order, that contain `part`.
    [[nodiscard]] std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& l : traceLines()) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }

    Guitar_Repair* repair = nullptr;
    std::vector<fe::Sprite*> made;
    std::map<std::pair<std::string, int>, fe::Sprite*> byRole;
};

}  // namespace fbtest
