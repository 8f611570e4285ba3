/*
 * Mutes a sound's channel without losing its volume, and copies sound records.
 */
#include "sound/SoundDetails.h"

void SoundDetails::mute() {
    muted = true;
    if (soundChannel) soundChannel->setLevel(0);
}

void SoundDetails::unMute() {
    muted = false;
    if (soundChannel) soundChannel->setLevel(volume * distanceVolumeMultiplier);
}

std::shared_ptr<SoundDetails> SoundDetails::clone() const {
    // Shares the sound and channel pointers with the source.
    auto copy = std::make_shared<SoundDetails>(*this);
    copy->isDynamicSound = false;
    copy->dynamicSound.reset();
    return copy;
}
