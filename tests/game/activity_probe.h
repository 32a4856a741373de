#pragma once
// A stand-in activity screen carrying the settings panel, with one control under the exit
// popup's no button that records every touch reaching it. Like the activities, it ignores
// touches-began while the popup is up but acts on moves and touch ends regardless (the shop
// adds items when a touch ends).

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/sprite.h"
#include "game/app/globals.h"
#include "game/screens/exit_popoup_view.h"
#include "game/screens/panel_layout.h"
#include "game/screens/setting_penal.h"
#include "tests/game/first_screen.h"

namespace fbtest {

class ActivityProbe : public Screen<ActivityProbe> {
  public:
    ActivityProbe()
        : Screen(
              FrameRow{.name = "ActivityProbe",
                       .writesRectads = true,
                       .listeners = true,
                       .commons = {{CommonChild::ViewScale, 100}, {CommonChild::SettingPenal, 500}},
                       .perFrame = true,
                       .touchOn = true}) {}

    void onTouchesBegan(const std::vector<fe::Touch*>& t, fe::Event*) override {
        if (!isExitShow && hits(t)) heard.push_back("began");
    }
    void onTouchesMoved(const std::vector<fe::Touch*>& t, fe::Event*) override {
        if (hits(t)) heard.push_back("moved");
    }
    void onTouchesEnded(const std::vector<fe::Touch*>& t, fe::Event*) override {
        if (hits(t)) heard.push_back("ended");
    }

    [[nodiscard]] setting_penal* panel() const { return m_settingPenal; }
    [[nodiscard]] int popupCount() const {
        int n = 0;
        for (const auto& child : m_settingPenal->children())
            n += dynamic_cast<ExitPopoupView*>(child.get()) != nullptr ? 1 : 0;
        return n;
    }
    [[nodiscard]] ExitPopoupView* popup() const {
        for (const auto& child : m_settingPenal->children()) {
            if (auto* popup = dynamic_cast<ExitPopoupView*>(child.get())) return popup;
        }
        return nullptr;
    }

    fe::Sprite* control = nullptr;
    std::vector<std::string> heard;

  protected:
    void buildContent() override {
        control = fe::Sprite::create("LS_play.png");
        control->setPosition(panel_layout::kNo);
        addChild(control, 0);
    }

  private:
    [[nodiscard]] bool hits(const std::vector<fe::Touch*>& t) const {
        return control->boundingBox().containsPoint(firstTouchLocation(t));
    }
};

// The probe running as the first scene, set up at frame 0.
class ActivityTest : public FirstScreenTest<ActivityProbe> {
  protected:
    void SetUp() override {
        FirstScreenTest::SetUp();
        probe = screen;
        ASSERT_NE(probe->panel(), nullptr);
    }
    // Opens the popup through the back key, as a child would.
    ExitPopoupView* openPopup() {
        backKey();
        advance();
        return probe->popup();
    }

    ActivityProbe* probe = nullptr;
};

}  // namespace fbtest
