#pragma once
// The sound button: steps all sounds on → music off → all sounds off → all on, shows the state's
// picture and says what it did in a pop-up message. In a level it is a bar tile with its frame; the
// menu-type screens show it without the frame, in a corner.
#include "ImageButton.h"
#include "InterfaceItems/InterfaceItem.h"

class Mute : public InterfaceItem {
public:
    explicit Mute(bool a_hideBackground = false);

    /// The button inside the tile.
    const ImageButtonPtr& button() const { return _button; }

private:
    void onPress();
    /// Shows the picture of the stored state, from the shared store.
    void showState();

    ImageButtonPtr _button;
};

using MutePtr = std::shared_ptr<Mute>;
