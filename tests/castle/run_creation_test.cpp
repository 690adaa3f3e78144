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
    // Each value becomes its text and a semicolon, and every byte is xored in before the
    // multiplication, whose 64-bit product wraps. The result depends on the order of the values,
    // so moving, adding or dropping a field changes the digest, and the expected table must change
    // with it.
    template <typename T>
    Digest& operator<<(const T& value) {
        for (char c : fmt::format("{};", value)) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
        return *this;
    }
    // Lists go in element by element, and the closing bar marks where a list ends: {1}, {2} gives
    // 1;|;2;|; while {1, 2}, {} gives 1;2;|;|;.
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
    // Padded to 16 digits, so that a hash with a leading zero still matches its entry in the
    // table.
    std::string hex() const { return fmt::format("{:016x}", hash_); }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// fmt does not print a scoped enum by itself, so enums are digested by their number; putting a new
// enumerator before others therefore moves digests even if play stays the same.
template <typename E>
requires std::is_enum_v<E>
int number(E value) {
    return static_cast<int>(value);
}

std::string castle_digest(const Castle& c) {
    Digest d;
    d << c.xx_start << c.yy_start << c.zz_start << c.boss_floor << c.boss1_x << c.boss1_y << c.boss2_floor
      << c.boss2_x << c.boss2_y << c.level_types << c.level_terrain_types << c.artefact_locations;
    // Each entry goes in as its key and its text, so the same text under another key gives another
    // digest.
    for (const auto& [key, text] : castle_grid_entries(c)) d << key << text;
    return d.hex();
}

// Digests the run's fields together with some of the globals. Objects held by reference, such as
// the shopkeeper or the armour, go in only as present or absent: an address may differ from one
// process to the next and would make the digest useless.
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

// Draws four numbers from each of the world's two dice. If creation rolled once more or once less
// than before, the draws start from another place and the digest changes, even when the castle
// looks the same. The draws move both dice on, so anything that rolls has to come before this.
std::string dice_digest(rt::World& world) {
    Digest d;
    for (int i = 0; i < 4; ++i) d << world.dice().next() << world.cosmetic_dice().next();
    return d.hex();
}

