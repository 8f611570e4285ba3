// The level's queries: `differences` lists the unfound differences where the player sees them, and
// the dump line of a level tells its parameters, modes, timer, lock, layout and zoom.
#include "LevelBot.h"

#include "BotRunner.h"

#include "Globals.h"
#include "SceneData.h"
#include "Scenes/Game.h"
#include "TouchSheet.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/EventStream.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"

#include <iostream>
#include <optional>

namespace bot {
namespace {

std::optional<engine::Point>& lastDifferenceTap() {
    static std::optional<engine::Point> point;
    return point;
}

nlohmann::json rect(const engine::Rectangle& r) { return {r.x, r.y, r.width, r.height}; }

std::optional<int> tapAt(BotRunner& runner, const Command& a_from, double a_x, double a_y) {
    Command tap{"tap", {std::to_string(a_x), std::to_string(a_y)}, {a_x, a_y}, "", a_from.line};
    return runner.execute(tap);
}

} // namespace

void registerLevelCommands() {
    // Holds a level's picture load back (on) or lets it finish (off): the bot otherwise loads in no
    // virtual time, so nothing could happen while a level is still loading.
    BotRunner::addCommand("hold-scene-load", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        if (c.words[0] != "on" && c.words[0] != "off") {
            std::cerr << "bot: line " << c.line << ": hold-scene-load is on or off\n";
            return EXIT_MALFORMED;
        }
        if (!SceneData::assets) SceneData::assets = std::make_shared<engine::AssetManager>(1.0f, false);
        SceneData::assets->setHeld(c.words[0] == "on");
        return std::nullopt;
    });
    BotRunner::addCommand("differences", 0, 0, [](BotRunner& runner, const Command& c) -> std::optional<int> {
        Game* game = Globals::game;
        if (!game) {
            std::cerr << "bot: line " << c.line << ": differences needs a level on screen\n";
            return EXIT_MALFORMED;
        }
        const engine::DisplayObject* stage = &runner.app().stage();
        for (const auto& image : game->unfoundDifferences()) {
            const auto panel = game->panelOf(*image);
            const auto b = image->getBounds(stage);
            engine::emitEvent({{"ev", "difference"},
                               {"name", image->name()},
                               {"panel", panel == game->panel1() ? 1 : 2},
                               {"x", b.x + b.width / 2},
                               {"y", b.y + b.height / 2},
                               {"bounds", rect(b)}});
        }
        return std::nullopt;
    });
    // Taps the centre of the unfound difference INDEX (default the first) where it is seen; with
    // HOLD the finger stays down that many seconds before it lifts (a long press).
    BotRunner::addCommand("tap-difference", 0, 2, [](BotRunner& runner, const Command& c) -> std::optional<int> {
        Game* game = Globals::game;
        const size_t index = c.numbers.empty() ? 0 : size_t(c.numbers[0]);
        if (!game || index >= game->unfoundDifferences().size()) {
            std::cerr << "bot: line " << c.line << ": tap-difference has no such unfound difference\n";
            return EXIT_MALFORMED;
        }
        const auto b = game->unfoundDifferences()[index]->getBounds(&runner.app().stage());
        const engine::Point centre(b.x + b.width / 2, b.y + b.height / 2);
        lastDifferenceTap() = centre;
        if (c.numbers.size() < 2) return tapAt(runner, c, centre.x, centre.y);
        const double x = centre.x, y = centre.y, hold = c.numbers[1];
        Command press{
            "drag",
            {std::to_string(x), std::to_string(y), std::to_string(x), std::to_string(y), std::to_string(hold)},
            {x, y, x, y, hold},
            "",
            c.line};
        return runner.execute(press);
    });
    // Taps once more where the last tap-difference tapped (a double tap, or a late second tap).
    BotRunner::addCommand("tap-again", 0, 0, [](BotRunner& runner, const Command& c) -> std::optional<int> {
        if (!lastDifferenceTap()) {
            std::cerr << "bot: line " << c.line << ": tap-again needs a tap-difference before it\n";
            return EXIT_MALFORMED;
        }
        return tapAt(runner, c, lastDifferenceTap()->x, lastDifferenceTap()->y);
    });
    // Taps a spot of the first copy that is well away from every unfound difference of either copy.
    BotRunner::addCommand("tap-wrong", 0, 0, [](BotRunner& runner, const Command& c) -> std::optional<int> {
        Game* game = Globals::game;
        if (!game || !game->isReady()) {
            std::cerr << "bot: line " << c.line << ": tap-wrong needs a level on screen\n";
            return EXIT_MALFORMED;
        }
        const auto& panel = *game->panel1();
        const float margin = Game::TAP_MARGIN + 10;
        for (float y = 40; y < panel.panelHeight - 40; y += 37) {
            for (float x = 40; x < panel.panelWidth - 40; x += 37) {
                bool clear = true;
                for (const auto& image : game->unfoundDifferences()) {
                    auto holder = game->panelOf(*image);
                    if (!holder) continue;
                    auto b = image->getBounds(holder.get());
                    if (x > b.x - margin && x < b.x + b.width + margin && y > b.y - margin &&
                        y < b.y + b.height + margin) {
                        clear = false;
                        break;
                    }
                }
                if (!clear) continue;
                const auto p = panel.localToGlobal({x, y});
                return tapAt(runner, c, p.x, p.y);
            }
        }
        std::cerr << "bot: line " << c.line << ": tap-wrong found no spot clear of the differences\n";
        return EXIT_MALFORMED;
    });
}

void dumpLevel(nlohmann::json& out) {
    Game* game = Globals::game;
    if (!game) return;
    const auto& p = game->parameters();
    out["level"] = game->level();
    out["round"] = game->round();
    out["target"] = game->targetDifferences();
    out["found"] = game->foundDifferences();
    out["generated"] = game->generatedDifferences();
    out["difficulty"] = p.difficulty;
    out["declutter_share"] = p.declutterShare;
    out["time_left"] = game->timer() ? game->timer()->time() : Game::LEVEL_TIME;
    out["timer_running"] = game->timer() && game->timer()->isRunning();
    out["timed"] = game->isTimed();
    out["mirrored"] = game->isMirrored();
    out["black_and_white"] = game->isBlackAndWhite();
    out["snow"] = game->isSnow();
    out["locked"] = game->locked();
    out["paused"] = game->isPaused();
    out["ready"] = game->isReady();
    out["ended"] = game->ended();
    if (!game->isReady()) return;
    out["layout"] = game->layout().isColumn ? "column" : "row";
    nlohmann::json panels = nlohmann::json::array();
    for (const auto& panel : {game->panel1(), game->panel2()})
        panels.push_back({{"x", panel->x()}, {"y", panel->y()}, {"scale", panel->scaleX()}, {"alpha", panel->alpha()}});
    out["panels"] = panels;
    out["timer_alpha"] = game->timer() ? game->timer()->alpha() : 0.0f;
    // The level's topmost piece: the pause menu, when it is up, stands above everything.
    out["top"] = game->numChildren() > 0 ? game->getChildAt(game->numChildren() - 1)->name() : "";
    const auto& sheet = game->panel1()->innerPanel();
    out["sheets_locked"] = sheet->locked() && game->panel2()->innerPanel()->locked();
    out["zoom"] = sheet->zoom();
    out["pivot"] = {sheet->pivotX(), sheet->pivotY()};
    out["position"] = {sheet->x(), sheet->y()};
    out["item_size"] = game->layout().itemSize;
    out["bar_items"] = game->bar() ? game->bar()->numChildren() : 0;
}

} // namespace bot
