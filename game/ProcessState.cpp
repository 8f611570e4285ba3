#include "ProcessState.h"

#include "AdWrapper.h"
#include "AndroidTools.h"
#include "BlurScene.h"
#include "Cauldron.h"
#include "DisplayHelper.h"
#include "EffectsHost.h"
#include "FullScreen.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Popup.h"
#include "Rndm.h"
#include "SceneData.h"
#include "Scenes/Menu/CheatKeyboard.h"
#include "Scenes/Menu/MenuLinks.h"
#include "Scenes/Pachinko/Bat.h"
#include "Scenes/Pachinko/CauldronBubbles.h"
#include "Scenes/Pachinko/ImportedPolygons.h"
#include "Scenes/Pachinko/LedCounter.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "Scenes/Pachinko/SelfDestroyingBoom.h"
#include "Scenes/Prizes/Prizes.h"
#include "Scenes/RoundProgressScreen.h"
#include "Scenes/RoundSelectScreen.h"
#include "Shake.h"
#include "SpinningCoin.h"
#include "SpinningHeart.h"
#include "StarParticlePool.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Context.h"
#include "sound/SoundController.h"
#include "utils/LocalCookie.h"
#include "utils/Settings.h"
#include "utils/Translations.h"

void resetProcessState() {
    // What runs on the shared clock and the effects hung from the screen go first, while what they
    // point at still exists.
    Main::afterGlobalsInit = nullptr;
    Main::juggler->purge();
    Main::juggler->setTimeScale(1);
    Shake::stop();
    BlurScene::unBlur();
    EffectsHost::setScreenRoot(nullptr);
    EffectsHost::currentScene = nullptr;
    CheatKeyboard::stop();
    Popup::reset();
    AdWrapper::setService(nullptr);
    AndroidTools::setBridge(nullptr);
    MenuLinks::setShareSheet(nullptr);

    // Cached frames, stores and the scenes' remembered values.
    StarParticlePool::reset();
    SpinningCoin::resetFrames();
    SpinningHeart::resetFrames();
    LedCounter::cleanTextures();
    Bat::cleanTextures();
    CauldronBubbles::cleanTextures();
    SelfDestroyingBoom::cleanTextures();
    ImportedPolygons::reset();
    Pachinko::assets.reset();
    Pachinko::tableX = 0;
    Prizes::assets.reset();
    Prizes::prizesLeft = 0;
    Cauldron::available = true;
    RoundSelectScreen::lastFocusedRound = -1;
    RoundProgressScreen::_lastRoundShown = 0;
    SceneData::reset();

    SoundController::getInstance().dispose();
    SoundController::setOutput(nullptr);

    FullScreen::reset();
    DisplayHelper::reset();
    Globals::reset();
    LocalCookie::reset();
    Translations::reset();
    Settings::reset();
    GoogleAnalytics::reset();
    Rndm::resetInstance();

    // Last, so that what the game's statics leave on the engine while they go goes with it.
    engine::createContext();
}
