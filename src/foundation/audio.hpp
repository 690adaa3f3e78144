#pragma once
// The sound and music registry and the playback functions, which apply the volume settings and,
// in PAL mode, the lower pitch.

#include <concepts>

#include "foundation/object.hpp"
#include "foundation/sounds.hpp"

namespace hk {

/// The pitch of everything played in PAL mode.
inline constexpr double pal_pitch = 50 / 59.96;
/// Frames after `music_loop` until the caller's timer 0 runs out.
inline constexpr int music_watch_delay = 60;

/// What an object that starts looping music through `music_loop` carries: the flag that its
/// timer 0 sets back to 1 once the track has had a second to start.
class BgmWatch {
  public:
    int bgm_check_if_playing = 0;

  protected:
    ~BgmWatch() = default;
};

void audio_load(rt::World& world);
rt::SoundId music_add_try(rt::World& world, std::string_view file);
void sounds_load(rt::World& world);

double volume_fix(double gain);

void sound_vplay(rt::World& world, SoundName sound);
void sound_vloop(rt::World& world, SoundName sound);
bool sound_playing(rt::World& world, SoundName sound);
void sound_stop(rt::World& world, SoundName sound);
/// An invalid voice (-1) when the music is off or the track is missing.
rt::VoiceId music_play(rt::World& world, MusicName track);
rt::VoiceId music_play_loop(rt::World& world, MusicName track, bool looping = false);

/// Starts a track looping and the caller's watchdog: its `bgm_check_if_playing` becomes 0 and its
/// timer 0 runs out a second later.
rt::VoiceId music_loop(rt::Instance& caller, BgmWatch& watch, MusicName track);
template <typename Caller>
requires std::derived_from<Caller, rt::Instance> && std::derived_from<Caller, BgmWatch> rt::VoiceId
music_loop(Caller& caller, MusicName track) {
    return music_loop(caller, caller, track);
}

/// Is any of the seventeen tracks playing?
bool music_playing(rt::World& world);
void music_stop_all(rt::World& world);

}  // namespace hk
