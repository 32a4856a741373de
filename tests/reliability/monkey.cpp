/*
 * Plays random sessions of the game until the event budget is spent or an invariant breaks. One
 * roll in step picks an action, and the actions pass through a few helpers that note the event,
 * hand it to the session and then check the game's state. Trace lines come back through a callback
 * that applies rules of its own, on sound ids and on silence after the end. Both paths report to
 * fail, which keeps the first failure and clears m_result.ok, the flag the loops watch. The
 * choices come from one generator, so adding, dropping or reordering a draw changes what a given
 * seed plays.
 */
#include "tests/reliability/monkey.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/app/globals.h"
#include "game/app/screen_frame.h"
#include "game/screens/exit_popoup_view.h"
#include "game/shop/guitar_shop.h"
#include "game/shop/shop_layout.h"
#include "tests/reliability/session.h"

namespace fbrel {

namespace {

using fe::TouchPhase;
using fe::Vec2;

// The input switch must be on again this long after anything turned it off.
constexpr std::uint64_t kMaxInputOffTicks = 600;
// Finger ids a child's hand gives.
constexpr int kFingers = 5;
// What a failure report shows of the moments before it.
constexpr std::size_t kRecent = 40;

// The order matters beyond this list: allStarts puts launch in front of it, and the main program
// gives start k the seed plus k. Moving a screen therefore changes the seed it runs with.
const std::vector<ScreenId> kScreens = {
    ScreenId::Main,         ScreenId::NewLevel,   ScreenId::Level,
    ScreenId::Chords,       ScreenId::Melody,     ScreenId::PlayGuitar,
    ScreenId::GuitarRepair, ScreenId::GuitarShop, ScreenId::GuitarShopPayment};

// Visits a node before its children, at every depth. The child list is walked in place, so f must
// not add or remove nodes, and node must not be null.
template <class F>
void eachNode(fe::Node* node, const F& f) {
    f(node);
    for (const auto& c : node->children()) eachNode(c.get(), f);
}

class Monkey {
  public:
    explicit Monkey(const MonkeyConfig& config) : m_config(config), m_rng(config.seed, 7919) {
        if (!config.tracePath.empty()) m_traceFile.open(config.tracePath, std::ios::trunc);
    }

    // The budget is tested between steps, not inside them, so the final count can pass it. A drag
    // of 60 moves, for example, adds 62 events in one step.
    MonkeyResult run() {
        while (m_result.ok && m_result.events < m_config.events) {
            newSession();
            const long budget = m_rng.range(300, 4000);
            // With 10000 events asked for, 9500 done and a budget of 2000 drawn, the session stops
            // at 10000 and not at 11500.
            const long stop = std::min(m_config.events, m_result.events + budget);
            while (m_result.ok && m_result.events < stop && !m_session->ended()) step();
            if (m_result.ok && m_session->ended()) afterEnd();
        }
        // The session goes while the rest of the object is still whole, because its callback uses
        // m_recent, m_traceFile and m_result. It also goes before the result is copied out, so a
        // failure raised by a line traced during teardown still counts.
        m_session.reset();
        return m_result;
    }

  private:
    // --- sessions -------------------------------------------------------------------------

    void newSession() {
        // The old game is taken down before the fields below are reset, so a line it traces on the
        // way out is judged by its own m_ended and m_lastSoundId, not by those of the next
        // session.
        m_session.reset();
        ++m_result.sessions;
        m_ended = false;
        m_lastSoundId = 0;
        m_held.clear();
        // Gives each session of a run a game seed of its own: seed 1 gives 1000004 for session 1
        // and 1000005 for session 2, while seed 2 starts at 2000007.
        const std::uint64_t gameSeed =
            m_config.seed * 1000003u + static_cast<std::uint64_t>(m_result.sessions);
        m_session = std::make_unique<GameSession>(m_config.resourcesDir, gameSeed,
                                                  [this](const std::string& l) { onLine(l); });
        const std::string title =
            "# session " + std::to_string(m_result.sessions) + " from " + startName(m_config.from);
        note(title);
        if (!m_config.from) {
            m_session->launch();
        } else {
            setGlobalsFor(*m_config.from);
            m_session->enter(*m_config.from);
        }
        // Must come before the check, which subtracts this from the frame count without a sign. A
        // larger number left by a longer session would wrap round and look like input switched off
        // for ages.
        m_lastOnFrame = m_session->eng().frameCount();
        check("set-up");
    }

