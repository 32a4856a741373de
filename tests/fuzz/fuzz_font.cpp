// The font loader, then labels in it laid out and drawn as the game's labels are: a damaged
// font is refused or draws within its label, and a label's picture stays a sane size.

#include <cstdlib>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fe = fretbloom::engine;

struct Text {
    const char* text;
    float size;
    fe::Size box;
};

// What the game writes: prices, a PIN prompt, digits, a wrapped line, and letters beyond ASCII.
const Text kTexts[] = {
    {"TOTAL PAY : 140 $", 36, {0, 0}},
    {"Enter Vaild Pin", 28, {260, 60}},
    {"0123456789", 60, {0, 0}},
    {"Each word on its own line when the box is narrow", 22, {120, 0}},
    {"\xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\xb8 \xff\xfe", 30, {0, 0}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fbfuzz;
    writeInput("fuzz.ttf", data, size);
    QuietEngine quiet;  // a fresh font cache: the file is read anew
    fe::Scene* scene = fe::Scene::create();
    quiet.eng().director().runWithScene(scene);
    for (const Text& t : kTexts) {
        fe::Label* label = fe::Label::create(t.text, "fuzz.ttf", t.size, t.box,
                                             fe::TextHAlign::Center, fe::TextVAlign::Center);
        if (label == nullptr) std::abort();
        scene->addChild(label);
        const fe::Image& image = label->image();
        // A label is never larger than a few times the whole window.
        if (image.width() > 16384 || image.height() > 16384) std::abort();
    }
    return 0;
}
