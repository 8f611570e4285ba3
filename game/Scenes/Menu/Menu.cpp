/*
 * Builds the menu screen in its constructor, back to front: paper, picture, glow, a column of
 * entries, the icon and the tap detector. Entries call back into the menu, which either leaves for
 * another scene through play() or opens a named Window as a child and finds it again with
 * window(). _locked is shared by play(), the heart window and the more-games entry, so that one of
 * them at a time can act; the quit question and the debug window ignore it. The back key's action
 * is swapped between askQuit() and answerNo().
 */
#include "Scenes/Menu/Menu.h"

#include <algorithm>

#include "Background.h"
#include "DisplayHelper.h"
#include "EffectsHost.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "MenuButton.h"
#include "Overlays/Window.h"
#include "Popup.h"
#include "Scenes/Menu/CheatKeyboard.h"
#include "Scenes/Menu/FacebookIcon.h"
#include "Scenes/Menu/MenuButtonHeart.h"
#include "Scenes/Menu/MenuLinks.h"
#include "Scenes/Menu/RateThisApp.h"
#include "Scenes/Menu/Secret.h"
#include "ScreenArea.h"
#include "SelfDestroyingHeartParticle2.h"
#include "Startup.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"
#include "utils/AppUtils.h"
#include "utils/LogToScreen.h"
#include "utils/Translations.h"
#include "utils/Web.h"

namespace {

std::string appName() { return AppUtils::getAppName().value_or(""); }

} // namespace

Menu::Menu() {
    setName("menu");
    // Read once, so the heart entry and the random opening at the end of the constructor go by the
    // same answer.
    const bool hearts = heartOptionsAvailable();

    // Beneath the picture, paper in the colours of its sky and its ground carries them on into the
    // margins of a screen of another shape.
    auto paper = std::make_shared<Background>();
    paper->setName("menupaper");
    // Vertices 0 and 1 are the top corners, 2 and 3 the bottom left and bottom right.
    paper->bg->setVertexColor(0, MENU_SKY);
    paper->bg->setVertexColor(1, MENU_SKY);
    paper->bg->setVertexColor(2, MENU_GROUND_LEFT);
    paper->bg->setVertexColor(3, MENU_GROUND_RIGHT);
    paper->setTouchable(false);
    addChild(paper);

    // The menu picture, and a cyan glow rising from its bottom-left corner.
    auto picture = addGameMenuScreen();
    const float pictureLeft = fillBesideMenuScreen(*picture);
    auto glow = std::make_shared<Background>(0x00FFFF, static_cast<int>(picture->width() / 1.4),
                                             static_cast<int>(picture->height() / 1.5));
    // The paper sits on the bottom of the design height by itself: line that up with the picture's
    // bottom edge; where the picture goes on in mirror image at its left, the glow starts there.
    glow->setPosition(pictureLeft, picture->y() + picture->height() - static_cast<float>(Globals::gameHeight));
    // Vertex 2, the bottom left, keeps its alpha; with the other three at 0 the cyan fades out
    // upwards and to the right.
    glow->bg->setVertexAlpha(0, 0);
    glow->bg->setVertexAlpha(1, 0);
    glow->bg->setVertexAlpha(3, 0);
    glow->setTouchable(false);
    addChild(glow);

    auto playButton = std::make_shared<MenuButton>(
        Translations::string("menu_play"), [this] { play(false); }, 150);
    playButton->setName("play");
    // The column starts at y 400. PLAY advances it by 150 + 10 to 560, the hard entry is drawn at
    // 560 - 50 = 510 and advances it to 630, where the next entry lands. The shift moves that one
    // entry and leaves the running position alone.
    addEntry(playButton, 150);
    auto hardButton = std::make_shared<MenuButton>(
        Translations::string("menu_hard_play"), [this] { play(true); }, 60);
    hardButton->setName("hardplay");
    addEntry(hardButton, 60, -50);
    if (Globals::adWrapper && Globals::adWrapper->allowShowMoreGames) {
        auto moreGames = std::make_shared<MenuButton>(
            Translations::string("menu_moregames"),
            [this] {
                // The wrapper is tested again because this runs at tap time, long after the check
                // that created the entry.
                if (!_locked && Globals::adWrapper) Globals::adWrapper->showMoreGames();
            },
            60);
        moreGames->setName("moregames");
        addEntry(moreGames, 60);
    }
    if (hearts) {
        auto heart = std::make_shared<MenuButtonHeart>(
            "", [this] { openHeartMenu(false); }, 60);
        heart->setName("heartbutton");
        addEntry(heart, 60);
    }

    if (Globals::showFacebookLink) {
        auto icon = std::make_shared<FacebookIcon>(40, 30, 2);
        icon->setName("facebook");
        addChild(icon);
    }

    // The detector has to be a child of the menu: it starts listening when it is added to a stage
    // and stops when it is removed.
    _secret = std::make_shared<Secret>([this] { openSecretMenu(); }, SECRET_CODE);
    addChild(_secret);

    // Paired with the stop call in dispose().
    if (Globals::startUp) Globals::startUp->startCapturingNativeMouseEvents();

    showMute();
    playBackgroundMusic();

    back(Action([this] { askQuit(); }), false);

    // The random draw comes last, so it is made just when the first round is complete and there is
    // something to offer. With evenly spread values the window then opens by itself about one time
    // in five, and it locks the menu as a click on the heart would.
    if (hearts && Globals::roundsData() && Globals::roundsData()->isRoundComplete(0) && engine::randomUnit() > 0.8)
        openHeartMenu(true);
}

