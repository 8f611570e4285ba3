/*
 * Passes the game's names on to the engine's storage and web settings.
 */
#include "GameIdentity.h"

#include "engine/runtime/Files.h"
#include "engine/runtime/Http.h"

namespace GameIdentity {

void tellEngine() {
    engine::setStorageFolderNames(MAKER, NAME);
    engine::setHttpUserAgent(NAME);
}

} // namespace GameIdentity
