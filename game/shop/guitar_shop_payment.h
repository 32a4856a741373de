#pragma once
// The payment screen. It always builds the cash counter and the card panel; the way of paying
// the shop chose (`PaymentType` 1 card, 2 cash) decides which one the touches reach, and 3
// (paid) hands them to the done panel, whose buttons lead on. The node tree owns every child;
// the screen keeps plain pointers. The card payment lives in card_payment.cpp.

#include <array>
#include <string>

#include "engine/types.h"
#include "game/app/screen_frame.h"

namespace fretbloom::engine {
class Label;
class Layer;
class Sprite;
}  // namespace fretbloom::engine

class GuitarShopPayment : public Screen<GuitarShopPayment> {
  public:
    GuitarShopPayment();

    void EntrySound() {}
    // Asks the host for a full-window advert; runs 0.7 s after the bill is paid.
    void func_ShowFullAds();

    void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesMoved(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;
    void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                        fretbloom::engine::Event* event) override;

    bool keypadEnabled = false;
    std::array<int, 100> noteValue{};
    fretbloom::engine::Vec2 dragStart;
    bool isDragging = false;
    int keyCount = 0;
    int entryMode = 0;
    std::string enteredText;

  protected:
    void buildContent() override;

  private:
    // Cash counter and done panel (guitar_shop_payment.cpp).
    void buildCashCounter();
    void buildDonePanel();
    void cashBegan(fretbloom::engine::Vec2 at);
    void cashMoved(fretbloom::engine::Vec2 at);
    void cashEnded();
    void doneBegan(fretbloom::engine::Vec2 at);
    void announcePaid();

    // Card panel (card_payment.cpp).
    void buildCardPanel();
    void startCardPayment();
    void cardBegan(fretbloom::engine::Vec2 at);
    void cardMoved(fretbloom::engine::Vec2 at);
    void cardEnded();
    void pressKey(int key);
    void pressDigit(int digit);
    void pressOk();
    // Clears the entry for a new amount or PIN under `message`, and switches input back on.
    void startEntry(const char* message);
    // "Processing." to "Processing....", then a new PIN entry under `message` with `voice`.
    void runProcessing(bool stopSounds, const char* message, const char* voice);
    // Shows `error` on the entry line for `seconds` with input off, then starts again.
    void refuseEntry(const char* sound, const char* error, float seconds, const char* message,
                     const char* voice);
    void amountAccepted();
    void amountRefused();
    void pinAccepted();
    void pinRefused();
    void paidByCard();
    // True while what the keypad takes must not be readable from the log.
    [[nodiscard]] bool keypadIsPrivate() const;
    [[nodiscard]] std::string billText() const;

    fretbloom::engine::Sprite* m_background = nullptr;
    std::array<fretbloom::engine::Sprite*, 100> m_walletNotes{};
    std::array<fretbloom::engine::Vec2, 100> m_walletPositions{};
    std::array<fretbloom::engine::Sprite*, 100> m_counterNotes{};
    std::array<fretbloom::engine::Vec2, 100> m_counterPositions{};
    fretbloom::engine::Label* m_billLabel = nullptr;
    fretbloom::engine::Sprite* m_draggedNote = nullptr;
    fretbloom::engine::Layer* m_cardPanel = nullptr;
    fretbloom::engine::Sprite* m_cardBackground = nullptr;
    std::array<fretbloom::engine::Sprite*, 3> m_machine{};
    fretbloom::engine::Sprite* m_card = nullptr;
    fretbloom::engine::Sprite* m_receipt = nullptr;
    std::array<fretbloom::engine::Sprite*, 20> m_keys{};
    std::array<fretbloom::engine::Vec2, 20> m_keyPositions{};
    fretbloom::engine::Label* m_amountLabel = nullptr;
    fretbloom::engine::Label* m_messageLabel = nullptr;
    fretbloom::engine::Label* m_entryLabel = nullptr;
    fretbloom::engine::Layer* m_donePanel = nullptr;
    fretbloom::engine::Sprite* m_doneBackground = nullptr;
    std::array<fretbloom::engine::Sprite*, 4> m_doneButtons{};
};
