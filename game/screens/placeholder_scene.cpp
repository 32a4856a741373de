#include "game/screens/placeholder_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"

using namespace fretbloom::engine;

Scene* placeholderScene(const char* className) {
    const std::string name = className;
    Scene* scene = Scene::create();
    scene->setName(name + "Placeholder");
    ColorLayer* layer = ColorLayer::create({40, 30, 60, 255});
    scene->addChild(layer, 0);
    Label* label =
        Label::create("Placeholder: " + name + " is not built yet", "American Purpose.otf", 32,
                      {900, 120}, TextHAlign::Center, TextVAlign::Center);
    label->setPosition(512, 384);
    layer->addChild(label);
    engine().trace().line("placeholder", "\"" + name + " not built yet\"");
    return scene;
}