Menu::~Menu() = default;

// openHeartMenu() tests the same three flags one by one, so when this returns true its window has
// at least one entry besides the closing one. A flag added here needs an entry there.
bool Menu::heartOptionsAvailable() {
    const bool newsletter = Globals::adWrapper && Globals::adWrapper->allowNewsLetter;
    return Globals::allowSharing || Globals::allowRating || newsletter;
}

// Places an entry 100 below its target and transparent, then slides and fades it in. Calls must
// come in display order, as each one moves _menuYOffset and _delay on for the next: the entries
// start at 1, 1.2, 1.4 and 1.6 s.
void Menu::addEntry(const engine::DisplayObjectPtr& a_entry, double a_textSize, double a_yShift) {
    const double targetY = _menuYOffset + a_yShift;
    a_entry->setPosition(static_cast<float>(_menuXOffset), static_cast<float>(targetY + 100));
    a_entry->setAlpha(0);
    addChild(a_entry);
    engine::TweenOptions entrance;
    entrance.transition = "easeOut";
    entrance.delay = _delay;
    (*Main::juggler).tween(a_entry, 0.8, std::move(entrance)).moveTo(_menuXOffset, targetY).fadeTo(1);
    _delay += 0.2;
    _menuYOffset += a_textSize + 10;
}

// This is more than a query: the first two results also set Globals::currentLevel to 0, while
// "roundselect" leaves it as it was. Missing progress data counts as a player who has not finished
// level 0.
std::string Menu::playDestination() {
    RoundsData* progress = Globals::roundsData();
    if (!progress || !progress->isLevelDone(0)) {
        Globals::currentLevel = 0;
        return "game";
    }
    if (!progress->isRoundComplete(0)) {
        Globals::currentLevel = 0;
        return "progress";
    }
    return "roundselect";
}

