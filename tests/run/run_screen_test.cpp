// The run screen as the player sees it, in its emptiest and fullest states.

#include <filesystem>

#include <gtest/gtest.h>

#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "foundation/scenes.hpp"
#include "headless_game.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace fs = std::filesystem;

namespace {

class RunScreen : public ::testing::Test, protected hk::testing::HeadlessGame {
  protected:
    RunScreen() : HeadlessGame("hk_run_screen") {}
    void SetUp() override {
        fs::create_directories(HK_SHOTS_FOLDER);
        globals().settings.language = "English";
        world->goto_scene(hk::r_game);
        frames(400);  // the start sequence
    }
    platform::Picture shot(const std::string& name) {
        const fs::path file = fs::path(HK_SHOTS_FOLDER) / name;
        EXPECT_TRUE(headless->shot(*world, file));
        auto picture = platform::read_picture(file);
        EXPECT_TRUE(picture);
        return picture ? *picture : platform::Picture{};
    }
    /// The share of a view rectangle (in view pixels) that is lit: brighter than the soft edges
    /// that the scaling leaves around pictures.
    static double lit(const platform::Picture& p, double x1, double y1, double x2, double y2) {
        // The view fills a 540-pixel square in the middle of the 960x540 picture.
        const double left = (p.width - p.height) / 2.0, sx = p.height / 256.0, sy = p.height / 224.0;
        int lit = 0, all = 0;
        for (int y = static_cast<int>(y1 * sy); y < static_cast<int>(y2 * sy); ++y)
            for (int x = static_cast<int>(left + x1 * sx); x < static_cast<int>(left + x2 * sx); ++x) {
                ++all;
                const std::uint32_t c = p.at(x, y);
                lit += std::max({(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff}) > dark;
            }
        return all ? static_cast<double>(lit) / all : 0;
    }
    static constexpr std::uint32_t dark = 48;
    hk::o_game& game() { return *world->find<hk::o_game>(); }
    hk::o_hero& hero() { return *world->find<hk::o_hero>(); }
};

TEST_F(RunScreen, TheEmptiestAndTheFullestHudStayInTheirColumn) {
    platform::Picture empty = shot("hud_empty.png");
    EXPECT_GT(lit(empty, 200, 12, 248, 60), 0.3);  // the map
    EXPECT_EQ(lit(empty, 197, 168, 253, 190), 0);  // no second row of pips
    EXPECT_EQ(lit(empty, 0, 192, 192, 224), 0);    // no message, no boss

    hk::o_game& g = game();
    hk::o_hero& h = hero();
    h.hp_max_real = h.hp_max = 9;
    h.hp = 6;
    h.mp_max = h.mp_max_real = 10;
    h.mp = 6;
    h.mp_regen = 600;
    hk::o_armor& armour = world->create<hk::o_armor>(100, 120);
    h.wear_armor(armour);
    armour.armor = 3;
    armour.max_armor = armour.max_armor_real = 5;
    armour.image_index = 9;
    h.hp_shield = 3;
    h.shield_image = 2;
    g.blade = {hk::Fragment::true_one, hk::Fragment::true_one, hk::Fragment::false_one, hk::Fragment::none,
               hk::Fragment::true_one};
    g.blade_stat = {0.5, 0.5, -0.1, 0, 0.5};
    g.artefact = {1, 0, 1, 0, 1};
    g.artefact_bluefire = g.artefact_goldsign = true;
    g.show_held_artefacts();
    g.ability = 7;
    g.money = 12345;
    g.gems = 42;
    g.progress = 6;
    frames(31);
    platform::Picture full = shot("hud_full.png");
    EXPECT_GT(lit(full, 197, 168, 253, 176), 0.2);   // the second row: hit points, armour and shield
    EXPECT_GT(lit(full, 197, 200, 253, 208), 0.1);   // the second row of mana
    EXPECT_GT(lit(full, 200, 208, 256, 224), 0.05);  // the money
}

TEST_F(RunScreen, AFallenHerosNameAndBarStandInTheStrip) {
    hk::o_game& g = game();
    auto& champion = world->create<hk::o_boss1champ>(40, 40);
    frames(2);
    champion.hp_max = 60;
    champion.hp = 45;
    g.boss_fight = 2;
    g.boss_object = champion;
    frames(1);
    platform::Picture boss = shot("hud_boss.png");
    EXPECT_GT(lit(boss, 8, 192, 150, 204), 0.05);  // the name
    EXPECT_GT(lit(boss, 8, 208, 168, 216), 0.3);   // forty segments, the first five laid over again
    g.message2(9);
    frames(1);
    platform::Picture message = shot("hud_message.png");
    EXPECT_EQ(lit(message, 156, 208, 168, 216), 0);  // no bar beside a message
}

}  // namespace
