#pragma once
// A game that can be started from its first scene, with the scenes after the boot left empty
// and the debug lines kept for reading.

#include <string>
#include <vector>

#include "foundation/boot.hpp"
#include "foundation/ini.hpp"
#include "foundation/scenes.hpp"
#include "foundation/storage.hpp"
#include "game_fixture.hpp"

namespace hk::testing {

/// A tiny language file: English and one other language, three texts each.
inline constexpr std::string_view tiny_locale =
    "[Texts]\n"
    "English=press\\nstart^choose @A or @A^gold\n"
    "Deutsch=drück\\nstart^wähle @A^gold: ß\n";

class StartFixture : public GameFixture {
  protected:
    StartFixture() {
        globals.debug_output = [this](std::string_view line) { debug_lines.emplace_back(line); };
        globals.fonts.sheets = {rt::Sprite{0}, rt::Sprite{0}};
        world.add_scene(r_start, place_r_start);
        world.add_scene(r_xbox, place_r_xbox);
        world.add_scene(r_init, place_r_init);
        fakes.files.program["Locale.ini"] = std::string(tiny_locale);
    }

    /// Places the first scene, as the program does when it starts.
    void start(System system = System::windows) {
        globals.system = system;
        world.start_scene(r_start);
    }
    /// Starts and runs until the boot has left its scene.
    bool boot(System system = System::windows) {
        start(system);
        return run_until([&] {
            return world.scene().valid() && world.scene() != r_start && world.scene() != r_xbox &&
                   world.scene() != r_init;
        });
    }

    obj_load_save& store() { return *world.find<obj_load_save>(); }
    IniFile saved(std::string_view file) {
        auto text = fakes.files.read(save_group_path(file));
        EXPECT_TRUE(text.has_value()) << file;
        return IniFile::parse(text.value_or(""));
    }
    bool logged(std::string_view line) const {
        return std::find(debug_lines.begin(), debug_lines.end(), line) != debug_lines.end();
    }
    bool shown(std::string_view message) const {
        return std::find(fakes.dialogs.shown.begin(), fakes.dialogs.shown.end(), message) !=
               fakes.dialogs.shown.end();
    }

    std::vector<std::string> debug_lines;
};

}  // namespace hk::testing
