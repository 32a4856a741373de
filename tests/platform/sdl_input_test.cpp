/*
 * Feeds made-up SDL events to SdlInput and checks what comes out at both ends: the touch lists and
 * key releases a listening layer receives, and the HostEvent returned for each event. Each test
 * goes through `feed`, which plays one poll of the host loop: it handles the events in order,
 * flushes, then runs a frame. The listeners set up before the scene runs record each delivery, so
 * a test compares those records with the ids, phases and design points it expects. Touch state
 * carries over from one `feed` to the next, which is how presses, moves and lifts are spread over
 * several polls.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "sdl_fixture.h"

namespace fretbloom::engine::testing {
namespace {

// One touch list as the listener got it. `ids` and `points` run in parallel, and the values are
// copied out of the Touch objects so that the checks hold no pointers from the callback.
struct Delivered {
    TouchPhase phase;
    std::vector<int> ids;
    std::vector<Vec2> points;
};

// x and y are window pixels counted from the top left. `which` 0 stands for an ordinary mouse;
// SDL_TOUCH_MOUSEID there marks a click that SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, a finger's place is a fraction of the window, 0 to 1 on each axis with y down,
// so it does not depend on the window size. The default device must differ from SDL_MOUSE_TOUCHID,
// which marks fingers made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero `repeat` is what SDL sends while a key is held down.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For SDL_WINDOWEVENT_SIZE_CHANGED the two data fields are the new width and height.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// A running scene whose layer records every touch list and key the engine delivers.
class SdlInputTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // The window is 16:9 while the design space is 1024 by 768, so the two axes scale
        // differently: 1024/1280 = 0.8 across and 768/720 = 1.067 up. Swapping or sharing the
        // factors would show in the expected points.
        makeEngine(1280, 720);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto touches = std::make_unique<TouchListener>();
        // Makes one callback per phase. The inner lambda must take `phase` by value, since the
        // parameter of the outer one is gone when the touches arrive.
        auto record = [this](TouchPhase phase) {
            return [this, phase](const std::vector<Touch*>& list, Event*) {
                Delivered d{phase, {}, {}};
                for (const Touch* t : list) {
                    d.ids.push_back(t->id);
                    d.points.push_back(t->getLocation());
                }
                m_touches.push_back(d);
                m_order.push_back("touches " + std::to_string(static_cast<int>(phase)));
            };
        };
        touches->onTouchesBegan = record(TouchPhase::Began);
        touches->onTouchesMoved = record(TouchPhase::Moved);
        touches->onTouchesEnded = record(TouchPhase::Ended);
        touches->onTouchesCancelled = record(TouchPhase::Cancelled);
        m_engine->dispatcher().addListener(std::move(touches), layer);
        auto keys = std::make_unique<KeyListener>();
        keys->onKeyReleased = [this](int code, Event*) {
            m_keys.push_back(code);
            m_order.push_back("key " + std::to_string(code));
        };
        m_engine->dispatcher().addListener(std::move(keys), layer);
        run(scene);
        // The size must match the one given to makeEngine, as mouse pixels are mapped to design
        // points with it.
        m_input = std::make_unique<SdlInput>(*m_engine, 1280, 720);
    }

    // Handles the events as one poll of the host loop, then runs a frame.
    std::vector<HostEvent> feed(const std::vector<SDL_Event>& events) {
        std::vector<HostEvent> out;
        out.reserve(events.size());
        // One result per event, in the same order, so a test can compare the whole vector,
        // HostEvent::None included.
        for (const SDL_Event& e : events) out.push_back(m_input->handle(e));
        // Touches gathered during the poll have to be handed over before the frame; the lists
        // checked afterwards are those delivered by the time this frame is done.
        m_input->flush();
        m_engine->frame();
        return out;
    }

    // The small tolerance leaves room for float rounding in the scaling.
    void expectPoint(Vec2 got, Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
    }

    std::unique_ptr<SdlInput> m_input;
    std::vector<Delivered> m_touches;
    std::vector<int> m_keys;
    // Both listeners append here, which keeps the order between touches and keys that the two
    // separate vectors lose.
    std::vector<std::string> m_order;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroInDesignPointsYUp) {
    feed({mouseMotion(10, 10)});  // hovering is no touch
    // Expected at (512, 576): 640 * 1024 / 1280 = 512 and (720 - 180) * 768 / 720 = 576.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 180)});
    feed({mouseMotion(320, 360), mouseMotion(0, 720)});
    feed({mouseButton(SDL_MOUSEBUTTONUP, 1280, 0)});
    ASSERT_EQ(m_touches.size(), 3u);
    EXPECT_EQ(m_touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(m_touches[0].ids, std::vector<int>{0});
    expectPoint(m_touches[0].points[0], {512, 576});
    // Two motions in one poll are one moved list with the latest place.
    EXPECT_EQ(m_touches[1].phase, TouchPhase::Moved);
    ASSERT_EQ(m_touches[1].ids.size(), 1u);
    // Pixel (0, 720) is the bottom left of the window, hence the design origin; the earlier motion
    // to (320, 360) leaves no list of its own.
    expectPoint(m_touches[1].points[0], {0, 0});
    EXPECT_EQ(m_touches[2].phase, TouchPhase::Ended);
    expectPoint(m_touches[2].points[0], {1024, 768});
}

TEST_F(SdlInputTest, OtherMouseButtonsAreNoTouch) {
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT)});
    // A motion while only the right button is held must count as hovering too.
    feed({mouseMotion(200, 200)});
    feed({mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(m_touches.empty());
}

TEST_F(SdlInputTest, FingersOfOnePollArriveAsOneListFirstFingerFirst) {
    feed({finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 12, 0.75f, 0.0f)});
    // The second finger moves first and the first one twice: still one list, in down order.
    feed({finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 77, 0.0f, 1.0f)});
    // Finger 12 gives back id 2 while finger 77 keeps id 1, so the next finger down gets 2 and not
    // 3. Fingers start at 1 because 0 belongs to the mouse.
    feed({finger(SDL_FINGERUP, 12, 0.5f, 0.5f)});
    feed({finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f)});  // takes the free id again
    ASSERT_EQ(m_touches.size(), 4u);
    EXPECT_EQ(m_touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(m_touches[0].ids, (std::vector<int>{1, 2}));
    expectPoint(m_touches[0].points[0], {256, 384});
    expectPoint(m_touches[0].points[1], {768, 768});
    EXPECT_EQ(m_touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(m_touches[1].ids, (std::vector<int>{1, 2}));
    expectPoint(m_touches[1].points[0], {0, 0});
    expectPoint(m_touches[1].points[1], {512, 384});
    EXPECT_EQ(m_touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(m_touches[2].ids, std::vector<int>{2});
    EXPECT_EQ(m_touches[3].ids, std::vector<int>{2});
    expectPoint(m_touches[3].points[0], {1024, 0});
}

TEST_F(SdlInputTest, AFingerIsNotAlsoDeliveredAsTheMouseNorTheMouseAsAFinger) {
    // What SDL would make up if its synthesis were on: a mouse click from the finger, and a
    // finger from a real click.
    feed({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    // Both events tell of the same movement; only the real finger's may reach the engine, as touch
    // 1.
    feed({mouseMotion(100, 100, SDL_TOUCH_MOUSEID), finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f)});
    feed({finger(SDL_FINGERUP, 3, 0.6f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, 700, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    // Now the mouse is real and the finger is the copy, so one list with id 0 is expected.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
          finger(SDL_FINGERDOWN, 0, 0.0f, 0.0f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(m_touches.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_touches[i].ids, std::vector<int>{1}) << i;
    EXPECT_EQ(m_touches[3].phase, TouchPhase::Began);
    EXPECT_EQ(m_touches[3].ids, std::vector<int>{0});
}

TEST_F(SdlInputTest, TheSameFingerGoingDownTwiceBeginsOnce) {
    feed({finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    // The repeated press is tried both inside one poll and in a later one, because the first could
    // be caught by the pending list alone while the second needs the finger to be remembered as
    // down.
    feed({finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    feed({finger(SDL_FINGERUP, 9, 0.5f, 0.5f), finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
    feed({finger(SDL_FINGERMOTION, 9, 0.1f, 0.1f)});  // lifted: no longer a touch
    ASSERT_EQ(m_touches.size(), 2u);
    EXPECT_EQ(m_touches[0].ids.size(), 1u);
    EXPECT_EQ(m_touches[1].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, EscapeBackspaceAndTheAndroidBackKeyReleaseAsTheBackKey) {
    // Going down, repeated or not, must deliver nothing: the game sees the back key on release.
    feed({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1)});
    EXPECT_TRUE(m_keys.empty());
    // The letter and Return come last to show that keys without a mapping are dropped, leaving
    // three releases.
    feed({key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_AC_BACK),
          key(SDL_KEYUP, SDLK_a), key(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_EQ(m_keys, (std::vector<int>{kKeyBack, kKeyBack, kKeyBack}));
}

TEST_F(SdlInputTest, TouchesAndKeysOfOnePollKeepTheirOrder) {
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), key(SDL_KEYUP, SDLK_ESCAPE),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    // The press must reach the engine before the key although the flush comes only at the end of
    // the poll. The numbers are the phases Began and Ended and the value of kKeyBack.
    EXPECT_EQ(m_order, (std::vector<std::string>{"touches 0", "key 6", "touches 2"}));
}

TEST_F(SdlInputTest, LosingTheWindowCancelsTheTouchesStillDown) {
    feed({finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 720)});
    feed({finger(SDL_FINGERMOTION, 4, 0.25f, 0.25f)});
    const auto events =
        feed({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED)});
    // Minimizing after the focus is already lost is no second change, so it reports None.
    EXPECT_EQ(events, (std::vector<HostEvent>{HostEvent::Background, HostEvent::None}));
    ASSERT_EQ(m_touches.size(), 3u);
    EXPECT_EQ(m_touches[2].phase, TouchPhase::Cancelled);
    // Down order, not id order: the finger went down before the mouse. The finger is cancelled at
    // its last place, (0.25, 0.25) giving 256 and 0.75 * 768 = 576.
    EXPECT_EQ(m_touches[2].ids, (std::vector<int>{1, 0}));
    expectPoint(m_touches[2].points[0], {256, 576});
    // Lifting afterwards ends nothing more.
    feed({finger(SDL_FINGERUP, 4, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 0, 0)});
    EXPECT_EQ(m_touches.size(), 3u);
    EXPECT_EQ(m_input->activeTouches(), 0u);
}

TEST_F(SdlInputTest, APressMadeWhileTheWindowIsAwayEndsNoTouchAfterItsReturn) {
    // As the host does: no frame runs in the background, so the engine drops the press.
    auto poll = [this](const std::vector<SDL_Event>& events) {
        // `feed` has already run its frame when the result is looked at, so the director stops or
        // starts after the poll that reported the change, and the polls in between run their
        // frames with the animation stopped.
        for (HostEvent e : feed(events)) {
            if (e == HostEvent::Background) m_engine->director().stopAnimation();
            if (e == HostEvent::Foreground) m_engine->director().startAnimation();
        }
    };
    poll({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    // The click on the window that brings it back arrives before its focus.
    poll({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
    poll({window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    poll({mouseMotion(650, 360), finger(SDL_FINGERMOTION, 4, 0.6f, 0.5f)});
    poll({mouseButton(SDL_MOUSEBUTTONUP, 650, 360), finger(SDL_FINGERUP, 4, 0.6f, 0.5f)});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_touches.empty()) << m_touches.size() << " lists, the first of phase "
                                   << static_cast<int>(m_touches.front().phase);
    EXPECT_EQ(m_input->activeTouches(), 0u);

    // The next press is a whole touch again.
    poll({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360)});
    poll({mouseButton(SDL_MOUSEBUTTONUP, 640, 360)});
    ASSERT_EQ(m_touches.size(), 2u);
    EXPECT_EQ(m_touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(m_touches[1].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, BackgroundAndForegroundAreReportedOncePerChange) {
    struct Case {
        std::vector<SDL_Event> events;
        std::vector<HostEvent> want;
    };
    const std::vector<Case> cases = {
        {{window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {HostEvent::None, HostEvent::None}},
        {{window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {HostEvent::Background, HostEvent::None}},
        {{window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {HostEvent::Foreground, HostEvent::None}},
        {{window(SDL_WINDOWEVENT_FOCUS_LOST)}, {HostEvent::Background}},
        {{window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {HostEvent::Foreground}},
    };
    // The cases share one SdlInput and must run in this order, each starting from the state the
    // last one left: the first begins in the foreground, the third needs the second to have gone
    // to the background.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(feed(cases[i].events), cases[i].want) << "case " << i;
    }
    SDL_Event appBack{};
    appBack.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event appFront{};
    appFront.type = SDL_APP_DIDENTERFOREGROUND;
    // Leaving and returning within one poll are two changes, so both are reported.
    EXPECT_EQ(feed({appBack, appFront}),
              (std::vector<HostEvent>{HostEvent::Background, HostEvent::Foreground}));
}

TEST_F(SdlInputTest, AResizeChangesHowTheMouseMapsToDesignPoints) {
    EXPECT_EQ(feed({window(SDL_WINDOWEVENT_SIZE_CHANGED, 2048, 1536)}),
              std::vector<HostEvent>{HostEvent::Resized});
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 1024, 384)});
    ASSERT_EQ(m_touches.size(), 1u);
    // With the new size 1024 * 1024 / 2048 = 512 and (1536 - 384) * 768 / 1536 = 576; the old size
    // would put the press elsewhere.
    expectPoint(m_touches[0].points[0], {512, 576});
}

TEST_F(SdlInputTest, QuitCloseAndF12AreForTheHost) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // F12 asks for a shot on its first press only; the held key's repeat gives None.
    EXPECT_EQ(feed({quit, window(SDL_WINDOWEVENT_CLOSE), key(SDL_KEYDOWN, SDLK_F12),
                    key(SDL_KEYDOWN, SDLK_F12, 1)}),
              (std::vector<HostEvent>{HostEvent::Quit, HostEvent::Quit, HostEvent::Shot,
                                      HostEvent::None}));
    EXPECT_TRUE(m_keys.empty());
}

}  // namespace
}  // namespace fretbloom::engine::testing