    // The shared state a screen finds when the flow enters it.
    void setGlobalsFor(ScreenId id) {
        switch (id) {
            case ScreenId::Level:
            case ScreenId::Chords:
            case ScreenId::Melody:
                whichmainlevelselect = 1;
                whichLevel = m_rng.range(1, 4);
                break;
            case ScreenId::GuitarShop:
                whichmainlevelselect = 2;
                break;
            case ScreenId::GuitarShopPayment: {
                // A bill the shop could have made: one to eight different items.
                whichmainlevelselect = 2;
                PaymentType = m_rng.range(1, 2);
                TotalPrice = 0;
                std::vector<int> items;
                // Item numbers start at 1 and index kItems directly. Each draw is erased from the
                // list, which keeps the items different: if k is 2 twice running, item 3 is billed
                // first and then item 4. The list must hold at least 8 items, or a long bill would
                // draw from an empty one.
                for (int i = 1; i <= shop_layout::kItemCount; ++i) items.push_back(i);
                for (int n = m_rng.range(1, 8); n > 0; --n) {
                    const auto k = static_cast<std::size_t>(
                        m_rng.range(0, static_cast<int>(items.size()) - 1));
                    TotalPrice += shop_layout::kItems[static_cast<std::size_t>(items[k])].price;
                    items.erase(items.begin() + static_cast<long>(k));
                }
                break;
            }
            case ScreenId::GuitarRepair:
                whichmainlevelselect = 3;
                break;
            case ScreenId::PlayGuitar:
                whichmainlevelselect = 4;
                break;
            case ScreenId::Main:
            case ScreenId::NewLevel:
                break;
        }
    }

    // Once the game has ended, more input and frames must change nothing.
    void afterEnd() {
        // Frames are run on the engine directly because frames() stops as soon as the session has
        // ended. The check does nothing once m_ended is set, so the rule is enforced by onLine,
        // which fails on a line traced after "end". These inputs count as events too.
        for (int i = 0; i < 12 && m_result.ok; ++i) {
            const Vec2 p = anyPoint();
            switch (m_rng.range(0, 2)) {
                case 0:
                    touch(TouchPhase::Began, p, m_rng.range(0, kFingers - 1));
                    break;
                case 1:
                    touch(TouchPhase::Ended, p, m_rng.range(0, kFingers - 1));
                    break;
                default:
                    backKey();
                    break;
            }
            // The engine is asked for frames as a host that missed the end would.
            for (int k = m_rng.range(1, 30); k > 0; --k) m_session->eng().frame();
        }
        ++m_result.ends;
    }

    // --- the invariants ---------------------------------------------------------------------

    void onLine(const std::string& line) {
        // The line is stored before it is judged, so the one that breaks a rule is itself in the
        // trace and in the recent lines. After a failure, lines are still recorded but no longer
        // judged.
        if (m_traceFile) m_traceFile << line << '\n';
        remember(line);
        if (!m_result.ok) return;
        // Whatever stands before the first space is cut off, and the rest is matched by its
        // opening words.
        const std::size_t space = line.find(' ');
        const std::string text = space == std::string::npos ? line : line.substr(space + 1);
        if (m_ended) {
            fail("a trace line after end: " + text);
            return;
        }
        if (text == "end") {
            m_ended = true;
            return;
        }
        if (text.rfind("running ", 0) == 0) ++m_result.reached[text.substr(8)];
        if (text.rfind("sound play ", 0) == 0) {
            // Searching from the back finds the id at the end even if the sound's name holds the
            // same text. Ids must rise strictly within a session, and the last id starts at 0, so
            // a line without an id, read as -1, fails as well.
            const std::size_t at = text.rfind(" id=");
            const long id = at == std::string::npos ? -1 : std::atol(text.c_str() + at + 4);
            if (id <= m_lastSoundId) {
                fail("sound id " + std::to_string(id) + " after id " +
                     std::to_string(m_lastSoundId));
            }
            m_lastSoundId = id;
        }
    }

