// The package's text files: configuration, descriptor, settings, string tables, fonts and credits.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "PackageFiles.h"

using namespace packagecheck;

namespace {

// Compares the package's configuration, descriptor, settings, string tables, fonts and credits
// with expectations written into the code. KEYS gives the names of the string entries in the order
// they must have in both language tables, and ENGLISH gives the wording of those that are checked
// word for word. readTable turns a string table into an ordered list, which the string tests then
// compare with KEYS, with ENGLISH or with the other language. The remaining tests parse their XML,
// JSON or plain text directly, and the fonts are opened through FreeType. Each test reads its own
// files, so the tests can run in any order.
const std::vector<std::string> KEYS = {"menu_play",
                                       "menu_hard_play",
                                       "menu_moregames",
                                       "menu_love",
                                       "menu_love_dist",
                                       "mute_all",
                                       "mute_music",
                                       "mute_off",
                                       "heartmenu_header",
                                       "heartmenu_share",
                                       "heartmenu_rate",
                                       "heartmenu_newsletter",
                                       "heartmenu_close",
                                       "roundcaption",
                                       "roundcomplete1",
                                       "roundcomplete2",
                                       "roundcomplete3",
                                       "roundprogress",
                                       "round_unlock_message",
                                       "levelcomplete",
                                       "nobonus",
                                       "bonus",
                                       "brindlewicks",
                                       "mode_blackandwhite",
                                       "mode_mirror",
                                       "mode_time",
                                       "gameover",
                                       "tryagain",
                                       "url_marrowby",
                                       "url_moregames",
                                       "tutorial",
                                       "tutorial_drag",
                                       "cauldron",
                                       "cauldron_store_name",
                                       "bobbin_pumkin_store_description",
                                       "round_store_name",
                                       "yes",
                                       "no",
                                       "close",
                                       "notenoughcoins",
                                       "purchase",
                                       "reallyquit",
                                       "pause_resume",
                                       "pause_exit",
                                       "pachinko_saved_balls",
                                       "pachinko_balls_left",
                                       "pachinko_score",
                                       "pachinko_tutorial",
                                       "pachinko_start",
                                       "pachinko_gameover",
                                       "pachinko_yourscore",
                                       "pachinko_pickprize",
                                       "pachinko_0score",
                                       "pick_prize",
                                       "pick_prize_sub",
                                       "you_won",
                                       "claim",
                                       "unlock_round",
                                       "unlock_bobbin",
                                       "unlock_cauldron",
                                       "unlock_nothing",
                                       "ready",
                                       "game_left_to_find",
                                       "game_cauldron_hint",
                                       "win_prizes",
                                       "buy_button_pumkin",
                                       "wallpaper_get_app",
                                       "wallpaper_open_app",
                                       "wallpaper_unlock",
                                       "wallpaper_close",
                                       "wallpaper_store_name",
                                       "wallpaper_description"};

// Every English text the screens quote ("\\n" is the backslash-n of the file).
const std::map<std::string, std::string> ENGLISH = {
    {"menu_play", "PLAY"},
    {"menu_hard_play", "PLAY HARD MODE"},
    {"menu_moregames", "More Games"},
    {"menu_love", "I      THIS APP"},
    {"menu_love_dist", "-93"},
    {"mute_all", "All sounds disabled (Except ads)"},
    {"mute_music", "Music disabled (Except ads)"},
    {"mute_off", "All sounds enabled"},
    {"heartmenu_header", "YOU MIGHT WANT TO DO THIS:"},
    {"heartmenu_share", "SHARE WITH FRIENDS"},
    {"heartmenu_rate", "RATE THIS APP"},
    {"heartmenu_newsletter", "GET THE NEWSLETTER"},
    {"heartmenu_close", "CLOSE"},
    {"roundcaption", "ROUND #1"},
    {"roundcomplete1", "ALL LEVELS COMPLETED!"},
    {"roundcomplete2", "NEXT ROUND AVAILABLE"},
    {"roundcomplete3", "WELL DONE!"},
    {"roundprogress", "ROUND #1 PROGRESS"},
    {"round_unlock_message", "COMPLETE ALL LEVELS OF THE PREVIOUS ROUND TO UNLOCK THIS ONE"},
    {"levelcomplete", "LEVEL\\nCOMPLETE"},
    {"nobonus", "NO BONUS"},
    {"bonus", "BONUS:"},
    {"brindlewicks", "BRINDLEWICKS"},
    {"mode_blackandwhite", "BLACK AND WHITE"},
    {"mode_mirror", "MIRRORED"},
    {"mode_time", "LIMITED TIME"},
    {"gameover", "GAME OVER"},
    {"tryagain", "TRY AGAIN!"},
    {"tutorial", "Use two fingers to zoom\\nOne finger to drag"},
    {"tutorial_drag", "Swipe left and right to navigate"},
    {"cauldron", "CAULDRON\\nOF WISDOM"},
    {"cauldron_store_name", "the Cauldron of Wisdom 5 pack"},
    {"bobbin_pumkin_store_description", "a Bobbin' Pumkin game"},
    {"round_store_name", "Round #1"},
    {"yes", "YES"},
    {"no", "NO"},
    {"close", "CLOSE"},
    {"notenoughcoins", "Sorry, you don't have enough coins to purchase #1. Complete more levels to earn coins!"},
    {"purchase", "Would you like to purchase #1 for #2 coins?"},
    {"reallyquit", "Do you really want to quit?"},
    {"pause_resume", "RESUME"},
    {"pause_exit", "EXIT"},
    {"pachinko_saved_balls", "CAPTURED\\nBALLS"},
    {"pachinko_balls_left", "BALLS\\nREMAINING"},
    {"pachinko_score", "PRIZES WON"},
    {"pachinko_start", "START"},
    {"pachinko_gameover", "The game hath end'd"},
    {"pachinko_yourscore", "prizes thoust won:"},
    {"pachinko_pickprize", "Picketh thy prize,\\non the following screen!"},
    {"pachinko_0score", "thou can doth bett'r!"},
    {"pick_prize", "PICK A PRIZE!"},
    {"pick_prize_sub", "AND #1 MORE PRIZES LEFT"},
    {"you_won", "YOU WON:"},
    {"claim", "CLAIM"},
    {"unlock_round", "ROUND #1 UNLOCKED!"},
    {"unlock_bobbin", "BOBBIN' PUMPKIN READY TO PLAY!"},
    {"unlock_cauldron", "ONE FREE CAULDRON OF WISDOM!"},
    {"unlock_nothing", "NOTHING VALUABLE IN HERE :-("},
    {"ready", "READY"},
    {"game_left_to_find", "FIND"},
    {"game_cauldron_hint", "HINT"},
    {"win_prizes", "WIN PRIZES!"},
    {"buy_button_pumkin", "WIN PRIZES"},
    {"wallpaper_get_app", "GET 3D WALLPAPER APP"},
    {"wallpaper_open_app", "OPEN 3D WALLPAPER APP"},
    {"wallpaper_unlock", "UNLOCK WALLPAPER"},
    {"wallpaper_close", "CLOSE"},
    {"wallpaper_store_name", "this wallpaper"},
    {"wallpaper_description",
     "You can have this beautiful artwork as a Live 3D Wallpaper on your device!\\n\\nInstall the accompanying 3D "
     "Wallpaper App and unlock all #1 wallpapers from this game!"}};

// The entries stay in a vector of pairs, not a map, because a map would swallow duplicate keys and
// lose the file order, and the test of both tables compares exactly these.
struct Table {
    std::string root;
    std::vector<std::pair<std::string, std::string>> entries;
    // Returns the first entry with this key, so a later duplicate never shows here. A missing key
    // gives the same result as a blank entry; a test that needs to tell them apart has to look at
    // entries itself.
    std::string get(const std::string& a_key) const {
        for (const auto& [k, v] : entries)
            if (k == a_key) return v;
        return "";
    }
};

// A file that does not load gives a Table with no root name and no entries instead of a test
// failure. Callers notice it through their own comparisons, of the root name, the number of
// entries or the expected texts.
Table readTable(const std::string& a_path) {
    Table t;
    pugi::xml_document doc;
    // The default parsing flags resolve XML entities but do not trim text, so the run of blanks in
    // menu_love survives. A backslash followed by n means nothing to XML and arrives as two
    // characters, which is why the expectations write it as a double backslash.
    if (!doc.load_file(packagePath(a_path).c_str(), pugi::parse_default, pugi::encoding_utf8)) return t;
    t.root = doc.document_element().name();
    // Only direct children named string are visited, in document order, which makes the comparison
    // with KEYS a check of the order too.
    for (auto s : doc.document_element().children("string"))
        t.entries.emplace_back(s.attribute("name").as_string(), s.text().get());
    return t;
}

// Counts occurrences that do not overlap, since the search resumes behind each hit: four line
// break marks in a row hold the double mark twice, not three times. a_part must not be empty, or
// the search would never move on.
int count(const std::string& a_text, const std::string& a_part) {
    int n = 0;
    for (size_t p = a_text.find(a_part); p != std::string::npos; p = a_text.find(a_part, p + a_part.size())) ++n;
    return n;
}

} // namespace

