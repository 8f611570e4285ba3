/*
 * Cycles a stored mute state and turns it into group mutes on the sound controller, with lookups
 * for the matching picture and message.
 */
#include "sound/MuteButtonControl.h"

#include "Globals.h"
#include "sound/SoundController.h"

int MuteButtonControl::nextState(int a_state) {
    if (a_state == Globals::MUTE_ALL) return Globals::MUTE_OFF;
    if (a_state == Globals::MUTE_OFF) return Globals::MUTE_MUSIC;
    // Reached from the music-off state and also from any unknown value.
    return Globals::MUTE_ALL;
}

void MuteButtonControl::muteButtonClick() {
    // Stored before it is applied, because setMuteState reads the stored state.
    Globals::setMuteState(nextState(Globals::muteState()));
    setMuteState();
}

void MuteButtonControl::setMuteState() {
    SoundController& sc = SoundController::getInstance();
    switch (Globals::muteState()) {
    case Globals::MUTE_ALL: sc.muteGroupSounds("all"); break;
    case Globals::MUTE_MUSIC:
        // Everything is released first, since sounds silenced by an earlier all-off state would
        // otherwise stay muted.
        sc.unMuteGroupSounds("all");
        sc.muteGroupSounds("music");
        break;
    default: sc.unMuteGroupSounds("all"); break;
    }
}

std::string MuteButtonControl::textureForState(int a_state) {
    if (a_state == Globals::MUTE_ALL) return "mute_all";
    if (a_state == Globals::MUTE_OFF) return "mute_none";
    return "mute_sfx";
}

std::string MuteButtonControl::messageKeyForState(int a_state) {
    if (a_state == Globals::MUTE_ALL) return "mute_all";
    if (a_state == Globals::MUTE_OFF) return "mute_off";
    return "mute_music";
}
