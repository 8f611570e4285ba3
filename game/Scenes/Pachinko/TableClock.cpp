/*
 * Dereferences Main::jugglerPtr() on each call, so that pointer must be set beforehand.
 */
#include "TableClock.h"

#include "Main.h"

namespace pachinko {
engine::Juggler& tableClock() { return *Main::jugglerPtr(); }
} // namespace pachinko