    // Called after each event and each foreground frame. It stops once "end" has been traced,
    // since the rule of exactly one running screen applies only while the game is on.
    void check(const char* after) {
        if (!m_result.ok || m_ended) return;
        fe::Engine& e = m_session->eng();
        fe::Director& d = e.director();
        int running = 0;
        bool popup = false;
        int cart = 0;
        // A scene change can have two scenes alive, so both are searched and their running screens
        // are added together. A screen counts only as a direct child of its scene, while the exit
        // popup and the shop are looked for at any depth. With no shop found, the cart stays at 0
        // and passes.
        for (fe::Scene* scene : {d.runningScene(), d.outgoingScene()}) {
            if (scene == nullptr) continue;
            for (const auto& c : scene->children()) {
                if (dynamic_cast<ScreenFrame*>(c.get()) != nullptr && c->isRunning()) ++running;
            }
            eachNode(scene, [&](fe::Node* n) {
                popup = popup || dynamic_cast<ExitPopoupView*>(n) != nullptr;
                if (const auto* shop = dynamic_cast<GuitarShop*>(n)) cart = shop->cartCount;
            });
        }
        // One problem is reported per check, the first in this order. The exit flag is tested one
        // way only: a popup without the flag is accepted.
        std::string what;
        if (running != 1) {
            what = std::to_string(running) + " running screens";
        } else if (TotalPrice < 0) {
            what = "TotalPrice is " + std::to_string(TotalPrice);
        } else if (cart < 0 || cart > 8) {
            what = std::to_string(cart) + " items in the cart";
        } else if (isExitShow && !popup) {
            what = "isExitShow is set with no exit popup";
        }
        // While input is on, the current frame is remembered, so the difference is how long it has
        // been off. If it was last on at frame 100, frame 700 still passes and frame 701 fails.
        // This message replaces one found above.
        if (e.dispatcher().isEnabled()) {
            m_lastOnFrame = e.frameCount();
        } else if (e.frameCount() - m_lastOnFrame > kMaxInputOffTicks) {
            what = "input off since frame " + std::to_string(m_lastOnFrame);
        }
        if (!what.empty()) fail(what + " (after " + after + ")");
    }

    // Later failures are dropped, so the report describes the first one and the recent lines are
    // copied as they stood then. m_session is null while a session is being built or torn down,
    // and the frame is then given as 0.
    void fail(const std::string& what) {
        if (!m_result.ok) return;
        m_result.ok = false;
        m_result.failure = what + " at event " + std::to_string(m_result.events) + ", session " +
                           std::to_string(m_result.sessions) + ", frame " +
                           std::to_string(m_session ? m_session->eng().frameCount() : 0);
        m_result.recent.assign(m_recent.begin(), m_recent.end());
    }

    void remember(const std::string& s) {
        m_recent.push_back(s);
        if (m_recent.size() > kRecent) m_recent.pop_front();
    }
    // Events are remembered in the runner's script words.
    void note(const std::string& s) {
        // The mark tells input from the game's own trace lines. Callers note an event before
        // carrying it out, so the lines it causes follow it.
        remember("> " + s);
        if (m_traceFile) m_traceFile << "> " << s << '\n';
    }

    // --- what the monkey does ---------------------------------------------------------------

    void event() { ++m_result.events; }

    // In the background the whole wait is passed in one call, with no checks and nothing added to
    // m_result.frames. Otherwise it goes frame by frame with a check after each, and stops early
    // on a failure or the game's end. The note gives seconds at 60 frames each, so 30 frames read
    // 0.500000.
    void frames(long n) {
        if (n <= 0) return;
        if (m_session->inBackground()) {
            note(fe::formatString("wait %.6f", static_cast<double>(n) / 60.0));
            m_session->frames(n);
            return;
        }
        note(fe::formatString("wait %.6f", static_cast<double>(n) / 60.0));
        for (long i = 0; i < n && m_result.ok && !m_session->ended(); ++i) {
            m_session->frames(1);
            ++m_result.frames;
            check("a frame");
        }
    }

