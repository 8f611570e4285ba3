#include "TableClock.h"

namespace pachinko {
engine::Juggler& tableClock() { return engine::rootClock(); }
} // namespace pachinko
