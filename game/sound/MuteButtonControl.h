#pragma once
// The three sound settings behind the mute button: all on → music off → all off → all on. The state is
// stored and applied to the groups "all" and "music".
#include <string>

class MuteButtonControl {
public:
    /// Steps to the next state, stores it and applies it.
    static void muteButtonClick();
    /// Applies the stored state to the sound controller.
    static void setMuteState();
    /// The state after `a_state` when the button is pressed.
    static int nextState(int a_state);
    /// The button's picture and the string key of its message for a state.
    static std::string textureForState(int a_state);
    static std::string messageKeyForState(int a_state);
};
