/*
 * Serves any screen id with one generic class: the id picks a frame row, the row supplies the
 * name, and the name fills the label and the trace line.
 */
#include "game/screens/placeholder_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "game/app/screen_frame.h"

using namespace fretbloom::engine;

namespace {

// Defined by exclusion, so an id added to ScreenId later counts as an activity unless it is listed
// here.
bool isActivity(ScreenId id) {
    return id != ScreenId::Main && id != ScreenId::NewLevel && id != ScreenId::Level;
}

FrameRow rowFor(ScreenId id) {
    FrameRow row{.name = screenClassName(id),
                 .writesRectads = true,
                 .listeners = true,
                 .commons = {{CommonChild::ViewScale, 100}},
                 .perFrame = false,
                 .touchOn = true};
    // Activities get the settings panel as one more common child, at order 500, above the view
    // scaler's 100.
    if (isActivity(id)) row.commons.emplace_back(CommonChild::SettingPenal, 500);
    return row;
}

class PlaceholderScreen : public ScreenFrame {
  public:
    explicit PlaceholderScreen(ScreenId id) : ScreenFrame(rowFor(id)) {}

    static Scene* createScene(ScreenId id) {
        auto* screen = makeNode<PlaceholderScreen>(id);
        traceScene(screen);
        return sceneHolding(screen);
    }

  protected:
    void buildContent() override {
        // The name set by rowFor() comes back through the base class, so the message needs no copy
        // of the id.
        const std::string className = name();
        // Order -1 puts the colour behind the label at 0.
        addChild(ColorLayer::create({40, 30, 60, 255}), -1);
        Label* label =
            Label::create("Placeholder: " + className + " is not built yet", "American Purpose.otf",
                          32, {900, 120}, TextHAlign::Center, TextVAlign::Center);
        label->setPosition(512, 384);
        addChild(label, 0);
        engine().trace().line("placeholder", "\"" + className + " not built yet\"");
    }
};

}  // namespace

Scene* placeholderScene(ScreenId id) {
    return PlaceholderScreen::createScene(id);
}
