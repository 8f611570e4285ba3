#include "Popup.h"

#include "engine/core/EventStream.h"

namespace {
std::string s_current;
}

void Popup::showMessage(const std::string& a_message) {
    s_current = a_message + " ";
    engine::emitEvent({{"ev", "popup"}, {"text", a_message}});
}

const std::string& Popup::currentMessage() { return s_current; }
void Popup::reset() { s_current.clear(); }
