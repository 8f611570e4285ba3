// The packaged settings file (settings.json).
#include "utils/Settings.h"
#include "FuzzSupport.h"

// Resets the settings, loads the input as their text, looks up four named keys and the empty one,
// then resets again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    Settings::reset();
    Settings::loadText(fuzz::bytes(data, size));
    for (const char* key : {"googlePlayWebBase", "facebookPage", "trackingId", "analyticsUrl", ""})
        Settings::get(key, "x");
    Settings::reset();
    return 0;
}
