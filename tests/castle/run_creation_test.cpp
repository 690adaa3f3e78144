// Making a run, seed by seed: what creation leaves behind (the castle's grids after the check
// pass, the run's fields, the dice and the objects of the room where play begins) is summed up
// in digests that were taken from the game as it plays, so that a change to how a run is made
// must leave every one of them as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "assets/plan_names.hpp"
#include "assets/sprites.hpp"
#include "castle/model/plans.hpp"
#include "castle/model/progress_code.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/storage.hpp"
#include "game_fixture.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {
namespace {

/// FNV-1a over the text of each value, with a separator, so that "1","23" and "12","3" differ.
class Digest {
  public:
    template <typename T>
    Digest& operator<<(const T& value) {
        for (char c : fmt::format("{};", value)) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
        return *this;
    }
    template <typename T, std::size_t N>
    Digest& operator<<(const std::array<T, N>& values) {
        for (const T& v : values) *this << v;
        return *this << '|';
    }
    template <typename T>
    Digest& operator<<(const std::vector<T>& values) {
        for (const T& v : values) *this << v;
        return *this << '|';
    }
    std::string hex() const { return fmt::format("{:016x}", hash_); }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

template <typename E>
requires std::is_enum_v<E>
int number(E value) {
    return static_cast<int>(value);
}

std::string castle_digest(const Castle& c) {
    Digest d;
    d << c.xx_start << c.yy_start << c.zz_start << c.boss_floor << c.boss1_x << c.boss1_y << c.boss2_floor
      << c.boss2_x << c.boss2_y << c.level_types << c.level_terrain_types << c.artefact_locations;
    for (const auto& [key, text] : castle_grid_entries(c)) d << key << text;
    return d.hex();
}

std::string run_digest(o_game& g, const Globals& globals) {
    Digest d;
    d << g.xx << g.yy << g.zz << g.current_door_down << g.current_door_left << g.current_door_right
      << g.current_door_up << number(g.new_room_side) << g.rooms_was_checked << g.locked_space.has_value();
    d << g.progress << g.enemy_pool << g.monster_list << g.enemy_room << g.room_start_enemy_count;
    for (Fragment f : g.blade) d << number(f);
    d << g.blade_stat << g.blade_complite << g.sword_corruption << g.sword_exists << g.sword_x << g.sword_y
      << g.sword_retrieve << g.artefact << g.artefact_bluefire << g.artefact_goldsign;
    d << g.money << g.money_collected << g.gems << number(g.shopmode) << (g.shopkeeper.get() != nullptr)
      << g.is_jester << g.shop1_price_z << g.shop1_price_x << g.shop2_price_z << g.shop3_price_z
      << g.shop3_price_x << g.shop5_price_z << (g.armor_instance.get() != nullptr) << g.armor_wearing
      << g.armor_image << (g.shield_instance.get() != nullptr) << g.ability << g.ability_bad
      << g.ability_name;
    d << g.minotaurs << g.minotaurs_perfect << g.curses << g.curse_index << g.jesters << number(g.mino_side);
    for (const auto& block : g.lava) d << (block.get() != nullptr);
    d << g.boss_fight << (g.boss_object.get() != nullptr) << g.vornak_unleashed << g.vornak_bossfight
      << g.tp_cnt << g.thunder << g.map_broken << g.map_draw_vornak_mugshot;
    for (const auto& row : g.map_broken_grid) d << row;
    d << g.status_locale_id << g.status_locale_id2 << g.status_locale_draw2 << g.status_extra_data
      << g.status_time << g.bgm_index << g.bgm_on_pause << g.can_pause << g.playtime_record << g.intro_skipped
      << g.gameover << g.draw_font_debug << g.bgm_check_if_playing;
    for (const Cell& c : g.coordinates) d << location_text(c);
    for (const rt::Timer* t :
         {&g.music_watchdog, &g.followers_arrive, &g.minotaur_wanders, &g.ambush_roll, &g.ambush_ends,
          &g.start_thunder, &g.hero_forms, &g.play_begins, &g.pause_rearm})
        d << t->left();
    d << globals.unlocked_enemies << globals.seed << globals.class_selected << globals.playtime
      << globals.game_password << globals.monster_killcount;
    return d.hex();
}

std::string dice_digest(rt::World& world) {
    Digest d;
    for (int i = 0; i < 4; ++i) d << world.dice().next() << world.cosmetic_dice().next();
    return d.hex();
}

/// Every object alive, in creation order: its kind, place, picture, motion and timers, and the
/// fields that the room's placers set.
std::string objects_digest(rt::World& world) {
    Digest d;
    for (rt::Instance* i : world.all_instances()) {
        d << i->kind().name << i->x << i->y << i->xstart << i->ystart << i->depth << i->visible << i->solid
          << i->persistent << i->active() << i->sprite.id << i->image_index << i->image_speed
          << i->image_xscale << i->image_yscale << i->image_angle << i->image_blend.r << i->image_blend.g
          << i->image_blend.b << i->image_alpha << i->mask.id << i->speed() << i->direction() << i->gravity
          << i->gravity_direction << i->friction;
        for (int n = 0; n < 16; ++n)
            if (const rt::Timer* t = i->timer(n)) d << n << t->left();
        if (auto* wall = dynamic_cast<o_wall*>(i))
            d << number(wall->type) << wall->door << wall->s_horizontal.id << wall->s_corner.id
              << wall->decor_index << wall->torch_here << wall->torch_fire;
        if (auto* floor = dynamic_cast<o_floor*>(i))
            d << floor->sprite_floor.id << floor->sprite_floor_decoration.id << floor->decor_index
              << floor->floor_tileset;
        if (auto* enemy = dynamic_cast<o_enemy*>(i))
            d << enemy->hp << enemy->money << enemy->perfect << enemy->dir << enemy->ambush;
        if (auto* ladder = dynamic_cast<o_ladder*>(i)) d << ladder->dir << ladder->enabled;
        if (auto* portal = dynamic_cast<o_portal*>(i)) d << portal->xx << portal->yy << portal->zz;
        if (auto* orb = dynamic_cast<o_sphere*>(i)) d << orb->text;
        if (auto* keeper = dynamic_cast<o_shopkeeper*>(i)) d << keeper->shoptype << keeper->jester;
        if (auto* found = dynamic_cast<o_artefact*>(i)) d << found->type;
        if (auto* fake = dynamic_cast<o_fake_artefact*>(i)) d << fake->type;
        if (auto* chest = dynamic_cast<o_chest*>(i)) d << chest->golden;
        if (auto* hero = dynamic_cast<o_hero*>(i)) d << hero->hero_class << hero->hp << hero->no_controls;
    }
    return d.hex();
}

/// One new run: its seed and class, the "Labirint" setting, Halloween, and for a code start the
/// fragments, jewels and armour of the code.
struct Start {
    int seed;
    int hero_class;
    bool labyrinth;
    bool halloween = false;
    std::optional<RunProgress> code = std::nullopt;
};

/// What one start left behind.
struct Digests {
    std::string castle, run, dice, objects;
};

RunProgress code_run(int seed, int hero_class, int true_fragments, int jewels, std::optional<int> armour) {
    RunProgress run;
    run.seed = seed;
    run.hero_class = hero_class;
    for (int i = 0; i < true_fragments; ++i) run.blade[static_cast<std::size_t>(i)] = Blade::true_fragment;
    if (true_fragments < sword_slots) run.blade[sword_slots - 1] = Blade::false_fragment;
    for (int i = 0; i < jewels; ++i) run.jewels[static_cast<std::size_t>(i)] = true;
    run.worn_armour_max = armour;
    return run;
}

class RunCreation : public GameFixture {
  protected:
    RunCreation() : GameFixture(sprite_table()) {
        world.create<obj_load_save>(0, 0);
        run_frames(1);
        load_shipped_plans();
    }