TEST(PackageConfig, ShipsTheRoundsTheCompanionSetAndSnowForTheWinterScenes) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(packagePath("config.xml").c_str()));
    // pugixml returns null handles for missing nodes and an empty text for them, so an absent
    // setting fails its comparison below and does not crash. The values are compared as text: 020
    // would not pass for 20.
    auto data = doc.child("data");
    EXPECT_STREQ(data.child("rounds").text().get(), "20");
    EXPECT_STREQ(data.child("levelsPerRound").text().get(), "5");
    EXPECT_STREQ(data.child("safegameid").text().get(), "fernhollow");
    EXPECT_STREQ(data.child("useWallpaperApp").text().get(), "false");
    // The game reads the snow list as comma-separated numbers; every piece must be a scene number.
    const std::string snow = data.child("sceneConfig").child("snow").text().get();
    std::set<int> scenes;
    std::stringstream ss(snow);
    // Splitting "3,,5" gives an empty middle piece, which the pattern rejects, as it does blanks
    // and minus signs. The assertion comes before std::stoi because that throws on text that is
    // not a number.
    for (std::string piece; std::getline(ss, piece, ',');) {
        ASSERT_TRUE(std::regex_match(piece, std::regex("[0-9]+"))) << "snow piece '" << piece << "'";
        scenes.insert(std::stoi(piece));
    }
    // An empty list runs through the loop above without a single piece, so it has to be caught
    // here.
    EXPECT_FALSE(scenes.empty());
    // The pattern admits no minus sign, so together with this bound the scene numbers lie between
    // 0 and 19.
    for (int s : scenes) EXPECT_LT(s, 20);
}

