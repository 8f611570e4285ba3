#pragma once
// The pick-a-prize screen: nine wrapped gifts on a twinkling background under two roaming
// spotlights, to a drum roll. Touching a gift opens it and pulls out a card with the prize drawn for
// it, granted at once; the card's claim button moves on to the next pick, to a fresh set of gifts
// when fewer than two are left, or back to the screen the player came from when no pick is owed.
#include <memory>
#include <string>
#include <vector>

#include "Overlays/Window.h"
#include "Scenes/Prizes/FlickerBackground.h"
#include "Scenes/Prizes/LimeLight.h"
#include "Scenes/Scene.h"
#include "TextfieldWithFilters.h"
#include "engine/display/MovieClip.h"

namespace engine {
class AssetManager;
class Event;
} // namespace engine

class Prizes : public Scene {
public:
    /// Picks still owed: one per slot-machine win, one less per claim, none after the back action.
    /// Lives across scene switches (the pumpkin game fills it, fresh copies of this scene use it).
    static inline int prizesLeft = 0;
    /// The scene's own store, holding the gift atlas; emptied when the scene ends.
    static inline std::shared_ptr<engine::AssetManager> assets;

    /// Every prize kind, as often as it should come up when all of them may.
    static const std::vector<std::string>& fullPrizeBag();
    /// The coin amounts a "coins" prize is drawn from.
    static const std::vector<int>& coinBag();
    /// The bag for the next draw: no "bobbin" while the pumpkin game is playable anyway, no "round"
    /// when no round is left to open (`a_nextRound` −1) or no level was ever finished.
    static std::vector<std::string> prizeBag(bool a_bobbinPlayable, int a_nextRound, int a_levelsDone);
    /// The same for the player's present progress.
    static std::vector<std::string> prizeBag();
    /// Entry int(a_unit × size) of a list, for a_unit in [0, 1).
    template <class T> static const T& drawFrom(const std::vector<T>& a_bag, double a_unit) {
        const auto n = a_bag.size();
        auto index = static_cast<std::size_t>(a_unit * static_cast<double>(n));
        return a_bag[index < n ? index : n - 1];
    }

    /// The frames of a set in name order: the prefix followed by a frame number ("gift0000" …). The
    /// atlas sheet itself ("gifts") shares the prefix and is no frame.
    static std::vector<engine::TexturePtr> frameSet(const engine::AssetManager& a_store, const std::string& a_prefix);

    Prizes();
    ~Prizes() override;
    void dispose() override;

    /// True once the gift atlas has loaded and the screen stands.
    bool isBuilt() const { return _built; }
    /// From the touch on a gift until its prize is claimed.
    bool prizeChosen() const { return _prizeChosen; }
    /// The unopened gifts, in grid order (column by column).
    const std::vector<engine::MovieClipPtr>& gifts() const { return *_prizes; }
    /// All nine gifts, opened or not.
    const std::vector<engine::MovieClipPtr>& allGifts() const { return _allGifts; }
    /// The kind on the card now out ("coins", "round", "bobbin", "cauldron", "nothing"), or empty.
    const std::string& prizeKind() const { return _prizeKind; }
    /// The amount of a "coins" prize on the card (0 otherwise).
    int prizeCoins() const { return _prizeCoins; }
    const LimeLightPtr& light1() const { return _light1; }
    const LimeLightPtr& light2() const { return _light2; }
    const std::shared_ptr<TextfieldWithFilters>& countText() const { return _countText; }
    const WindowPtr& mainWindow() const { return _mainWindow; }
    /// The card's holder while a card is out, else null.
    const engine::SpritePtr& prizeHolder() const { return _holder; }

private:
    /// Shows the faded menu picture symmetrically: its right half, and that half mirrored on the left.
    void mirrorMenuPicture(engine::Image& a_picture);
    void onLoadProgress(double a_ratio);
    /// Logs `a_line` and goes back to the scene before the bonus game on the next frame.
    void leave(const std::string& a_line);
    void buildScreen(const std::vector<engine::TexturePtr>& a_giftFrames,
                     const std::vector<engine::TexturePtr>& a_flickerFrames);
    void updateCountText();
    void startDrumRoll();
    void onGiftTouch(engine::Event& a_event);
    void chooseGift(engine::MovieClipPtr a_gift);
    void openGift(const engine::MovieClipPtr& a_gift);
    void pullOutPrize(const engine::MovieClipPtr& a_gift);
    /// Draws the prize, puts it on the card and grants it.
    void fillPrize(Window& a_card);
    void claim(const std::weak_ptr<engine::Sprite>& a_holder);
    /// The back action: the picks still owed are forfeited.
    void onBack();

    std::shared_ptr<engine::AssetManager> _assets;
    bool _built = false;
    bool _leaving = false;
    bool _prizeChosen = false;
    std::shared_ptr<FlickerBackground> _background;
    engine::SpritePtr _prizesSprite;
    std::vector<engine::MovieClipPtr> _allGifts;
    std::shared_ptr<LimeLight::GiftList> _prizes = std::make_shared<LimeLight::GiftList>();
    LimeLightPtr _light1;
    LimeLightPtr _light2;
    std::shared_ptr<TextfieldWithFilters> _countText;
    WindowPtr _mainWindow;
    engine::SpritePtr _holder;
    std::string _prizeKind;
    int _prizeCoins = 0;
};

using PrizesPtr = std::shared_ptr<Prizes>;
