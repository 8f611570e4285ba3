// What the pumpkin table costs: the world step with 20 balls in play, a whole frame of the table with
// 20 balls, bats in flight and the slot machine turning (headless application, null painter: clocks,
// per-frame events, the step and batching), its draw calls, and a soak of 500 whole games played with
// random tap timing, counting the games that end. Prints name=value lines.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include "Assets.h"
#include "GameConfig.h"
#include "Globals.h"
#include "Main.h"
#include "Scenes/Pachinko/Ball.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "Scenes/Pachinko/PhysicsScale.h"
#include "Scenes/Pachinko/Slots.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"
#include "utils/LocalCookie.h"

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::shared_ptr<Pachinko> openTable(engine::Application& app) {
    auto table = Pachinko::create();
    app.stage().addChild(table);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!table->ready() && table->loading() && std::chrono::steady_clock::now() < limit) {
        app.runFrame(1e-6);
        if (!table->ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!table->ready()) return nullptr;
    table->start();
    return table;
}

void closeTable(std::shared_ptr<Pachinko>& table) {
    table->removeFromParent();
    table->dispose();
    table.reset();
    Main::juggler->purge();
}

/// Keeps 20 balls in play, spread over the field, and the wheels turning.
void keepBusy(Pachinko& table, std::mt19937& rng) {
    std::uniform_real_distribution<float> ux(240, 820), uy(60, 560);
    while (table.ballsInPlay() < Pachinko::_maxBalls) {
        table.onLaunchBall(true);
        for (const auto& ball : table.allBalls()) {
            if (!ball->inGame() || ball->_body->GetPosition().y < pachinko::toMetres(800.0f)) continue;
            ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + ux(rng), uy(rng)}), 0);
            ball->_body->SetLinearVelocity(b2Vec2_zero);
        }
    }
    if (table.slots() && !table.slots()->isMoving()) table.slots()->start();
}

} // namespace

int main() {
    engine::setLogToStderr(false);
    engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
    const auto storage = std::filesystem::temp_directory_path() / "bw-bench-pachinko";
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    engine::setStorageDir(storage);
    LocalCookie::init("bench");

    engine::ApplicationOptions options;
    options.headless = true;
    options.audio = false;
    options.screenWidth = 1280;
    options.screenHeight = 800;
    engine::Application app(options);
    Globals::gameWidth = Globals::visibleGameWidth = 1280;
    Globals::gameConfig = std::make_unique<GameConfig>();
    auto gui = std::make_shared<engine::AssetManager>();
    for (const char* file : {"gui/gui.xml", "gui/gui.png", "gui/font1.xml", "gui/font2.xml", "gui/font3.xml"})
        gui->enqueue(file);
    gui->setForcePowerOfTwo(true);
    gui->enqueue("gui/seamless_paper_texture.png");
    gui->loadQueueNow();
    Globals::assets = gui;
    auto& sc = SoundController::getInstance();
    for (const auto& g : Assets::soundGroups()) sc.addGroup(g.name, g.slots);
    for (const auto& s : Assets::soundEffects())
        sc.addLibrarySound(engine::Sound::silent(s.id), s.defaultVolume, s.groups);
    engine::rootClock().add(std::weak_ptr<engine::Animatable>(Main::juggler));
    engine::seedRandom(42);

    auto table = openTable(app);
    if (!table) {
        std::printf("pachinko_error=the table did not load\n");
        return 1;
    }
    std::mt19937 rng(7);

    // The world alone: one frame's worth of fixed steps (1/60 s) with 20 balls in play.
    std::vector<double> step;
    for (int f = 0; f < 600; ++f) {
        keepBusy(*table, rng);
        const double c0 = threadCpuMs();
        for (int i = 0; i < 2; ++i) table->world()->Step(static_cast<float>(Pachinko::STEP), 8, 3);
        const double c1 = threadCpuMs();
        if (f >= 60) step.push_back(c1 - c0);
        app.runFrame(1.0 / 60); // the table's own frame (removals, positions) between the measured steps
    }
    std::printf("pachinko_step_ms=%.4f\n", median(step));

    // A whole frame: the step, the per-frame work, bats, wheels, clocks and batching.
    std::vector<double> frame;
    int drawCalls = 0;
    for (int f = 0; f < 600; ++f) {
        keepBusy(*table, rng);
        if (f % 30 == 0) table->onLaunchBall(false);
        const double c0 = threadCpuMs();
        app.runFrame(1.0 / 60);
        const double c1 = threadCpuMs();
        if (f >= 60) frame.push_back(c1 - c0);
        drawCalls = std::max(drawCalls, app.painter().frameStats().drawCalls);
    }
    std::printf("pachinko_frame_cpu_ms=%.4f\n", median(frame));
    std::printf("pachinko_draw_calls=%d\n", drawCalls);
    if (engine::OffscreenContext::available()) {
        engine::OffscreenContext context(1280, 800);
        engine::GLPainter painter;
        int glCalls = 0;
        for (int f = 0; f < 30; ++f) {
            keepBusy(*table, rng);
            app.runFrame(1.0 / 60);
            app.renderWith(painter);
            glCalls = std::max(glCalls, painter.frameStats().drawCalls);
        }
        std::printf("pachinko_draw_calls_gl=%d\n", glCalls);
    }
    std::fflush(stdout);
    closeTable(table);

    // The soak: 500 games, each tapped at random moments until its game-over scroll shows.
    int ended = 0, nudges = 0;
    std::uniform_real_distribution<double> gap(0.05, 1.6);
    const double t0 = threadCpuMs();
    for (int game = 0; game < 500; ++game) {
        engine::seedRandom(static_cast<uint32_t>(9000 + game));
        auto t = openTable(app);
        if (!t) continue;
        double clock = 0, nextTap = 0;
        while (!t->getChildByName("pend") && clock < 900) {
            if (clock >= nextTap) {
                t->onLaunchBall(false);
                nextTap = clock + gap(rng);
            }
            app.runFrame(1.0 / 30);
            clock += 1.0 / 30;
        }
        if (t->getChildByName("pend") && t->isGameOver() && t->ballsInPlay() == 0) ++ended;
        for (const auto& ball : t->allBalls()) nudges += ball->nudges;
        closeTable(t);
    }
    std::printf("pachinko_games_ended_500=%d\n", ended);
    std::printf("pachinko_soak_nudges=%d\n", nudges); // balls that stopped somewhere and were tipped on
    std::printf("pachinko_soak_cpu_s=%.1f\n", (threadCpuMs() - t0) / 1000);
    Globals::gameConfig.reset();
    Globals::assets.reset();
    SoundController::getInstance().dispose();
    std::filesystem::remove_all(storage);
    return 0;
}
