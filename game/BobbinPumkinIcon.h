#pragma once
// The round button through which the player enters the pumpkin game: the pumpkin on its circle with
// the time left under it. Dimmed while the player must wait (a touch then offers a game at once for
// coins), fully lit when the game is ready (a touch starts it), and, where the screen wants it, a
// "WIN PRIZES!" sign that bobs beside it for a while before the icon starts to pulse.
#include <memory>

#include "BobbinPumpkinTimer.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class BuyOverlay;

class BobbinPumkinIcon : public engine::Sprite {
public:
    static constexpr int OFFER_PRICE = 500;
    static constexpr float WAITING_ALPHA = 0.8f;
    static constexpr double SIGN_SECONDS = 10;
    /// Width of the play arrow beside the sign.
    static constexpr float PLAY_SIGN_WIDTH = 22;

    BobbinPumkinIcon();
    ~BobbinPumkinIcon() override;

    /// True calls for attention at once when the game is ready, and again whenever it becomes ready.
    void setUseAttentionSign(bool a_value);

    const BobbinPumpkinTimerPtr& timer() const { return _timer; }
    /// The "WIN PRIZES!" sign while it is shown (null before and after).
    engine::DisplayObjectPtr attentionSign() const;
    bool isPulsing() const { return _pulsing; }

    void dispose() override;

private:
    void onTouch(engine::Event& a_event);
    void onReady();
    void drawAttention();
    void removeSign();
    void startPulse();
    void makeOffer();

    BobbinPumpkinTimerPtr _timer;
    bool _useAttentionSign = false;
    // Once made, never made again for this icon (even after it is taken away).
    engine::SpritePtr _attentionSign;
    bool _signShown = false;
    bool _pulsing = false;
};

using BobbinPumkinIconPtr = std::shared_ptr<BobbinPumkinIcon>;
