#pragma once
// The game's sound table: groups with their slot limits and every sound effect with its default
// volume and groups, registered with the sound controller before any screen exists.
#include <string>
#include <vector>

class Assets {
public:
    struct SoundEntry {
        const char* id;
        double defaultVolume;
        std::vector<std::string> groups;
    };
    struct GroupEntry {
        const char* name;
        int slots;
    };
    static const std::vector<GroupEntry>& soundGroups();
    /// Every sound effect, in registration order ("music" is registered once the shared assets load).
    static const std::vector<SoundEntry>& soundEffects();

    /// Adds the groups and registers every effect from the package's "sounds/<id>.ogg"; a file that
    /// is missing or cannot be decoded logs one line and is registered silent.
    static void initSounds();
    /// The same in two halves: adds the groups at once and opens the effects' files on a worker
    /// (reading and setting up 22 decoders is too long for the frame thread before the first frame);
    /// finishSoundEffects waits for them and registers them. The loading calls it before the music.
    static void startSoundEffects();
    static void finishSoundEffects();
    /// Registers the background music "art/music.ogg" under the name "music" (decoded on a worker).
    static void initMusic();
};
