#pragma once
// One card of the round carousel: the round's level thumbnails in a ring that turns while the card is
// centred, behind them a pale blast, and in the middle a play button, a lock, or a lock with a coin
// when the round can be bought. Advanced every frame by the shared tween clock.
#include <functional>
#include <memory>
#include <vector>

#include "ImageButton.h"
#include "LevelIcon.h"
#include "SpinningCoin.h"
#include "engine/animation/Animatable.h"
#include "engine/display/DisplayObjectContainer.h"

class Round : public engine::Sprite, public engine::Animatable {
public:
    using CenterRound = std::function<void(std::function<void()> a_callback, int a_id)>;
    using LockButton = std::function<void()>;

    static constexpr double START_RADIUS = 170;
    static constexpr double MAX_RADIUS = 200;
    static constexpr double MAX_SPEED = 1;

    /// `a_onCenterRound(callback, id)` asks the carousel to centre this card and then call `callback`;
    /// `a_onLockButton()` asks it to show the unlock message.
    Round(int a_id, LockButton a_onLockButton, CenterRound a_onCenterRound);
    ~Round() override;

    /// The round number (0-based).
    const int id;

    /// What the play button does once the card is centred (the carousel sets it).
    std::function<void(Round&)> onPlay;
    /// What the coin-and-lock button does once the card is centred (the carousel sets it).
    std::function<void(Round&)> onBuy;

    /// Only an open card turns.
    void startRotating();
    void stopRotating();
    /// The thumbnails fly into the middle, each ending in a black blast, and the button spins away.
    void select();
    /// The round was bought on the card: the play button replaces the lock and coin.
    void unlock();

    bool isLocked() const { return _isLocked; }
    bool isForSale() const { return _isForSale; }
    bool isRotating() const { return _rotating; }
    bool isSelected() const { return _selected; }
    double angle() const { return _a; }
    double radius() const { return _radius; }
    double rotatingSpeed() const { return _rotatingSpeed; }
    const std::vector<LevelIconPtr>& thumbnails() const { return _thumbnails; }
    const ImageButtonPtr& centerButton() const { return _button; }
    const SpinningCoinPtr& coin() const { return _coin; }

    /// One frame of the ring.
    void advanceTime(double a_seconds) override;
    void dispose() override;

private:
    void buildButton();
    void placeThumbnails();
    void onButton();

    LockButton _onLockButton;
    CenterRound _onCenterRound;
    bool _isLocked;
    bool _isForSale;
    double _a;
    double _radius = START_RADIUS;
    bool _rotating = false;
    double _rotatingSpeed = 0;
    bool _selected = false;
    std::vector<LevelIconPtr> _thumbnails;
    ImageButtonPtr _button;
    SpinningCoinPtr _coin;
    int64_t _clockId = 0;
};

using RoundPtr = std::shared_ptr<Round>;