void Menu::play(bool a_hardMode) {
    Globals::setIsHardMode(a_hardMode);
    GoogleAnalytics::trackEvent("Play", a_hardMode ? "hard" : "normal");
    if (_locked) return;
    // Nothing on this path unlocks the menu again, so further taps cannot start a second
    // transition before the scene changes.
    _locked = true;

    // The black picture grows from nothing to 15 times its size between 0.1 and 0.4 s, so it has
    // finished before the scene changes at 0.6 s. If the picture cannot be made, the change goes
    // ahead without it.
    _blast = DisplayHelper::createAndCenterImage("blast");
    if (_blast) {
        _blast->setColor(0x000000);
        _blast->setPosition(static_cast<float>(Globals::gameWidth) / 2, static_cast<float>(Globals::gameHeight) / 2);
        _blast->setScale(0);
        _blast->setTouchable(false);
        addChild(_blast);
        engine::TweenOptions grow;
        grow.transition = "easeIn";
        grow.delay = 0.1;
        (*Main::juggler).tween(_blast, 0.3, std::move(grow)).scaleTo(15);
    }
    SoundController::getInstance().playSound("snd_woosh");

    // Worked out now and not in the delayed call, so the level is already set while the animation
    // runs.
    const std::string destination = playDestination();
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    (*Main::juggler)
        .delayCall(
            engine::ClockTarget(weak),
            [weak, destination] {
                // The menu may have been destroyed during the delay, and then the scene must not
                // be switched on its behalf.
                if (weak.expired() || !Globals::main) return;
                Globals::main->setScene(destination);
            },
            0.6);
}

std::shared_ptr<Window> Menu::window(const std::string& a_name) const {
    // Searched from the top down, so the frontmost match wins. A child that has the name but is
    // not a Window is passed over.
    for (int i = numChildren() - 1; i >= 0; --i) {
        auto child = getChildAt(i);
        if (child && child->name() == a_name)
            if (auto win = std::dynamic_pointer_cast<Window>(child)) return win;
    }
    return nullptr;
}

// --- heart window -------------------------------------------------------------------------------------

void Menu::openHeartMenu(bool a_random) {
    // While locked, the request is dropped and not even tracked. Once the lock is taken here, PLAY
    // changes no scene until closeHeartMenu() releases it.
    if (_locked) return;
    _locked = true;
    GoogleAnalytics::trackEvent("HeartMenu", a_random ? "random" : "clicked");

    auto win = std::make_shared<Window>(800, 530, "heart");
    win->setPosition(static_cast<float>(Globals::gameWidth) / 2, 400 + 120);
    win->setScale(0);
    addChild(win);
    engine::TweenOptions grow;
    grow.transition = "easeOut";
    (*Main::juggler).tween(win, 0.3, std::move(grow)).scaleTo(1);

    win->addBasicTextField(Translations::string("heartmenu_header"), 100, win->innerWindowRect().y + 40);
    std::vector<Window::MenuItem> items;
    if (Globals::allowSharing) items.push_back({Translations::string("heartmenu_share"), [this] { share(); }, "share"});
    if (Globals::allowRating)
        items.push_back({Translations::string("heartmenu_rate"), [] { RateThisApp::openRatePage(); }, "rate"});
    if (Globals::adWrapper && Globals::adWrapper->allowNewsLetter)
        items.push_back({Translations::string("heartmenu_newsletter"), [this] { newsletter(); }, "mail"});
    // An item with no text and no action separates the choices from the closing entry.
    items.push_back({"", nullptr, ""});
    items.push_back({Translations::string("heartmenu_close"), [this] { closeHeartMenu(); }, ""});
    win->addBasicMenuItems(items, 100);
    addHeartParticles(*win);
}

void Menu::addHeartParticles(Window& a_window) {
    // Behind the caption and the entries, in front of the window's frame and paper.
    for (int i = 0; i < 30; ++i) a_window.addChildAt(std::make_shared<SelfDestroyingHeartParticle2>(600), 2);
}

void Menu::closeHeartMenu() {
    // Unlocks even when no heart window is found, so the menu cannot stay blocked for want of one.
    _locked = false;
    if (auto win = window("heart")) win->removeFromParent(true);
}

void Menu::share() {
    GoogleAnalytics::trackEvent("ShareButton", "clicked");
    const std::string name = appName();
    MenuLinks::share(name, name + " - " + Globals::shareLink);
}

