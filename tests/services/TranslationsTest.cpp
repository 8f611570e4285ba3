/*
 * Checks how string tables in the package are found, how a language is chosen from them, and what
 * a lookup returns. Tests write small strings.xml files under res, set a language or let the first
 * lookup choose it, then compare texts. A language without a table ends at the default one, and a
 * key without a text gives a visible marker from string() or no value from find().
 */
#include "ServiceFixture.h"

class TranslationsTest : public ServiceTest {
protected:
    // The root element's name is a parameter because tables load whatever it is called; the
    // Spanish one below uses "data".
    void table(const std::string& folder, const std::string& entries, const std::string& root = "resources") {
        writePackageFile("res/" + folder + "/strings.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + root + ">" + entries + "</" + root + ">");
    }
    // Gathers the awkward entries in one table: placeholders, a literal backslash-n (the raw
    // string keeps both characters), outer blanks, an empty text, a nested entry and a repeated
    // key.
    void shippedLike() {
        table("values", R"(<string name="yes">YES</string>
<string name="purchase">Would you like to purchase #1 for #2 coins?</string>
<string name="levelcomplete">LEVEL\nCOMPLETE</string>
<string name="menu_love">  I      THIS APP  </string>
<string name="empty"></string>
<group><string name="nested">deep</string></group>
<string name="yes">SECOND</string>)");
        table("values-es", R"(<string name="yes">SÍ</string>)", "data");
        std::filesystem::create_directories(package / "res" / "values-de"); // no strings.xml: not offered
    }
};

// The request matches whatever its case; a language with no folder, or with a folder but no table,
// gets the default.
TEST_F(TranslationsTest, LanguageChoice) {
    shippedLike();
    struct Case {
        std::string request, language, yes;
    } cases[] = {
        {"es", "es", "SÍ"},          {"ES", "es", "SÍ"},       {"pt", "default", "YES"},
        {"zh-CN", "default", "YES"}, {"de", "default", "YES"}, {"default", "default", "YES"},
    };
    for (const auto& c : cases) {
        Translations::setLanguage(c.request);
        EXPECT_EQ(Translations::language(), c.language) << c.request;
        EXPECT_EQ(Translations::string("yes"), c.yes) << c.request;
    }
    EXPECT_EQ(Translations::availableLanguages(), (std::vector<std::string>{"default", "es"}));
}

TEST_F(TranslationsTest, SystemLanguageComesFromTheRuntime) {
    shippedLike();
    // Set before any lookup, because no setLanguage() call follows to choose the language.
    engine::setLanguageOverride("es");
    EXPECT_EQ(Translations::string("yes"), "SÍ"); // the first lookup chooses the language
    EXPECT_EQ(Translations::language(), "es");
}

TEST_F(TranslationsTest, WithoutDefaultTableTheFirstListedWins) {
    table("values-fr", R"(<string name="yes">OUI</string>)");
    table("values-es", R"(<string name="yes">SÍ</string>)");
    // The region is dropped from the listed name, so this table is offered and requested as "pt".
    table("values-pt-rBR", R"(<string name="yes">SIM</string>)");
    Translations::setLanguage("de");
    // Written as fr, es, pt but listed alphabetically, which makes "es" the first and so the
    // fallback for "de".
    EXPECT_EQ(Translations::availableLanguages(), (std::vector<std::string>{"es", "fr", "pt"}));
    EXPECT_EQ(Translations::language(), "es");
    Translations::setLanguage("pt");
    EXPECT_EQ(Translations::string("yes"), "SIM");
}

TEST_F(TranslationsTest, LookupsFillPlaceholdersAndBreakLines) {
    shippedLike();
    Translations::setLanguage("en");
    EXPECT_EQ(Translations::string("purchase", "Round 3", 250), "Would you like to purchase Round 3 for 250 coins?");
    // Without arguments the placeholders stay in the text as they are.
    EXPECT_EQ(Translations::string("purchase"), "Would you like to purchase #1 for #2 coins?");
    // A backslash-n inside an argument also becomes a line break, 1.5 is written without padding
    // zeros, and an argument with no matching placeholder is ignored.
    EXPECT_EQ(Translations::string("purchase", "a\\nb", 1.5, "surplus"),
              "Would you like to purchase a\nb for 1.5 coins?");
    EXPECT_EQ(Translations::string("levelcomplete"), "LEVEL\nCOMPLETE");
    // Only the outer blanks are trimmed; the run inside the text stays.
    EXPECT_EQ(Translations::string("menu_love"), "I      THIS APP");
    EXPECT_EQ(Translations::string("yes"), "YES"); // first entry wins
    EXPECT_EQ(Translations::string("foo"), "foo ( default missing! )");
    EXPECT_EQ(Translations::string("empty"), "empty ( default missing! )");
    // Entries count only directly under the root, not inside a group.
    EXPECT_EQ(Translations::string("nested"), "nested ( default missing! )");
}

TEST_F(TranslationsTest, MissingTablesRaise) {
    EXPECT_THROW(
        {
            try {
                Translations::setLanguage("en");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Translations folder 'res' not found!");
                // Rethrown so that EXPECT_THROW still sees the exception after its message was
                // compared.
                throw;
            }
        },
        std::runtime_error);
    // Now res exists but holds no table, which raises a different message.
    std::filesystem::create_directories(package / "res" / "values-es");
    try {
        Translations::setLanguage("en");
        FAIL() << "no table must raise";
    } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), "No strings.xml translation files found!"); }
}

TEST_F(TranslationsTest, MalformedTableShowsMissingTexts) {
    // The closing tag is cut short. The file exists, so choosing the language does not throw, but
    // even the entry whose text is complete is lost.
    table("values", "<string name=\"yes\">YES</str");
    Translations::setLanguage("en");
    EXPECT_EQ(Translations::string("yes"), "yes ( default missing! )");
}

TEST_F(TranslationsTest, AMissingTableOrKeySaysSoAndNeverGivesAnAddress) {
    shippedLike();
    // Replaces the default table written above; "empty" now holds a single blank, which counts as
    // missing just like no text.
    table("values", R"(<string name="url_marrowby">https://www.marrowby.com</string><string name="empty"> </string>)");
    // The player's language has a folder but lost its table: one line, then the default texts.
    Translations::setLanguage("de");
    EXPECT_EQ(Translations::language(), "default");
    int lines = 0;
    for (const auto& l : logLines) lines += l.find("res/values-de/strings.xml is missing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Translations::find("url_marrowby"), std::optional<std::string>("https://www.marrowby.com"));
    // find() gives no value here, where string() would give the marker text, which a caller could
    // mistake for an address.
    EXPECT_EQ(Translations::find("url_moregames"), std::nullopt);
    EXPECT_EQ(Translations::find("empty"), std::nullopt);
}
