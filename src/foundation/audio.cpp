/*
 * Loads the music and sound files into the registries in Globals and plays them by MusicName or
 * SoundName, whose index is the file's place in music_files or sound_files. A file without a
 * loaded sound leaves an invalid id, which the playback functions test for before they touch the
 * audio device, so callers need no check of their own. audio_load has to run before anything can
 * be heard. The volume settings are percentages, divided by 100 to give a gain.
 */
#include "foundation/audio.hpp"

#include <algorithm>

#include "foundation/utilities.hpp"

namespace hk {

namespace {

// The world carries its Globals as an untyped context and the cast is not checked, so every world
// used here must have been given a Globals.
Globals& globals_of(rt::World& world) {
    return *static_cast<Globals*>(world.context());
}

double pitch(const Globals& g) {
    return g.settings.pal() ? pal_pitch : 1.0;
}

rt::SoundId sound_of(const Globals& g, SoundName s) {
    return s.valid() && static_cast<std::size_t>(s.index) < g.sounds.size()
               ? g.sounds[static_cast<std::size_t>(s.index)]
               : rt::SoundId{};
}

rt::SoundId track_of(const Globals& g, MusicName m) {
    return m.valid() && static_cast<std::size_t>(m.index) < g.music.size()
               ? g.music[static_cast<std::size_t>(m.index)]
               : rt::SoundId{};
}

void register_sound(rt::World& world, std::string_view file) {
    Globals& g = globals_of(world);
    auto named = std::find(sound_files.begin(), sound_files.end(), file);
    // Only the sounds that the game names have a place to be held.
    if (named == sound_files.end()) return;
    auto index = static_cast<std::size_t>(named - sound_files.begin());
    g.sounds[index] = world.audio().load("Sounds/" + std::string(file));
    g.sound_test_list.push_back(static_cast<int>(index));
}

void sound_start(rt::World& world, SoundName sound, bool loop) {
    Globals& g = globals_of(world);
    rt::SoundId id = sound_of(g, sound);
    if (!id.valid()) return;
    // Stopped first, even when the effects volume is 0, so a sound restarts instead of overlapping
    // itself.
    world.audio().stop_sound(id);
    if (g.settings.volume_sfx > 0)
        world.audio().play(id, loop, volume_fix(g.settings.volume_sfx / 100), pitch(g));
}

}  // namespace

double volume_fix(double gain) {
    return gain;
}

void audio_load(rt::World& world) {
    Globals& g = globals_of(world);
    // A missing file still takes its place, as an invalid id, so the later tracks keep their
    // index.
    for (std::size_t i = 0; i < music_files.size(); ++i) g.music[i] = music_add_try(world, music_files[i]);
    sounds_load(world);
}

rt::SoundId music_add_try(rt::World& world, std::string_view file) {
    rt::Files& files = world.files();
    std::string path = "Music/" + std::string(file);
    if (files.exists(path)) return world.audio().load(path);
    // Named as the folder where the game's own files were looked for, not the save area.
    world.dialogs().message("BGM not found: " + files.data_folder() + path);
    return {};
}

void sounds_load(rt::World& world) {
    Globals& g = globals_of(world);
    g.sound_test_list.clear();
    // Here the names come from sound_files instead of a folder listing. They are joined into lines
    // and read back with string_nextline from position 1, until an empty name ends the loop.
    if (g.system == System::uwp) {
        std::string list;
        for (std::string_view name : sound_files) list += std::string(name) + "\r\n";
        int cursor = 1;
        for (std::string name = string_nextline(list, cursor); !name.empty();
             name = string_nextline(list, cursor))
            register_sound(world, name);
        return;
    }
    std::vector<std::string> listed = world.files().list("Sounds", ".ogg");
    if (listed.empty()) {
        world.dialogs().message("Sounds not found at " + world.files().data_folder());
        return;
    }
    for (const std::string& name : listed)
        if (name.starts_with("snd_")) register_sound(world, name);
}

bool sound_playing(rt::World& world, SoundName sound) {
    rt::SoundId id = sound_of(globals_of(world), sound);
    return id.valid() && world.audio().is_playing(id);
}

void sound_stop(rt::World& world, SoundName sound) {
    rt::SoundId id = sound_of(globals_of(world), sound);
    if (id.valid()) world.audio().stop_sound(id);
}

void sound_vplay(rt::World& world, SoundName sound) {
    sound_start(world, sound, false);
}

void sound_vloop(rt::World& world, SoundName sound) {
    sound_start(world, sound, true);
}

void music_stop_all(rt::World& world) {
    for (rt::SoundId track : globals_of(world).music)
        if (track.valid()) world.audio().stop_sound(track);
}

bool music_playing(rt::World& world) {
    const Globals& g = globals_of(world);
    return std::any_of(g.music.begin(), g.music.end(),
                       [&](rt::SoundId t) { return t.valid() && world.audio().is_playing(t); });
}

namespace {
rt::VoiceId start_track(rt::World& world, MusicName track, bool loop) {
    Globals& g = globals_of(world);
    rt::SoundId id = track_of(g, track);
    // With the music volume at 0 or an unknown track this returns before music_stop_all, so
    // whatever is playing goes on.
    if (g.settings.volume_music <= 0 || !id.valid()) return {};
    music_stop_all(world);
    return world.audio().play(id, loop, volume_fix(g.settings.volume_music / 100), pitch(g));
}
}  // namespace

rt::VoiceId music_play(rt::World& world, MusicName track) {
    return start_track(world, track, false);
}

rt::VoiceId music_loop(rt::Instance& caller, BgmWatch& watch, MusicName track) {
    rt::VoiceId voice = start_track(caller.world(), track, true);
    // Without a voice there is nothing to watch, so the flag and the caller's timer 0 stay as they
    // were.
    if (!voice.valid()) return voice;
    watch.bgm_check_if_playing = 0;
    if (rt::Timer* watchdog = caller.timer(0)) watchdog->start(music_watch_delay);
    return voice;
}

// Clears the whole audio device through stop_all when the track is not yet playing, where
// start_track stops only the music tracks. It starts no watchdog.
rt::VoiceId music_play_loop(rt::World& world, MusicName track, bool looping) {
    Globals& g = globals_of(world);
    rt::SoundId id = track_of(g, track);
    if (g.settings.volume_music <= 0 || !id.valid()) return {};
    if (!world.audio().is_playing(id)) world.audio().stop_all();
    return world.audio().play(id, looping, volume_fix(g.settings.volume_music / 100), pitch(g));
}

}  // namespace hk