    // The words are indexed by phase, so their order must match the values of TouchPhase. The note
    // cuts coordinates to whole numbers; callers build their points from whole numbers, which
    // keeps the note equal to what was sent.
    void touch(TouchPhase phase, Vec2 p, int finger) {
        static const char* const kWords[] = {"down", "move", "up", "cancel"};
        note(fe::formatString("%s %d %d %d", kWords[static_cast<int>(phase)], static_cast<int>(p.x),
                              static_cast<int>(p.y), finger));
        m_session->eng().queueTouches(phase, {{finger, p}});
        event();
        // m_held mirrors the fingers that are down, and the other actions choose from it. A finger
        // leaves it on up or cancel, and a down or move stores its latest place.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            m_held.erase(finger);
        } else {
            m_held[finger] = p;
        }
        check("a touch");
    }

    void backKey() {
        note("key back");
        m_session->eng().queueKey(fe::kKeyBack, true);
        event();
        check("the back key");
    }

    // Finger 0, when free, is taken two times in three; otherwise the pick is among all the free
    // ones, 0 included. Returns -1 when all five are down, which callers must test for before they
    // touch.
    [[nodiscard]] int freeFinger() {
        if (!m_held.contains(0) && m_rng.range(0, 2) != 0) return 0;
        std::vector<int> free;
        for (int f = 0; f < kFingers; ++f) {
            if (!m_held.contains(f)) free.push_back(f);
        }
        return free.empty() ? -1
                            : free[static_cast<std::size_t>(
                                  m_rng.range(0, static_cast<int>(free.size()) - 1))];
    }

    [[nodiscard]] Vec2 anyPoint() {
        // Values in braces are evaluated left to right, so x is drawn before y. The arguments of
        // an ordinary call have no such fixed order, and a seed could then play differently
        // elsewhere.
        return {static_cast<float>(m_rng.range(-20, 1044)),
                static_cast<float>(m_rng.range(-20, 788))};
    }

    // Mostly a point on something drawn, since that is where a child's finger goes.
    [[nodiscard]] Vec2 point() {
        if (m_rng.range(0, 99) < 35) return anyPoint();
        std::vector<fe::Rect> boxes;
        fe::Scene* scene = m_session->eng().director().runningScene();
        if (scene != nullptr) collectBoxes(scene, boxes);
        if (boxes.empty()) return anyPoint();
        const fe::Rect& r =
            boxes[static_cast<std::size_t>(m_rng.range(0, static_cast<int>(boxes.size()) - 1))];
        // The corner and the size are each cut to whole numbers: a box from 10.7 that is 5.9 wide
        // gives x from 10 to 15. A box partly off the screen can give a point outside it.
        const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        return {static_cast<float>(m_rng.range(x0, x0 + static_cast<int>(r.size.width))),
                static_cast<float>(m_rng.range(y0, y0 + static_cast<int>(r.size.height)))};
    }

    // A hidden node ends the search for its whole subtree. Boxes are in world coordinates and take
    // no account of what is drawn on top of them.
    static void collectBoxes(fe::Node* node, std::vector<fe::Rect>& out) {
        if (!node->isVisible()) return;
        if (dynamic_cast<fe::Sprite*>(node) != nullptr) {
            const fe::Size s = node->contentSize();
            const fe::Rect r =
                fe::transformRect({0, 0, s.width, s.height}, node->nodeToWorldTransform());
            // Half the screen is 393216 square units, so a 600 by 600 sprite is kept and a 700 by
            // 600 one is left out. The length limits also drop long thin strips that would pass on
            // area.
            const bool onScreen = r.origin.x < 1024 && r.origin.y < 768 &&
                                  r.origin.x + r.size.width > 0 && r.origin.y + r.size.height > 0;
            // Backgrounds are as good as any point; small things are what a finger aims at.
            if (onScreen && r.size.width >= 1 && r.size.height >= 1 &&
                r.size.width * r.size.height < 0.5f * 1024 * 768 && r.size.width < 4096 &&
                r.size.height < 4096) {
                out.push_back(r);
            }
        }
        for (const auto& c : node->children()) collectBoxes(c.get(), out);
    }