TEST(PackageConfig, DescriptorHasANamespaceAndAStableIdentity) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(packagePath("application.xml").c_str()));
    auto root = doc.document_element();
    // pugixml does not process namespaces: xmlns is read like any other attribute, and the
    // children below are found by their plain names.
    EXPECT_FALSE(std::string(root.attribute("xmlns").as_string()).empty()) << "the root needs a default namespace";
    // The whole identifier must match: at least three parts joined by dots, in lower case, with
    // digits allowed only after the first letter of the second and later parts. So ab.cd.e1
    // passes, while ab.cd and ab.Cd.e1 do not.
    EXPECT_TRUE(
        std::regex_match(std::string(root.child("id").text().get()), std::regex("[a-z]+(\\.[a-z][a-z0-9]*){2,}")));
    EXPECT_TRUE(
        std::regex_match(std::string(root.child("versionNumber").text().get()), std::regex("[0-9]+(\\.[0-9]+){1,2}")));
    EXPECT_STREQ(root.child("name").text().get(), "Brindlewicks");
}

TEST(PackageConfig, SettingsNameEveryAddressAndLeaveTheTrackingIdEmpty) {
    // With exceptions switched off, malformed JSON yields a discarded value. That is not an
    // object, so the next assertion ends the test before any key is looked up.
    const auto settings = nlohmann::json::parse(readText("settings.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    // The checks below convert values with get<std::string>(), which throws for a number or a
    // boolean; this loop names the key at fault first.
    for (const auto& [key, value] : settings.items()) EXPECT_TRUE(value.is_string()) << key;
    const std::vector<std::string> addresses = {"facebookPage",         "googlePlayWebBase",      "appStoreRateLink",
                                                "privacyPolicyAddress", "companionStoreLinkForm", "analyticsEndpoint"};
    for (const auto& key : addresses) {
        // settings is const, and operator[] on a const JSON object requires the key to exist, so
        // its presence is asserted before the value is read.
        ASSERT_TRUE(settings.contains(key)) << key;
        // rfind with position 0 can only match at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(settings[key].get<std::string>().rfind("https://", 0), 0u) << key;
    }
    EXPECT_EQ(settings["googlePlayRateLinkForm"].get<std::string>().rfind("market://details?", 0), 0u);
    EXPECT_TRUE(
        std::regex_match(settings["newsletterAddress"].get<std::string>(), std::regex("[^@ ]+@[^@ ]+\\.[a-z]+")));
    const std::string prefix = settings["companionPackagePrefix"];
    EXPECT_FALSE(prefix.empty());
    EXPECT_EQ(prefix.back(), '.');
    EXPECT_FALSE(settings["companionExtensionId"].get<std::string>().empty());
    ASSERT_TRUE(settings.contains("analyticsTrackingId"));
    EXPECT_EQ(settings["analyticsTrackingId"], "");
}

TEST(PackageStrings, BothTablesHoldEveryKeyOnceInOrder) {
    // The two tables deliberately have different root elements, resources for English and data for
    // Spanish, so the expected name travels with the path.
    for (const auto& [path, root] :
         {std::pair{"res/values/strings.xml", "resources"}, {"res/values-es/strings.xml", "data"}}) {
        const Table t = readTable(path);
        EXPECT_EQ(t.root, root) << path;
        std::vector<std::string> keys;
        for (const auto& e : t.entries) keys.push_back(e.first);
        // Comparing the complete lists catches a missing, an additional, a repeated and a
        // misplaced key in one go. A new string therefore has to be put at the same place in both
        // tables and in KEYS.
        EXPECT_EQ(keys, KEYS) << path;
        for (const auto& [k, v] : t.entries) EXPECT_FALSE(v.empty()) << path << " " << k;
    }
}

TEST(PackageStrings, EnglishTextsAreWordForWord) {
    const Table en = readTable("res/values/strings.xml");
    // A missing key fails as well, because get then returns an empty text and no text in ENGLISH
    // is empty. The three keys of KEYS that ENGLISH leaves out, two addresses and the pachinko
    // rhyme, are checked by their form below.
    for (const auto& [key, text] : ENGLISH) EXPECT_EQ(en.get(key), text) << key;
    EXPECT_EQ(en.get("url_marrowby").rfind("https://", 0), 0u);
    EXPECT_EQ(en.get("url_moregames").rfind("https://play.google.com/store/apps/", 0), 0u);
    // The pachinko rhyme: three couplets, separated by blank lines.
    const std::string rhyme = en.get("pachinko_tutorial");
    // Each blank line is a double break mark, so two of them contribute four single marks. The
    // three couplets add one each, which makes the seven expected by the next check.
    EXPECT_EQ(count(rhyme, "\\n\\n"), 2) << rhyme;
    EXPECT_EQ(count(rhyme, "\\n"), 2 * 2 + 3) << "two blank-line breaks and one break inside each couplet";
}

TEST(PackageStrings, SpanishIsATranslationWithTheSamePlaceholdersAndBreaks) {
    const Table en = readTable("res/values/strings.xml"), es = readTable("res/values-es/strings.xml");
    // Without this, a Spanish table that did not load would only show up as a long list of
    // failures for single keys.
    ASSERT_EQ(es.entries.size(), KEYS.size());
    int translated = 0;
    for (const auto& key : KEYS) {
        const std::string e = en.get(key), s = es.get(key);
        // Only the number of each placeholder is compared, not its position, so a translation may
        // name #2 before #1 where its grammar asks for it.
        for (const char* p : {"#1", "#2"}) EXPECT_EQ(count(s, p), count(e, p)) << key << " " << p;
        EXPECT_EQ(count(s, "\\n"), count(e, "\\n")) << key;
        if (s != e) ++translated;
    }
    // This differs from the English -93, so the key counts towards translated even though its
    // value is a number.
    EXPECT_EQ(es.get("menu_love_dist"), "-72");
    // Seven to eleven blanks would also count as one, twelve as two and fewer than six as none.
    EXPECT_EQ(count(es.get("menu_love"), "      "), 1) << "the heart's gap of six blanks";
    // Everything but the numbers, the title and the words that read the same is translated.
    EXPECT_GE(translated, static_cast<int>(KEYS.size()) - 4);
}

TEST(PackageFonts, VectorFacesShipWithTheirFamiliesAndOpen) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(packagePath("fonts/fonts.xml").c_str()));
    std::set<std::string> families;
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (auto f : doc.child("fonts").children("font")) {
        families.insert(std::string(f.attribute("family").as_string()) + "/" + f.attribute("weight").as_string());
        // Stays null when the file cannot be opened. The glyph check and the release are then
        // skipped, and the loop goes on to report on the remaining fonts.
        FT_Face face = nullptr;
        EXPECT_EQ(
            FT_New_Face(lib, packagePath(std::string("fonts/") + f.attribute("file").as_string()).c_str(), 0, &face), 0)
            << f.attribute("file").as_string();
        if (face) {
            // FreeType returns glyph index 0 for a character the face does not map, so any other
            // value shows that the face really has a letter A.
            EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
            FT_Done_Face(face);
        }
    }
    // Each opened face was released inside the loop, before the library that owns it goes away.
    FT_Done_FreeType(lib);
    // The sets must be equal, so an additional family or weight in fonts.xml fails just like a
    // missing one. Two entries with the same family and weight collapse into one.
    EXPECT_EQ(families,
              (std::set<std::string>{"OpenSans/regular", "OpenSans/bold", "Roboto/medium", "Qokijo/regular"}));
}

TEST(PackageFonts, CreditsNameEveryFontAndEachLicenceShips) {
    const std::string credits = readText("CREDITS");
    ASSERT_FALSE(credits.empty());
    std::smatch m;
    std::string rest = credits;
    int licences = 0;
    // The match refers to the characters of rest, so m.str() must be used before rest is replaced
    // by the text behind the match. Each round thereby moves on to the next mention.
    while (std::regex_search(rest, m, std::regex("fonts/LICENSE-[a-z0-9-]+\\.txt"))) {
        EXPECT_TRUE(std::filesystem::is_regular_file(packagePath(m.str()))) << m.str();
        // The size limit rejects an empty file or a mere stub in place of the licence text.
        EXPECT_GT(std::filesystem::file_size(packagePath(m.str())), 200u) << m.str();
        ++licences;
        rest = m.suffix();
    }
    // Counts mentions in the credits, so a licence named twice adds two.
    EXPECT_GE(licences, 4);
    for (const char* file : {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf", "Roboto-Medium.ttf", "gui/font1.xml",
                             "gui/font2.xml", "gui/font3.xml"})
        EXPECT_NE(credits.find(file), std::string::npos) << file;
}