    /// The shipped plans by their built-in names, turned by dice of a fixed seed.
    void load_shipped_plans() {
        auto read = [](const std::string& path) -> std::optional<std::string> {
            std::ifstream in(std::filesystem::path(HK_GAME_FOLDER) / path);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        rt::Dice dice(2024);
        RoomPlans plans = load_room_plans(
            assets::pattern_db(), assets::terrain_db(), {}, read, [](const std::string&) {}, dice);
        ASSERT_GT(plans.patterns(), 100);
        ASSERT_GT(plans.terrains(), 100);
        globals.pattern = std::move(plans.pattern);
        globals.terrain = std::move(plans.terrain);
    }

    Digests make(const Start& start) {
        globals.settings.labirint = start.labyrinth ? 1 : 0;
        globals.halloween = start.halloween ? 1 : 0;
        globals.game_password = start.code ? progress_digits(*start.code) : "";
        o_game& game = create_run(world, globals, start.seed, start.hero_class);
        return {castle_digest(game.castle), run_digest(game, globals), dice_digest(world),
                objects_digest(world)};
    }
};

// The digests of the starts below, in their order.
const std::vector<Digests> expected{
    {"bd271af56ca68737", "5dbcc8282f9763ae", "933da85b46a6fb44", "436f97950ce1e730"},  // seed 0
    {"28e0dd985fe3a0f4", "b393ac50b4f8daad", "7710a08fb0692287", "b8b4b440ffda19c5"},  // seed 1
    {"4cdaaa0aa80dd3db", "e6bf0ff8bea73993", "9bf54d41993f891d", "50f73f2525d5dfa4"},  // seed 2
    {"bd2f409e7edaca1a", "dfca03c3501681b0", "cdce17f38017e89e", "76a057a9f8000ef7"},  // seed 3
    {"4d23e020554a2695", "3e5d43d35b0768a9", "24b5f387e7e45b83", "2be8a765f8263b45"},  // seed 7
    {"dd31a3e8e77b4ab7", "96e39488dd5d6177", "da20dd20e994f9e0", "dda634c8ecdba9c6"},  // seed 12
    {"e757a33ac78da269", "c4cf9ada7d66df44", "f17d27f461bd3a97", "40ad7c2417303b2b"},  // seed 31
    {"5cbbcd3d8beaa886", "d23bf195437bffd8", "51be9b2b3e5f25fa", "77b2617d120eed38"},  // seed 52
    {"a58efde41c91d7c1", "a8f6f8f40d8ed5b8", "23a0ed95a0df436e", "388cc9cc3c9cea81"},  // seed 77
    {"29589e9e1829d7fe", "4651e022b9455b25", "3846f010baa3d96d", "296bbcabfb0fe676"},  // seed 100
    {"e45ef45d1b661ec4", "af78776d51fc9ee3", "d198b6c0c598da3e", "2478a6596e9075e5"},  // seed 123
    {"832fb82b5db4a188", "bd24e4e96af67764", "0b7184298b47df3f", "c601b07c0446928f"},  // seed 255
    {"2a36d4d0aef9dd0b", "b2a25e4cd370ea50", "a2b3d7801474dd5d", "150d458079b46913"},  // seed 321
    {"092a5077cd609d72", "2abc4354fa04dd24", "b362e77809223297", "7a6cfeec6a5a018e"},  // seed 500
    {"c18082eac440a7d2", "bc2e9703a00ce0ec", "e451d7938b3fafeb", "25a3936e0ee6e93c"},  // seed 512
    {"f78766885795b910", "6f257be8fab67b74", "683332da645cb5e5", "b55852d61b111686"},  // seed 666
    {"a6ff7d5a3bcb61e0", "df75ed5552dbe452", "7dd50fdf68075fcc", "89b494ed00f209cb"},  // seed 777
    {"d0124561009d5c05", "6bb734a55b82e731", "eceed6d4b8a7d50a", "df710f5a23a26f4e"},  // seed 900
    {"2bcfa57b66c607a5", "437c1d255316cf90", "c3cbcb0d8d07dff9", "6ecc2aff61454bea"},  // seed 1000
    {"d520255a930dd6b6", "24d89ece69facb3f", "5c5fe74c778f6134", "55e39b12d74f9aaf"},  // seed 1023
    {"6423d5faf33e14b7", "1368364cbf52c171", "66fd78fbef1ac58d", "c559d53031e886dc"},  // seed 4096
    {"ce579f6621b1abe7", "eaf46ec1d4d41fa7", "d8908b3c0bc5be3a", "3fa9295af2820498"},  // seed 5
    {"4cc298141c88372c", "8ce743257e10fc71", "7a9236a7599f2bea", "6a3c96ee8040f6cc"},  // seed 44
    {"edc52cc9e7f3591c", "2e1ff7e07f662f82", "31e3b00acb58a97b", "134b2c604d52f62b"},  // seed 250
    {"fb622fce058f20c2", "f811891a8a7ec4b7", "a028fdd19204b725", "c645e12bb246e793"},  // seed 601
    {"e841878a153e33af", "796a18f498dc919a", "eb36f68a14bb32f2", "7ca15e105f86699e"},  // seed 999
    {"c1a35359358334f9", "b0b7c2f0015e3209", "fc154582db337505", "dfea71273b13d473"},  // seed 17
    {"df0e585e96a772e1", "f479e990555076ea", "ea108c9b98fd41a1", "f35d193b5a347989"},  // seed 88
    {"510e157e6b183f0e", "94af4864997a117f", "c8e090e2d135bbc7", "3847e3caa57f9edd"},  // seed 140
    {"13f8e5887c502b92", "6a98840cc3ebba7b", "af426989c8ea9372", "4dc437deccaaf08a"},  // seed 333
    {"cb2a1cef8218509b", "81968577bc06d9ef", "d6e6b011729c50bb", "d38f189675863097"},  // seed 640
    {"c187bf0a82999595", "467ef3556610eafa", "2f1fbb97ca9117c8", "0a3c4fbe4665b9a5"},  // seed 701
    {"84b803d0d1a6c477", "065d1afa782c2f09", "8c62b76b7c6e6169", "96cd0e4015a22119"},  // seed 812
    {"bb56cf60fba9c06f", "94957b78b963503a", "05067b9fe3083850", "83325faec3c8a17f"},  // seed 905
    {"f287b190487015b1", "d963b624671005e8", "a0e226bcecb58818", "0c81d322f9470ac8"},  // seed 1010
    {"552a5d2077b45ec8", "a6398369efff064c", "81c7dd93fcc2c902", "f1e566e1b5ef22be"},  // seed 9
    {"e3f827067c437af6", "e327dfe7998dfecd", "d6541aa4be7fc703", "a60ea49a068e086b"},  // seed 64
    {"10a34e150fad821b", "7334ac42e68a0b24", "bdf5961fca537a99", "bb9d73f707fe4c3c"},  // seed 400
    {"3364b6f32e190353", "8e1911e5eb5d34df", "373258e004568168", "991b9cbbe30b7dcc"},  // seed 777
    {"60b0bc2bb9064f11", "9358fd8d1e067dea", "85b7c34f0a343449", "2454f2c6b617486d"},  // seed 1001
};

std::vector<Start> starts() {
    std::vector<Start> list;
    for (int seed :
         {0, 1, 2, 3, 7, 12, 31, 52, 77, 100, 123, 255, 321, 500, 512, 666, 777, 900, 1000, 1023, 4096})
        list.push_back({seed, 1 + seed % 6, seed % 3 != 0});
    for (int seed : {5, 44, 250, 601, 999}) list.push_back({seed, 1 + seed % 3, true, true});
    list.push_back({17, 2, true, false, code_run(17, 2, 0, 0, std::nullopt)});
    list.push_back({88, 3, false, false, code_run(88, 3, 2, 1, 0)});
    list.push_back({140, 1, true, false, code_run(140, 1, 3, 2, 3)});
    list.push_back({333, 4, true, true, code_run(333, 4, 4, 4, 6)});
    list.push_back({640, 5, false, false, code_run(640, 5, 5, 5, std::nullopt)});
    list.push_back({701, 6, true, false, code_run(701, 6, 1, 3, 1)});
    list.push_back({812, 2, true, true, code_run(812, 2, 3, 0, 5)});
    list.push_back({905, 3, true, false, code_run(905, 3, 2, 5, 2)});
    list.push_back({1010, 1, false, false, code_run(1010, 1, 4, 1, std::nullopt)});
    for (int seed : {9, 64, 400, 777, 1001})
        list.push_back({seed, 1 + seed % 6, true, false, code_run(seed, 1 + seed % 6, 5, 5, 6)});
    return list;
}

TEST_F(RunCreation, EveryStartLeavesTheCastleRunDiceAndRoomAsTheGameAlwaysMadeThem) {
    const std::vector<Start> list = starts();
    std::vector<Digests> made;
    for (const Start& start : list) {
        made.push_back(make(start));
        // The next run starts from nothing of this one, as after the title.
        for (rt::Instance* i : world.all_instances())
            if (!i->persistent) i->destroy();
        run_frames(1);
    }
    std::string table;
    for (std::size_t n = 0; n < made.size(); ++n)
        table += fmt::format("    {{\"{}\", \"{}\", \"{}\", \"{}\"}},  // seed {}\n", made[n].castle,
                             made[n].run, made[n].dice, made[n].objects, list[n].seed);
    ASSERT_EQ(made.size(), expected.size()) << "the digests as made now:\n" << table;
    for (std::size_t n = 0; n < made.size(); ++n) {
        SCOPED_TRACE(fmt::format("start {} (seed {})", n, list[n].seed));
        EXPECT_EQ(made[n].castle, expected[n].castle);
        EXPECT_EQ(made[n].run, expected[n].run);
        EXPECT_EQ(made[n].dice, expected[n].dice);
        EXPECT_EQ(made[n].objects, expected[n].objects);
    }
}

}  // namespace
}  // namespace hk::testing
