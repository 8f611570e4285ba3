#pragma once
// The round carousel: every round as a card on a strip that the player drags sideways. The strip glides
// on after a flick, slows down frame by frame and snaps to the nearest card, whose caption fades in
// above it. Open cards lead to their level grid, locked ones explain themselves, and a round that is
// for sale can be bought with coins on the spot.
#include <memory>
#include <vector>

#include "Background.h"
#include "DragDemo.h"
#include "Round.h"
#include "Scenes/Scene.h"
#include "TextfieldWithFilters.h"
#include "engine/display/TextField.h"

class Main;

class RoundSelectScreen : public Scene {
public:
    /// The round the strip was last centred on; −1 until first set. Lives until the game exits.
    static inline int lastFocusedRound = -1;

    static constexpr double _spaceBetweenRounds = 600;
    /// Below this many units per frame a glide stops and snaps.
    static constexpr double SNAP_SPEED = 10;
    static constexpr double FRICTION = 0.95;

    /// Makes the screen; call build() once it is held (the scene table does both).
    explicit RoundSelectScreen(Main& a_main);
    ~RoundSelectScreen() override;
    static std::shared_ptr<RoundSelectScreen> create(Main& a_main);

    /// Lays the screen out and either starts the one-time drag lesson or enables the carousel.
    void build();
    /// Starts listening for touches and starts the per-frame glide.
    void enable();
    bool isEnabled() const { return _enabled; }

    /// The strip's x; writing clamps it and updates the cards' scales and the caption.
    double roundSpritesPos() const;
    void setRoundSpritesPos(double a_x);

    /// Snaps the strip to the nearest card (halves go to the later round) and lets that card turn.
    void tweenToNearest();
    void updateScales();

    int selectedRound() const { return _selectedRound; }
    double speed() const { return _speed; }
    bool isDragging() const { return _dragging; }
    double maxX() const { return _maxX; }
    double minX() const { return _minX; }
    int numberOfRounds() const { return _numberOfRounds; }
    const std::vector<RoundPtr>& rounds() const { return _rounds; }
    const std::shared_ptr<engine::Sprite>& strip() const { return _strip; }
    const std::shared_ptr<TextfieldWithFilters>& caption() const { return _caption; }
    const engine::TextFieldPtr& unlockMessage() const { return _unlockMessage; }
    const DragDemoPtr& dragDemo() const { return _dragDemo; }
    /// The lesson is over: it goes and the carousel takes touches.
    void dragDemoEnded();

    void dispose() override;

private:
    void onTouch(engine::Event& e);
    void onEnterFrame();
    void centerRound(std::function<void()> a_callback, int a_id);
    void snapTo(int a_index);
    void showUnlockMessage();
    void playRound(Round& a_round);
    void buyRound(Round& a_round);

    int _numberOfRounds = 1;
    double _maxX = 0;
    double _minX = 0;
    double _speed = 0;
    bool _dragging = false;
    /// The current touch has moved the strip (it went beyond the tap distance).
    bool _dragMoved = false;
    bool _enabled = false;
    bool _locked = false;
    bool _built = false;
    int _selectedRound = 0;
    int _closest = -1;
    engine::Point _dragStart;
    std::shared_ptr<Background> _background;
    std::shared_ptr<TextfieldWithFilters> _caption;
    engine::TextFieldPtr _unlockMessage;
    std::shared_ptr<engine::Sprite> _strip;
    std::vector<RoundPtr> _rounds;
    DragDemoPtr _dragDemo;
    int64_t _messageHide = 0;
};
