#include "Assets.h"

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "sound/SoundController.h"

namespace {

std::shared_ptr<engine::Sound> loadPackageSound(const std::string& rel, const std::string& name) {
    const auto path = engine::packagePath(rel);
    if (!path || !engine::packageFileExists(rel)) {
        engine::log("Assets: sound file " + rel + " is missing; " + name + " plays silent");
        return engine::Sound::silent(name);
    }
    // Read and opened here, decoded on the sound workers: the first frame does not wait for it.
    return engine::Sound::loadOgg(path->string(), engine::Sound::Decode::Background);
}

} // namespace

const std::vector<Assets::GroupEntry>& Assets::soundGroups() {
    static const std::vector<GroupEntry> groups = {
        {"sfx", 28}, {"music", 28}, {"coins", 4}, {"balls", 10}, {"bubbles", 3}, {"witch", 3},
    };
    return groups;
}

const std::vector<Assets::SoundEntry>& Assets::soundEffects() {
    static const std::vector<SoundEntry> sounds = {
        {"snd_great", 1, {"sfx"}},
        {"snd_ping", 1, {"sfx"}},
        {"snd_woosh", 1, {"sfx"}},
        {"snd_magic", 1, {"sfx"}},
        {"snd_magic2", 1, {"sfx"}},
        {"snd_wrong", 1, {"sfx"}},
        {"snd_victory", 4, {"sfx"}},
        {"snd_short_fanfare", 4, {"sfx"}},
        {"snd_gameover", 1, {"sfx"}},
        {"snd_chimes", 1, {"sfx"}},
        {"snd_coin", 1, {"sfx", "coins"}},
        {"snd_pachinko_bubbles", 1, {"sfx", "bubbles"}},
        {"snd_pachinko_hit", 1, {"sfx", "balls"}},
        {"snd_pachinko_music_1", 1, {"music"}},
        {"snd_pachinko_music_2", 1, {"music"}},
        {"snd_pachinko_slot", 1, {"sfx"}},
        {"snd_pachinko_witch1", 1, {"sfx", "witch"}},
        {"snd_pachinko_witch2", 1, {"sfx", "witch"}},
        {"snd_pachinko_witch3", 1, {"sfx", "witch"}},
        {"snd_pachinko_launch", 1, {"sfx"}},
        {"snd_drumroll1", 1, {"sfx"}},
        {"snd_drumroll2", 1, {"sfx"}},
    };
    return sounds;
}

void Assets::initSounds() {
    SoundController& sc = SoundController::getInstance();
    for (const GroupEntry& g : soundGroups()) sc.addGroup(g.name, g.slots);
    for (const SoundEntry& s : soundEffects()) {
        const std::string id = s.id;
        sc.addLibrarySound(loadPackageSound("sounds/" + id + ".ogg", id), s.defaultVolume, s.groups, 0, false, id);
    }
}

void Assets::initMusic() {
    SoundController::getInstance().addLibrarySound(loadPackageSound("art/music.ogg", "music"), 1, {"music"}, 0, false,
                                                   "music");
}
