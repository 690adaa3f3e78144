#pragma once
// The screens over the stand-in devices: the storage and the controls as the program has them,
// the scenes placed as the program places them (the run's scene empty unless a test says so),
// and the English texts.

#include <string>
#include <vector>

#include "assets/default_texts.hpp"
#include "assets/sprites.hpp"
#include "foundation/controls.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/sounds.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"
#include "game_fixture.hpp"
#include "platform/services/local_achievements.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screens.hpp"

namespace hk::testing {

class ScreensFixture : public GameFixture {
  protected:
    ScreensFixture() : GameFixture(sprite_table()) {
        globals.services = &services;
        globals.screen_calls = &screens;
        services.achievements = &windows_service;
        services.trophies = &trophies;
        locale_load_texts(globals, default_texts);
        // Sounds and music are stored at the position of their file name in the tables, which is
        // how a track's index finds its handle in the globals.
        for (std::size_t i = 0; i < sound_files.size(); ++i)
            globals.sounds[i] = fakes.audio.load("Sounds/" + std::string(sound_files[i]));
        for (std::size_t i = 0; i < music_files.size(); ++i)
            globals.music[i] = fakes.audio.load("Music/" + std::string(music_files[i]));
        world.create<obj_load_save>(0, 0);
        world.create<o_controls>(0, 0);
        for (auto [scene, place] : std::initializer_list<std::pair<rt::Scene, void (*)(rt::World&)>>{
                 {r_logo, place_r_logo},
                 {r_intro, place_r_intro},
                 {r_title, place_r_title},
                 {r_character_select, place_r_character_select},
                 {r_language, place_r_language},
                 {r_options, place_r_options},
                 {r_feats, place_r_feats},
                 {r_password, place_r_password},
                 {r_manual, place_r_manual},
                 {r_gameover, place_r_gameover},
                 {r_ending, place_r_ending},
                 {r_credits, place_r_credits},
                 {r_report, place_r_report}})
            world.add_scene(scene, place);
    }

    void open(rt::Scene scene) { world.start_scene(scene); }

    o_achievements_master& keeper() { return feats_keeper(world); }

    /// The texts the last frame drew in a colour.
    std::vector<std::string> texts_in(rt::Colour colour) const {
        std::vector<std::string> out;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text && c.text.colour == colour) out.push_back(c.text.text);
        return out;
    }
    bool shows(std::string_view text) const {
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text && c.text.text == text) return true;
        return false;
    }
    // Counts starts, not what is playing now, and matches any part of the file name. A sound
    // started twice counts twice, so tests often compare with an earlier count.
    int sounds_named(std::string_view file) const {
        int n = 0;
        for (const std::string& s : fakes.audio.started()) n += s.find(file) != std::string::npos;
        return n;
    }
    // A file that was never written and an empty one both give an empty string.
    std::string saved(std::string_view file) const {
        auto it = fakes.files.save_area.find(std::string(save_group) + "/" + std::string(file));
        return it == fakes.files.save_area.end() ? "" : it->second;
    }

    // The globals hold pointers to these members, so they are valid only while the fixture lives.
    // GoogleTest builds a new fixture for each test, so feats and trophies do not carry over.
    Services services;
    Screens screens;
    platform::LocalAchievementService windows_service;
    platform::LocalTrophies trophies;
};

}  // namespace hk::testing
