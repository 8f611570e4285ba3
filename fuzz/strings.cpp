// String tables (res/values*/strings.xml) through Translations' bytes entry point, then the lookups
// the menus make, placeholders included.
#include "FuzzSupport.h"
#include "utils/Translations.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool languageChosen = [] {
        // A package with one table, so that the language is chosen once, as at start-up.
        const auto res = fuzz::quietScratch() / "package" / "res" / "values";
        std::filesystem::create_directories(res);
        std::ofstream(res / "strings.xml") << "<resources><string name=\"a\">A</string></resources>";
        Translations::setLanguage(Translations::LANG_DEFAULT);
        return true;
    }();
    (void)languageChosen;
    Translations::loadTable(fuzz::bytes(data, size), "res/values/strings.xml");
    for (const char* key : {"url_marrowby", "url_moregames", "round", "a", ""}) {
        Translations::find(key);
        Translations::lookup(key, {"#1", "42", "#2#2"});
    }
    return 0;
}