    // The bounds are running totals out of 100: tap 30, drag 12, a finger put down and left 8,
    // move 10, lift 8, and so on. A new action has to take its share from a neighbour.
    void step() {
        const int roll = m_rng.range(0, 99);
        if (roll < 30) {
            tap();
        } else if (roll < 42) {
            drag();
        } else if (roll < 50) {
            const int f = freeFinger();
            if (f >= 0) touch(TouchPhase::Began, point(), f);
        } else if (roll < 60) {
            moveHeld();
        } else if (roll < 68) {
            liftHeld();
        } else if (roll < 74) {
            fingers();
        } else if (roll < 76) {
            // Rarer than the rest: on the title screen it ends the game.
            if (m_rng.range(0, 1) == 0) backKey();
        } else if (roll < 79) {
            away();
        } else if (roll < 80) {
            banner();
        } else if (roll < 96) {
            frames(m_rng.range(1, 30));
        } else {
            frames(m_rng.range(60, 720));
        }
        // Half the time no frame passes here, so the input of two steps can reach the game within
        // the same frame.
        if (m_rng.range(0, 1) == 0) frames(1);
    }

    void tap() {
        const int f = freeFinger();
        // This cannot go round in a circle: no free finger means all five are held, and liftHeld
        // turns back to tap only when none is.
        if (f < 0) return liftHeld();
        const Vec2 p = point();
        touch(TouchPhase::Began, p, f);
        frames(m_rng.range(1, 8));
        touch(TouchPhase::Ended, p, f);
    }

    void drag() {
        const int f = freeFinger();
        if (f < 0) return liftHeld();
        const Vec2 from = point();
        const Vec2 to = point();
        const int steps = m_rng.range(3, 60);
        touch(TouchPhase::Began, from, f);
        for (int k = 1; k <= steps && m_result.ok && !m_session->ended(); ++k) {
            frames(1);
            // The last step has t equal to 1 and lands exactly on the target. From x 100 to 200 in
            // 4 steps, the moves go to 125, 150, 175 and 200.
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            touch(TouchPhase::Moved,
                  {static_cast<float>(static_cast<int>(from.x + (to.x - from.x) * t)),
                   static_cast<float>(static_cast<int>(from.y + (to.y - from.y) * t))},
                  f);
        }
        touch(m_rng.range(0, 9) == 0 ? TouchPhase::Cancelled : TouchPhase::Ended, to, f);
    }

    void moveHeld() {
        if (m_held.empty()) return drag();
        // Loops over a copy because touch writes to m_held. Each finger shifts by up to 40 either
        // way from its last place, with no clamp at the screen's edge.
        for (auto [finger, at] : std::map<int, Vec2>(m_held)) {
            const Vec2 p{at.x + static_cast<float>(m_rng.range(-40, 40)),
                         at.y + static_cast<float>(m_rng.range(-40, 40))};
            touch(TouchPhase::Moved, p, finger);
        }
    }

    void liftHeld() {
        if (m_held.empty()) return tap();
        const auto it =
            std::next(m_held.begin(), m_rng.range(0, static_cast<int>(m_held.size()) - 1));
        // Finger and place are copied out first, since touch erases the entry that the iterator
        // points to.
        const int finger = it->first;
        const Vec2 at = it->second;
        touch(m_rng.range(0, 4) == 0 ? TouchPhase::Cancelled : TouchPhase::Ended, at, finger);
    }

