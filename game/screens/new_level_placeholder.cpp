/*
 * Builds a bare scene from a solid colour layer and a centred message, and writes one trace line;
 * it attaches no touch or key handling.
 */
#include "game/screens/new_level_placeholder.h"

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"

using namespace fretbloom::engine;

Scene* newLevelScreenPlaceholder() {
    Scene* scene = Scene::create();
    scene->setName("NewLevelScreenPlaceholder");
    ColorLayer* layer = ColorLayer::create({40, 30, 60, 255});
    scene->addChild(layer, 0);
    Label* label = Label::create("Placeholder: the activity selection screen is not built yet",
                                 "American Purpose.otf", 32, {900, 120}, TextHAlign::Center,
                                 TextVAlign::Center);
    // Plain design coordinates, without the POSX and POSY factors that the other screens apply.
    label->setPosition(512, 384);
    layer->addChild(label);
    engine().trace().line("placeholder", "\"NewLevelScreen not built yet\"");
    return scene;
}