void Menu::newsletter() {
    GoogleAnalytics::trackEvent("NewsletterButton", "clicked");
    Web::getURL(MenuLinks::newsletterLink(appName()));
}

// --- quit question ------------------------------------------------------------------------------------

void Menu::askQuit() {
    // Set before the early return, so the back key answers "no" whenever the question is up.
    // Pressing it repeatedly opens and closes the window in turn.
    back(Action([this] { answerNo(); }), false);
    if (window("quit")) return;
    auto win = std::make_shared<Window>(700, 300, "quit");
    win->setPosition(static_cast<float>(Globals::gameWidth) / 2, static_cast<float>(Globals::gameHeight) / 2);
    addChild(win);
    win->addBasicTextField(Translations::string("reallyquit"), 100, win->innerWindowRect().y + 100);
    win->addBasicButtons(
        {{Translations::string("no"), [this] { answerNo(); }}, {Translations::string("yes"), [] { engine::quit(); }}});
}

void Menu::answerNo() {
    if (auto win = window("quit")) win->removeFromParent(true);
    back(Action([this] { askQuit(); }), false);
}

// --- debug window -------------------------------------------------------------------------------------

void Menu::openSecretMenu() {
    GoogleAnalytics::trackEvent("SecretMenu", "open");
    // Entering the code again replaces the window and does not stack a second one.
    if (auto old = window("secret")) old->removeFromParent(true);
    auto win = std::make_shared<Window>(700, 500, "secret");
    win->setPosition(static_cast<float>(Globals::gameWidth) / 2, static_cast<float>(Globals::gameHeight) / 2);
    addChild(win);
    // The caption is fixed when the window is built; toggleCheat() closes the window, so the next
    // one shows the new state.
    win->addBasicMenuItems({{Globals::cheat ? "CHEAT MODE OFF" : "CHEAT MODE ON", [this] { toggleCheat(); }, ""},
                            {"CLEAR PROGRESS", [this] { clearProgress(); }, ""},
                            {"SHOW APPLICATION.XML", [this] { showDescriptor(); }, ""}});
    const engine::TextFormat format = DisplayHelper::textFormat("font1_0", 40, 0x000000);
    auto id = std::make_shared<engine::TextField>(660.f, 40.f, AppUtils::getAppId().value_or(""), format);
    id->setName("appid");
    id->setPivot(330, 0);
    // The window is 500 high around its centre, so its top edge is at -250 and the text starts 10
    // below it. The pivot of 330, half the width of 660, centres it sideways.
    id->setPosition(0, -250 + 10);
    id->setTouchable(false);
    win->addChild(id);
}

void Menu::closeSecretMenu() {
    if (auto win = window("secret")) win->removeFromParent(true);
}

void Menu::toggleCheat() {
    // The message is chosen before the flag flips, so it names the state being entered.
    Popup::showMessage(Globals::cheat ? "Cheat mode off" : "Cheat mode on");
    Globals::cheat = !Globals::cheat;
    if (Globals::cheat) {
        if (engine::Stage* s = stage())
            CheatKeyboard::start(*s, [] {
                if (Globals::main) Globals::main->setScene("game");
            });
    } else {
        CheatKeyboard::stop();
    }
    closeSecretMenu();
}

void Menu::clearProgress() {
    Popup::showMessage("Progress cleared");
    if (RoundsData* progress = Globals::roundsData()) progress->resetProgress();
    closeSecretMenu();
}

void Menu::showDescriptor() {
    LogToScreen::print(AppUtils::descriptorText());
    closeSecretMenu();
}

void Menu::dispose() {
    // Comes before the base class cleanup, as do the two resets that drop the menu's own
    // references to its children.
    if (Globals::startUp) Globals::startUp->stopCapturingNativeMouseEvents();
    _secret.reset();
    _blast.reset();
    Scene::dispose();
}