    // Several fingers at once: down in one list, moved, lifted in any order.
    void fingers() {
        // Holds only the fingers this gesture put down. Those already held are moved along with
        // them below but stay down afterwards, and they can leave fewer free than wanted.
        std::vector<int> ids;
        const int want = m_rng.range(2, kFingers);
        for (int i = 0; i < want; ++i) {
            const int f = freeFinger();
            if (f < 0) break;
            if (std::find(ids.begin(), ids.end(), f) == ids.end()) {
                ids.push_back(f);
                touch(TouchPhase::Began, point(), f);
            }
        }
        frames(m_rng.range(1, 6));
        for (int round = m_rng.range(0, 4); round > 0 && m_result.ok; --round) {
            moveHeld();
            frames(1);
        }
        while (!ids.empty() && m_result.ok) {
            const auto i =
                static_cast<std::size_t>(m_rng.range(0, static_cast<int>(ids.size()) - 1));
            const int f = ids[i];
            ids.erase(ids.begin() + static_cast<long>(i));
            if (m_held.contains(f)) {
                touch(m_rng.range(0, 5) == 0 ? TouchPhase::Cancelled : TouchPhase::Ended, m_held[f],
                      f);
            }
            if (m_rng.range(0, 1) == 0) frames(1);
        }
    }

    // The host shows or hides a banner: the screen is squeezed from either edge, or not.
    void banner() {
        fe::Store& store = m_session->eng().store();
        const bool on = m_rng.range(0, 2) != 0;
        const bool top = m_rng.range(0, 1) == 0;
        const float rate = static_cast<float>(m_rng.range(50, 100)) / 100.0f;
        // The three settings are written together with no frame between them and count as one
        // event. Position and rate are set even when the banner is off; the rate runs from 0.50 to
        // 1.00.
        note(fe::formatString("set viewScale bool %d", on ? 1 : 0));
        store.hostSet("viewScale", on);
        note(fe::formatString("set banner_pos_top bool %d", top ? 1 : 0));
        store.hostSet("banner_pos_top", top);
        note(fe::formatString("set scaleRate float %g", static_cast<double>(rate)));
        store.hostSet("scaleRate", rate);
        event();
        check("a banner");
    }

    // The tablet put away and taken out again, with touches that go nowhere in between.
    void away() {
        note("background");
        m_session->background();
        event();
        check("background");
        for (int i = m_rng.range(0, 3); i > 0 && m_result.ok; --i) {
            const int f = freeFinger();
            // A finger put down here stays in m_held, so later steps can move or lift it after the
            // game is back in front.
            if (f >= 0) touch(TouchPhase::Began, point(), f);
            if (m_rng.range(0, 1) == 0) backKey();
        }
        frames(m_rng.range(0, 600));
        note("foreground");
        m_session->foreground();
        event();
        check("foreground");
    }

    MonkeyConfig m_config;
    fe::Random m_rng;
    // Members are destroyed in reverse order, so left alone this would outlive m_recent and
    // m_traceFile, which its callback uses. That is why run resets it by hand.
    std::unique_ptr<GameSession> m_session;
    MonkeyResult m_result;
    std::deque<std::string> m_recent;
    std::ofstream m_traceFile;
    std::map<int, Vec2> m_held;  // fingers down, where they are
    std::uint64_t m_lastOnFrame = 0;
    long m_lastSoundId = 0;
    bool m_ended = false;
};

}  // namespace

MonkeyResult runMonkey(const MonkeyConfig& config) {
    return Monkey(config).run();
}

std::string startName(const std::optional<ScreenId>& from) {
    return from ? screenClassName(*from) : "launch";
}

// The inverse of startName. An empty out is a valid answer, meaning launch, so only the return
// value tells success; on false, out is left as it was.
bool parseStart(const std::string& name, std::optional<ScreenId>& out) {
    if (name == "launch") {
        out.reset();
        return true;
    }
    for (ScreenId id : kScreens) {
        if (name == screenClassName(id)) {
            out = id;
            return true;
        }
    }
    return false;
}

// Gives ten starts, launch first, so the main program's default of 200000 events comes to 20000
// for each.
std::vector<std::optional<ScreenId>> allStarts() {
    std::vector<std::optional<ScreenId>> out{std::nullopt};
    for (ScreenId id : kScreens) out.emplace_back(id);
    return out;
}

}  // namespace fbrel
