/*
 * Loads music and sounds from a fake program folder and checks what a recording audio device was
 * asked to play. The fixture fills the folder, a test calls the loader, and the play calls then go
 * through the handles it stored in globals. A started voice stays in the recorder's list after it
 * stops, so tests refer to voices by the order in which they were started. Loading must come
 * before playing, while volumes and game mode may change at any time, as they are read when a
 * voice starts.
 */
#include "foundation/audio.hpp"

#include <gtest/gtest.h>

#include "game_fixture.hpp"

namespace hk {
namespace {

class Sound : public testing::GameFixture {
  protected:
    Sound() {
        for (std::string_view file : music_files) fakes.files.program["Music/" + std::string(file)] = "ogg";
        // Three of these are real sounds. The others must be passed over: an .ogg with an unknown
        // name, an .ogg that is no sound of the game, and a known name with the wrong extension.
        for (std::string_view file : {"snd_thunder.ogg", "snd_money.ogg", "snd_portal.ogg", "snd_unknown.ogg",
                                      "readme.ogg", "snd_money.txt"})
            fakes.files.program["Sounds/" + std::string(file)] = "ogg";
    }
    void load() { audio_load(world); }
    // The voice started last. At least one must have been started, as back() on an empty list is
    // undefined.
    const testing::RecordingAudio::Voice& last() { return fakes.audio.voices.back(); }
    int playing() {
        return static_cast<int>(std::count_if(fakes.audio.voices.begin(), fakes.audio.voices.end(),
                                              [](auto& v) { return v.playing; }));
    }
};

// A screen that keeps its track going.
class o_jukebox final : public Kind<o_jukebox, Object>, public BgmWatch {
  public:
    // With a start of 0 the timer stays idle until music_loop starts it. When it fires, it raises
    // the flag that asks for the track to be checked.
    Timer watchdog{this, 0, &o_jukebox::watched};
    void watched() { bgm_check_if_playing = 1; }
};

TEST_F(Sound, TheRegistryHoldsTheFilesFound) {
    load();
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    // The 17 music tracks come first and the 3 sounds after them, so index 16 is the last track.
    ASSERT_EQ(fakes.audio.loaded.size(), 17u + 3u);
    EXPECT_EQ(fakes.audio.loaded[0], "Music/Game.ogg");
    EXPECT_EQ(fakes.audio.loaded[16], "Music/KEM_credits.ogg");
    // Listed in name order; the named sounds only.
    EXPECT_EQ(globals.sound_test_list,
              (std::vector<int>{snd_money.index, snd_portal.index, snd_thunder.index}));
    EXPECT_TRUE(globals.sounds[static_cast<std::size_t>(snd_thunder.index)].valid());
    // A sound without a file keeps its slot, but the handle in it is not valid.
    EXPECT_FALSE(globals.sounds[static_cast<std::size_t>(snd_arrow.index)].valid());
}

TEST_F(Sound, MissingFilesGiveTheirMessagesAndPlayNothing) {
    fakes.files.program.clear();
    fakes.files.program["Music/Title.ogg"] = "ogg";
    load();
    // Title is the one track present, so 16 tracks are missing, and one message for the sounds
    // brings the total to 17.
    EXPECT_EQ(fakes.dialogs.shown.size(), 17u);
    EXPECT_EQ(fakes.dialogs.shown[0], "BGM not found: /game/Music/Game.ogg");
    EXPECT_EQ(fakes.dialogs.shown.back(), "Sounds not found at /game/");
    EXPECT_TRUE(globals.sound_test_list.empty());

    sound_vplay(world, snd_thunder);
    EXPECT_FALSE(music_play(world, music_boss).valid());
    EXPECT_FALSE(music_play_loop(world, music_vorn2, true).valid());
    o_jukebox& box = world.create<o_jukebox>(0, 0);
    // The 5 is a marker: a music_loop that starts nothing must leave the caller's flag as it was
    // and its watchdog idle.
    box.bgm_check_if_playing = 5;
    EXPECT_FALSE(music_loop(box, music_select).valid());
    EXPECT_EQ(box.bgm_check_if_playing, 5);
    EXPECT_FALSE(box.watchdog.running());
    EXPECT_TRUE(fakes.audio.voices.empty());
    EXPECT_TRUE(music_play(world, music_title).valid());
}

TEST_F(Sound, TheFixedListIsLoadedWhereTheFolderCannotBeListed) {
    globals.system = System::uwp;
    // Only the sounds are loaded here, so the first and last files loaded belong to them. The
    // fixed list gives 44 entries, although the fake folder holds just three known sounds.
    sounds_load(world);
    ASSERT_EQ(globals.sound_test_list.size(), 44u);
    EXPECT_EQ(fakes.audio.loaded.front(), "Sounds/snd_armor_0.ogg");
    EXPECT_EQ(fakes.audio.loaded.back(), "Sounds/snd_wolf_atk.ogg");
    EXPECT_EQ(globals.sound_test_list[7], snd_qvr_logo.index);
}

TEST_F(Sound, GainFollowsTheVolumesAndPalLowersThePitch) {
    load();
    struct Case {
        std::string mode;
        double music, sfx, pitch;
    };
    for (auto [mode, music, sfx, pitch] :
         {Case{"NTSC", 50, 5, 1.0}, Case{"PAL", 100, 100, 0.8338892595063375}}) {
        SCOPED_TRACE(mode);
        globals.settings.game_mode = mode;
        globals.settings.volume_music = music;
        globals.settings.volume_sfx = sfx;
        sound_vplay(world, snd_money);
        // Volumes are percentages: 5 gives a gain of 0.05. Sounds and music have their own
        // settings, and the cases use different values for the two, so a mix-up would show.
        EXPECT_DOUBLE_EQ(last().gain, sfx / 100);
        EXPECT_DOUBLE_EQ(last().pitch, pitch);
        EXPECT_FALSE(last().loop);
        sound_vloop(world, snd_portal);
        EXPECT_DOUBLE_EQ(last().pitch, pitch);
        EXPECT_TRUE(last().loop);
        music_play(world, music_title2);
        EXPECT_DOUBLE_EQ(last().gain, music / 100);
        EXPECT_DOUBLE_EQ(last().pitch, pitch);
        music_play_loop(world, music_vorn1);
        EXPECT_DOUBLE_EQ(last().pitch, pitch);
    }
}

TEST_F(Sound, ASoundNeverOverlapsItselfAndSilenceStillStopsIt) {
    load();
    sound_vplay(world, snd_money);
    sound_vplay(world, snd_thunder);
    sound_vplay(world, snd_money);
    // Three voices were started, but playing money again stopped voice 0. Thunder, voice 1, is a
    // different sound and plays on.
    ASSERT_EQ(fakes.audio.voices.size(), 3u);
    EXPECT_FALSE(fakes.audio.voices[0].playing);
    EXPECT_TRUE(fakes.audio.voices[1].playing);
    EXPECT_TRUE(fakes.audio.voices[2].playing);

    globals.settings.volume_sfx = 0;
    // With the volume at 0 no voice is started, yet the call still stops the one of thunder that
    // was playing.
    sound_vloop(world, snd_thunder);
    EXPECT_EQ(fakes.audio.voices.size(), 3u);
    EXPECT_FALSE(fakes.audio.voices[1].playing);
}

TEST_F(Sound, MusicStopsTheOtherTracksButNotTheSounds) {
    load();
    sound_vloop(world, snd_portal);
    music_play(world, music_title);
    music_play(world, music_select);
    // The voices by order of start are 0 for the portal sound, 1 for the title and 2 for the
    // select track. The second track ends the first and leaves the looping sound alone.
    EXPECT_FALSE(fakes.audio.voices[1].playing);
    EXPECT_TRUE(fakes.audio.voices[0].playing);
    EXPECT_TRUE(fakes.audio.voices[2].playing);

    globals.settings.volume_music = 0;
    EXPECT_FALSE(music_play(world, music_title).valid());
    EXPECT_TRUE(fakes.audio.voices[2].playing);  // the music off stops nothing
}

TEST_F(Sound, PlayLoopOfThePlayingTrackStopsNothingAndStartsItAgain) {
    load();
    sound_vloop(world, snd_portal);
    music_play_loop(world, music_vorn2, true);
    EXPECT_FALSE(fakes.audio.voices[0].playing);  // a new track stops everything
    // The track is already playing, so its first voice is left running and a second is started
    // beside it. Without the third argument that second voice does not loop.
    music_play_loop(world, music_vorn2);
    ASSERT_EQ(fakes.audio.voices.size(), 3u);
    EXPECT_TRUE(fakes.audio.voices[1].playing);
    EXPECT_TRUE(fakes.audio.voices[2].playing);
    EXPECT_FALSE(fakes.audio.voices[2].loop);
}

TEST_F(Sound, MusicLoopStartsTheCallersOwnWatchdog) {
    load();
    o_jukebox& box = world.create<o_jukebox>(0, 0);
    // The flag is raised beforehand, so that music_loop can be seen to lower it.
    box.bgm_check_if_playing = 1;
    rt::VoiceId voice = music_loop(box, music_title2);
    EXPECT_TRUE(voice.valid());
    EXPECT_TRUE(last().loop);
    EXPECT_EQ(box.bgm_check_if_playing, 0);
    EXPECT_EQ(box.watchdog.left(), 60);
    // Splitting the 60 frames into 59 and 1 pins the watchdog to its exact frame: still quiet
    // after 59, raised on the next.
    run_frames(59);
    EXPECT_EQ(box.bgm_check_if_playing, 0);
    run_frames(1);
    EXPECT_EQ(box.bgm_check_if_playing, 1);
    EXPECT_TRUE(music_playing(world));
}

}  // namespace
}  // namespace hk