/// Every object alive, in creation order: its kind, place, picture, motion and timers, and the
/// fields that the room's placers set.
std::string objects_digest(rt::World& world) {
    // Pictures by name: a sprite added to the table moves the numbers of those after it.
    const rt::SpriteTable& table = world.sprites();
    // Gives an empty name for an invalid sprite or one whose number lies outside the table, so
    // that an object without a picture can be digested too.
    auto pic = [&](rt::Sprite s) {
        return s.valid() && static_cast<std::size_t>(s.id) < table.sprites.size()
                   ? table.sprites[static_cast<std::size_t>(s.id)].name
                   : std::string_view{};
    };
    Digest d;
    for (rt::Instance* i : world.all_instances()) {
        d << i->kind().name << i->x << i->y << i->xstart << i->ystart << i->depth << i->visible << i->solid
          << i->persistent << i->active() << pic(i->sprite) << i->image_index << i->image_speed
          << i->image_xscale << i->image_yscale << i->image_angle << i->image_blend.r << i->image_blend.g
          << i->image_blend.b << i->image_alpha << pic(i->mask) << i->speed() << i->direction() << i->gravity
          << i->gravity_direction << i->friction;
        // The timer's number goes in with its time, so the same wait on timer 2 and on timer 3
        // gives different digests; a number without a timer adds nothing.
        for (int n = 0; n < 16; ++n)
            if (const rt::Timer* t = i->timer(n)) d << n << t->left();
        // The casts from here on are separate tests and not a chain, so an object adds the fields
        // of every listed type that it is or derives from. The own fields of any other type stay
        // unseen until a line is added for them.
        if (auto* wall = dynamic_cast<o_wall*>(i))
            d << number(wall->type) << wall->door << pic(wall->s_horizontal) << pic(wall->s_corner)
              << wall->decor_index << wall->torch_here << wall->torch_fire;
        if (auto* floor = dynamic_cast<o_floor*>(i))
            d << pic(floor->sprite_floor) << pic(floor->sprite_floor_decoration) << floor->decor_index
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
    // Kept apart so that a failure tells which part of creation moved: a change in dice alone, for
    // example, means other rolls that still led to the same castle, fields and objects.
    std::string castle, run, dice, objects;
};

// Fills the sword's slots from the first with true fragments and, while a slot is left over, puts
// a false one in the last: two true fragments give true, true, none, none, false. The counts
// aren't checked against the arrays, so neither may exceed five.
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
    // The storage object gets a frame of its own before the plans are loaded, and both are done
    // before the first run is made.
    RunCreation() : GameFixture(sprite_table()) {
        world.create<obj_load_save>(0, 0);
        run_frames(1);
        load_shipped_plans();
    }

    /// The shipped plans by their built-in names, turned by dice of a fixed seed.
    void load_shipped_plans() {
        // The loader asks for paths such as Patterns/name, which are taken relative to the game's
        // folder; a file that can't be opened gives nothing rather than an empty text.
        auto read = [](const std::string& path) -> std::optional<std::string> {
            std::ifstream in(std::filesystem::path(HK_GAME_FOLDER) / path);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        // The plans are rearranged by these rolls, so another seed here, or another number or
        // order of names, can change the rooms and with them the digests.
        rt::Dice dice(2024);
        // The empty folder lister makes the loader use the built-in names, so the numbers of the
        // plans don't depend on the order in which the disk lists its files.
        RoomPlans plans = load_room_plans(
            assets::pattern_db(), assets::terrain_db(), {}, read, [](const std::string&) {}, dice);
        // A short list is caught here, where the cause is plain, rather than as a row of digests
        // that differ. ASSERT only works in a function that returns void, so it can't be written
        // straight into the constructor.
        ASSERT_GT(plans.patterns(), 100);
        ASSERT_GT(plans.terrains(), 100);
        globals.pattern = std::move(plans.pattern);
        globals.terrain = std::move(plans.terrain);
    }

    // Sets the globals anew for each start, with an empty password when there is no code, so that
    // these settings don't carry over from the start before. They must be in place before
    // create_run, which is handed the globals to make the run.
    Digests make(const Start& start) {
        globals.settings.labirint = start.labyrinth ? 1 : 0;
        globals.halloween = start.halloween ? 1 : 0;
        globals.game_password = start.code ? progress_digits(*start.code) : "";
        o_game& game = create_run(world, globals, start.seed, start.hero_class);
        // Braces evaluate from left to right, so the castle and the run are digested before
        // dice_digest rolls.
        return {castle_digest(game.castle), run_digest(game, globals), dice_digest(world),
                objects_digest(world)};
    }
};

// The digests of the starts below, in their order.
const std::vector<Digests> expected{
    {"67e5c3cd1d4e0e7f", "4bfd9c686d833d54", "889eb58d8deebabd", "f30481a348c60f98"},  // seed 0
    {"31c2293f52d387d1", "c38c4b9a75af31f3", "4d97a01837d632f1", "ad7a8926decca21d"},  // seed 1
    {"a5ad1f0875f9124b", "af5f2c5889d190b1", "2823b14d794806e9", "00453be91ce7f476"},  // seed 2
    {"ac9f1ea9c6faebae", "382cadb16f467596", "a7cfcbec7ae223dd", "4031ab072890d713"},  // seed 3
    {"10f399cde3ecb3a8", "7b0008db82ba2035", "fa60829e24ae352a", "946a06a7ae8cc0ea"},  // seed 7
    {"166587a9a0da3b97", "b2afe7a4142243d8", "076e2a37ea998d46", "07c70774ed21bdcc"},  // seed 12
    {"b5f6259a98ee524b", "96bd020d17b361a0", "bd150f5d7f427328", "d0ef10e74368430f"},  // seed 31
    {"2c8c77d151851207", "b84def2d100e9666", "c2602a56c9c85066", "89ed59aca8df937b"},  // seed 52
    {"2d8979c84fd43a71", "ba46b91b381b8dba", "37fa29fad4fab97c", "7e844c413698e584"},  // seed 77
    {"52dc4e07e6872595", "cf4a7e63d15921ab", "c41e5e7c87e0b17c", "bc850489f8e7daf2"},  // seed 100
    {"2ff4b83d2173b9c0", "9355ea42af9b7cef", "dbfca5e785c8b430", "189fce506252e0de"},  // seed 123
    {"ac346ce0e285b0f8", "fec3efc31f6514dd", "5fbecb340a1b7e95", "c58cead6dff52982"},  // seed 255
    {"2fc9b27573e83f48", "7cb5bdd22195f074", "daca23812214360a", "7e5fadafe8b44906"},  // seed 321
    {"810f163439245805", "f971649d2b14632e", "a7b6de2cd805bf35", "911201299ee3aeee"},  // seed 500
    {"79c3d37c175d0a38", "296345fb2eceaf0b", "b277a85eb6a3d649", "9c60b8aa59168c11"},  // seed 512
    {"ffc1fd1945389278", "18fc3f788074b2f1", "c048814d5a631a6a", "47413919ebf32408"},  // seed 666
    {"3e582fbc5c79aab3", "b52fc23bb82af13f", "d7ddb713f2ff4817", "b88e725037ae2ee1"},  // seed 777
    {"07330f4848b33c24", "6c7743297cf7b53d", "f5d1e7155f81f66b", "0fa943c5153e750e"},  // seed 900
    {"1fdee28b89c2c82b", "ebf3db46e9bc0215", "1b03159b7c9fbc67", "17a174e9bbd22d1f"},  // seed 1000
    {"ec19daf9483b0aab", "e69eb6fc87dddd47", "a373129658e2125b", "64476275b31d3b65"},  // seed 1023
    {"fbc23c83c2030423", "fb5431ad58068413", "a2d87b34c92e0e4a", "2f35e271e5c7ab26"},  // seed 4096
    {"a10a3fc2e630b9bb", "10692eb078df6561", "f39d3ed47193142d", "9525f1b386a2af20"},  // seed 5
    {"bd1d50823b9cf711", "9c002beb4e236791", "f5c5f995d6106428", "8f38be435e5fcf2e"},  // seed 44
    {"03887b5c291e151f", "0a36cf3634c60735", "3851b7ad8595df3e", "79f7d8bd83349097"},  // seed 250
    {"3b993657df9d083a", "6232f92221eccf0d", "1c798a1e5fb04898", "4e5e660f1c852129"},  // seed 601
    {"6f27dc0faf5fd856", "7a5361eae0ab04bc", "0921d12ad001ec18", "7210a8d6140ac658"},  // seed 999
    {"4373c002246d0409", "f7039926f5c38f0e", "5e88d0dbd2897de6", "833b2753e09ab6f4"},  // seed 17
    {"4b2823501df79eff", "6765ec84c8ed31c6", "fdeb5840eb09bc6b", "6f9b2ebad2347be0"},  // seed 88
    {"d34651acc3b4b08c", "dfd5853d5c7c4a65", "ac7a0c50af7db701", "5569913ead8fcada"},  // seed 140
    {"2acf46b4f646bdad", "e7c95624e5ba3e00", "46e5f1917fd00d83", "aae5bbf7d5ebdfe9"},  // seed 333
    {"fcfdb4fd3bdb8392", "ad2abda7b19c97bf", "8c90fc78f1d5291a", "b3877eaa318666d7"},  // seed 640
    {"86af33f3dbf5fd8b", "16928b29ab1fe824", "7d6ba0a38e6a02f3", "5c8bc803929e0215"},  // seed 701
    {"d636a162658c7c58", "f11a93cd16a37c92", "a6e0c388867e452c", "2bf3a393910d7962"},  // seed 812
    {"dca505724bef0667", "a4bd7a06f0747ac8", "426b967dcf8c1556", "ad8c252723bbbdd0"},  // seed 905
    {"741c932e5c0e048a", "bff50994c7407b14", "32e2529150b3bf5f", "b4acc8fc5fa7e135"},  // seed 1010
    {"0d741d68be0a6511", "fbd5e8bb90960bd2", "cf8a8c22e198214c", "c0acc9c9a885bb66"},  // seed 9
    {"845936fc4fbd3948", "54a9626f9678bdbf", "3b381dedac59169b", "bfa8b53e82f34f6f"},  // seed 64
    {"78eb25903d0779d0", "c02b10eebb73823f", "176fe1d9283c0ab5", "75734ba90d1a47d3"},  // seed 400
    {"643caed8d7640b78", "05f9e55fb2045813", "c2cfd24dceeb0676", "4d174eb08c8f6f6d"},  // seed 777
    {"8d3f1b3123af1194", "c5e0abc597540133", "1defe264e42bdf06", "09dd75ab48107bb6"},  // seed 1001
};

// The order must match the expected table, whose rows are found by their place alone. The groups
// are plain runs, Halloween runs, runs from codes of varied strength and runs from a full code, 40
// in all.
std::vector<Start> starts() {
    std::vector<Start> list;
    // Class and labyrinth follow from the seed: 7 gives class 2 with the labyrinth on, and 12
    // gives class 1 with it off, because 12 divides by 3.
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
    // Each line is written like a row of expected, with doubled braces standing for single ones,
    // so the output can be put in its place when starts are added or removed.
    std::string table;
    for (std::size_t n = 0; n < made.size(); ++n)
        table += fmt::format("    {{\"{}\", \"{}\", \"{}\", \"{}\"}},  // seed {}\n", made[n].castle,
                             made[n].run, made[n].dice, made[n].objects, list[n].seed);
    // Stops the test on a mismatch, since the loop below reads expected by the same index.
    ASSERT_EQ(made.size(), expected.size()) << "the digests as made now:\n" << table;
    for (std::size_t n = 0; n < made.size(); ++n) {
        // The index is given beside the seed because 777 occurs twice.
        SCOPED_TRACE(fmt::format("start {} (seed {})", n, list[n].seed));
        EXPECT_EQ(made[n].castle, expected[n].castle);
        EXPECT_EQ(made[n].run, expected[n].run);
        EXPECT_EQ(made[n].dice, expected[n].dice);
        EXPECT_EQ(made[n].objects, expected[n].objects);
    }
}

}  // namespace
}  // namespace hk::testing
