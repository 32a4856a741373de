#pragma once
// The repair bench: a broken guitar and a two-page panel of seven tools, used one after
// another. The child picks the one available tool, drags it to its job, and it goes back into
// the panel when the job is done or the finger lifts early. A tool's state is its icon's
// opacity (254 locked, 255 available, 253 done); each job lives in the opacities, scales and
// visibilities of its own sprites. The bench is guitar_repair.cpp, the tools are
// cleaning_tools.cpp (spray, tissue, brush, glue) and string_tools.cpp (plucker, screwdriver,
// pin picker). Job steps are action sequences on the screen's own sprites, so a call-back may
// run while the child is already dragging again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/app/screen_frame.h"
#include "game/repair/repair_layout.h"

namespace fretbloom::engine {
class Action;
class Sprite;
}  // namespace fretbloom::engine

class Guitar_Repair : public Screen<Guitar_Repair> {
  public:
    Guitar_Repair();

    // Ends a slice of a working sound: the throttle may play the next one.
    void resetSnd();
    void EntrySound() {}

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesMoved(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void update(float dt) override;

    int selectedTool = 0;    // the tool picked last, 1 to 7
    bool toolHeld = false;   // the held tool follows the finger
    bool soundBusy = false;  // a slice of a working sound is playing
    unsigned int loopSoundId = 0;
    int sprayIndex = 0;      // the dirt spot sprayed last
    bool brushHeld = false;  // the brush follows the finger
    bool diskPhase = false;  // the glue tool's second job, the disk pieces
    int wireIndex = 0;       // the string whose pull is running
    bool pinPicked = false;  // the pin picker holds the pin
    int touchLogCount = 0;

  protected:
    void buildContent() override;

  private:
    using Sprite = fretbloom::engine::Sprite;
    using Vec2 = fretbloom::engine::Vec2;

    // Bench.
    Sprite* addSprite(const std::string& picture, Vec2 at, int z, float scale = 1);
    Sprite* addProbe(int z);
    // A tool's sprite for the hand, waiting off the window.
    Sprite* addHeld(const char* picture);
    void buildBench();
    void setPage(int page);
    void pickTool(int tool, Vec2 at);
    void putBack(int tool);
    // The sprite in the hand for a tool; none for tool 3, whose brush stays on the bench.
    [[nodiscard]] Sprite* heldTool(int tool) const;
    void moveTip(Vec2 at, Vec2 offset);
    [[nodiscard]] bool tipTouches(const Sprite* sprite) const;
    // Plays a working sound unless one is still playing; a slice ends after `slice` seconds.
    void workingSound(const char* file, float slice);
    void burst(float delay);
    // The done mark, the icon's done state and the next tool unlocked.
    void markDone(int tool);
    // The held tool's way home: to its icon in 0.5 s, then hidden.
    [[nodiscard]] std::unique_ptr<fretbloom::engine::Action> toIcon(int tool) const;
    // The icon comes back 0.2 s later; then `then` runs.
    void showIconLater(int tool, std::function<void()> then = {});
    void celebrate();

    // Cleaning, painting and gluing.
    void buildSpotMarkers();
    void buildCleaningPaintingGluing();
    void dragSpray(Vec2 at);
    void drip();
    void sprayTest();
    void dragTissue(Vec2 at);
    [[nodiscard]] bool allPainted() const;
    void touchBrush(Vec2 at);
    void dragBrush(Vec2 at);
    void releaseBrush();
    void endPainting();
    void dragGlue(Vec2 at);
    void endStand();
    void endDisks();
    void swapDisk();

    // Strings, bolts and pin.
    void buildPins();
    void buildStringsAndBolts();
    void dragPlucker(Vec2 at);
    void stringEnd();
    void dragScrewdriver(Vec2 at);
    void turnBolt(int bolt);
    void endBolts();
    void dragPinPicker(Vec2 at);
    void endPin();

    Sprite* m_background = nullptr;
    Sprite* m_panel = nullptr;
    Sprite* m_nextPage = nullptr;
    Sprite* m_prevPage = nullptr;
    Sprite* m_disc[repair::kTools + 1] = {};
    Sprite* m_doneMark[repair::kTools + 1] = {};
    Sprite* m_icon[repair::kTools + 1] = {};
    Sprite* m_tipProbe = nullptr;
    Sprite* m_pinkPart = nullptr;
    Sprite* m_handle = nullptr;
    Sprite* m_heldSpray = nullptr;
    Sprite* m_heldTissue = nullptr;
    Sprite* m_brushProbe = nullptr;
    Sprite* m_heldGlue = nullptr;
    Sprite* m_heldPlucker = nullptr;
    Sprite* m_heldScrewdriver = nullptr;
    Sprite* m_heldPinPicker = nullptr;

    Sprite* m_sprayMarker[repair::kSpots + 1] = {};
    Sprite* m_rubMarker[repair::kSpots + 1] = {};
    Sprite* m_liquid[repair::kSpots + 1] = {};
    Sprite* m_dirt[repair::kSpots + 1] = {};
    Sprite* m_sprayTarget[repair::kSpots + 1] = {};
    Sprite* m_scratch[repair::kScratches + 1] = {};
    Sprite* m_scratchMarker[repair::kScratches + 1] = {};
    Sprite* m_paintPot = nullptr;
    Sprite* m_brush = nullptr;
    Sprite* m_brokenStand = nullptr;
    Sprite* m_standShadow = nullptr;
    Sprite* m_repairedStand = nullptr;
    Sprite* m_glueLine = nullptr;
    Sprite* m_glueTarget = nullptr;
    Sprite* m_disk[repair::kDiskPieces + 1] = {};

    Sprite* m_pin = nullptr;
    Sprite* m_pinPlace = nullptr;
    Sprite* m_pluckerMarker = nullptr;
    Sprite* m_fittedString[repair::kStrings + 1] = {};
    Sprite* m_brokenString[repair::kStrings + 1] = {};
    Sprite* m_newString[repair::kStrings + 1] = {};
    Sprite* m_stringTarget[repair::kStrings + 1] = {};
    Sprite* m_pullAnchor[repair::kStrings + 1] = {};
    Sprite* m_screwdriverMarker = nullptr;
    Sprite* m_bolt[repair::kStrings + 1] = {};
};
