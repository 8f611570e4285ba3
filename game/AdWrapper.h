#pragma once
// The game's one door to the advertising mediation service: the market, the screen shown, the
// more-games page and the cross-promotion overlay during a pause.
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What the game needs from an advertising mediation service.
class AdService {
public:
    virtual ~AdService() = default;
    /// The store code ("googleplay", "amazon", …), absent where the service is not active.
    virtual std::optional<std::string> getMarket() = 0;
    virtual void enterGameScreen(const std::string& a_screenName, bool a_overlaysAllowed) = 0;
    virtual void showMoreGames() = 0;
    /// True when showMoreGames() really opens a page of other games.
    virtual bool canShowMoreGames() const = 0;
    /// Shows the ad overlay in the rectangle (x1, y1)–(x2, y2), fractions of the screen.
    virtual void showOverlay(double a_x1, double a_y1, double a_x2, double a_y2, double a_animationTime,
                             bool a_drawFrame) = 0;
    virtual void hideOverlay(double a_animationTime) = 0;
};

/// Desktop form: no service, no market, every call does nothing, and there is no page of more games.
class NoAdService : public AdService {
public:
    std::optional<std::string> getMarket() override { return std::nullopt; }
    void enterGameScreen(const std::string&, bool) override {}
    void showMoreGames() override {}
    bool canShowMoreGames() const override { return false; }
    void showOverlay(double, double, double, double, double, bool) override {}
    void hideOverlay(double) override {}
};

/// Remembers every call as a line of text (tests and the bot); its market can be set.
class RecordingAdService : public AdService {
public:
    std::optional<std::string> market;
    std::vector<std::string> calls;

    std::optional<std::string> getMarket() override { return market; }
    void enterGameScreen(const std::string& a_screenName, bool a_overlaysAllowed) override;
    void showMoreGames() override { calls.push_back("showMoreGames"); }
    bool canShowMoreGames() const override { return true; }
    void showOverlay(double a_x1, double a_y1, double a_x2, double a_y2, double a_animationTime,
                     bool a_drawFrame) override;
    void hideOverlay(double a_animationTime) override;
};

class AdWrapper {
public:
    /// False from the start where the service has no page of more games, whatever the market allows.
    bool allowShowMoreGames = true;
    bool allowNewsLetter = true;
    bool allowOverlays = true;
    bool allowCrossPromo = true;

    /// Takes the shared service (see setService); the desktop form when none was installed.
    AdWrapper();

    std::optional<std::string> getMarket();
    /// What the service can do for the "More Games" entry (the market profile may forbid it too).
    bool canShowMoreGames() const { return _service->canShowMoreGames(); }
    /// Tells the service which screen the scene `a_game` is.
    void setGameScreen(const std::string& a_game);
    void showMoreGames();
    void showCrossPromo();
    void hideCrossPromo();

    /// Installs the service that later wrappers use (nullptr = the desktop form).
    static void setService(std::shared_ptr<AdService> a_service);
    static std::shared_ptr<AdService> service();

private:
    std::shared_ptr<AdService> _service;
};
