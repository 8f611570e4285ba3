#pragma once
// The level grid of one round on the teal paper: the round's caption, its levels joined by a bar, the
// pumpkin game's icon in the corner. The level scene returns here after every level; when the level
// just won completed the round, the screen celebrates and the next touch leads to the round carousel.
#include <memory>

#include "Background.h"
#include "RoundProgress.h"
#include "Scenes/Scene.h"
#include "TextfieldWithFilters.h"

class Main;

class RoundProgressScreen : public Scene {
public:
    /// The round shown last; used when the screen is opened without a round.
    static inline int _lastRoundShown = 0;

    /// `a_round` −1 shows `_lastRoundShown`; the round shown is stored back there.
    RoundProgressScreen(Main& a_main, int a_round = -1);
    ~RoundProgressScreen() override;

    int round() const { return _round; }
    bool isLastRound() const { return _isLastRound; }
    /// True while the round-complete sequence holds the screen.
    bool isCelebrating() const { return _celebrating; }

    const RoundProgressPtr& grid() const { return _grid; }
    const std::shared_ptr<Background>& background() const { return _background; }
    const std::shared_ptr<TextfieldWithFilters>& caption() const { return _caption; }
    /// The two round-complete lines (null until the sequence runs).
    const std::shared_ptr<TextfieldWithFilters>& completeLine1() const { return _line1; }
    const std::shared_ptr<TextfieldWithFilters>& completeLine2() const { return _line2; }
    /// Where the pumpkin game's icon sits: centred at (gameWidth − 110, 800 − 110).
    const std::shared_ptr<engine::Sprite>& pumpkinIconHolder() const { return _pumpkinIconHolder; }

    /// Clears the shared tween clock entirely before the children go.
    void dispose() override;

private:
    void roundComplete();
    void launchFanfare();
    void onBackdropTouch(engine::Event& e);

    int _round;
    bool _isLastRound = false;
    bool _celebrating = false;
    bool _leaving = false;
    std::shared_ptr<Background> _background;
    std::shared_ptr<TextfieldWithFilters> _caption;
    std::shared_ptr<TextfieldWithFilters> _line1;
    std::shared_ptr<TextfieldWithFilters> _line2;
    RoundProgressPtr _grid;
    std::shared_ptr<engine::Sprite> _pumpkinIconHolder;
    // Delayed calls of the screen hold this weakly; it goes with the screen's disposal.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
