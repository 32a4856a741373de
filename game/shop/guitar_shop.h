#pragma once
// The shop floor: a floor wider than the window slides in, the child pans it sideways and taps
// items into a cart of at most eight. The pulsing cart button opens the bill; its checkout
// brings up the choice of card or cash, which leads to the payment screen. The node tree owns
// every child; the screen keeps plain pointers, and its tables count from 1 as the game does.

#include <array>

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Label;
class Layer;
class Sprite;
}  // namespace fretbloom::engine

// The factors that fit a picture into a square box with its proportions kept: each starts at
// its start value, a side longer than the box brings its factor down to box / side, and then
// the larger factor is set to the smaller one.
struct CartFit {
    enum class Scaled { None, XToY, YToX };
    float x = 1;
    float y = 1;
    Scaled scaled = Scaled::None;  // which factor was brought to the other
};
[[nodiscard]] CartFit fitInBox(fretbloom::engine::Size picture, float box, float startX,
                               float startY);

class GuitarShop : public Screen<GuitarShop> {
  public:
    GuitarShop();

    void EntrySound() {}
    // Shows the cart-full popup for 3 s, unless it is already showing.
    void cartfullfunc();
    // Fills the bill from the cart and the total.
    void CartSetFunc();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesMoved(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    // Runs once, then unschedules itself.
    void update(float dt) override;

    float panTestX = 0;
    fretbloom::engine::Vec2 touchStart;
    fretbloom::engine::Vec2 panStart;
    int tapDistance = 0;
    int cartCount = 0;
    std::array<int, 20> cartItems{};
    std::array<int, 100> itemPrice{};

  protected:
    void beforeCommonChildren() override;
    void buildContent() override;

  private:
    void buildFloor();
    void buildCartPanel();
    void buildChoicePanel();
    void pickItem(fretbloom::engine::Vec2 onFloor);
    void pressCartPanel(fretbloom::engine::Vec2 world);
    void choosePayment(fretbloom::engine::Vec2 at);
    void openCart();

    fretbloom::engine::Sprite* m_background = nullptr;
    fretbloom::engine::Layer* m_floor = nullptr;
    std::array<fretbloom::engine::Sprite*, 3> m_titles{};
    std::array<fretbloom::engine::Sprite*, 100> m_items{};
    std::array<fretbloom::engine::Sprite*, 100> m_chosen{};
    std::array<fretbloom::engine::Sprite*, 100> m_tags{};
    std::array<fretbloom::engine::Label*, 100> m_priceLabels{};
    fretbloom::engine::Sprite* m_cartButton = nullptr;
    fretbloom::engine::Layer* m_cartPanel = nullptr;
    fretbloom::engine::Sprite* m_bill = nullptr;
    fretbloom::engine::Sprite* m_addItems = nullptr;
    fretbloom::engine::Sprite* m_checkout = nullptr;
    std::array<fretbloom::engine::Sprite*, 20> m_slotPictures{};
    std::array<fretbloom::engine::Label*, 20> m_slotLabels{};
    fretbloom::engine::Label* m_total = nullptr;
    fretbloom::engine::Layer* m_cartFull = nullptr;
    fretbloom::engine::Layer* m_choicePanel = nullptr;
    fretbloom::engine::Sprite* m_cardOption = nullptr;
    fretbloom::engine::Sprite* m_cashOption = nullptr;
    fretbloom::engine::Sprite* m_choiceMarker = nullptr;
};
