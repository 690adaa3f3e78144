#pragma once
// The run: one instance in the game scene that holds the castle and the run's state, builds the
// rooms, runs the run logic every frame and draws the run screen.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "castle/model/castle.hpp"
#include "castle/model/generation.hpp"
#include "castle/model/progress_code.hpp"
#include "foundation/audio.hpp"
#include "foundation/object.hpp"

namespace hk {

class o_hero;
class o_map;

/// The worn armour's points as the HUD shows them.
struct ArmourPoints {
    int armor = 0, max_armor = 0;
};

/// The worn armour as the run save keeps it; `max_armor_real` -2 when none is worn.
struct SavedArmour {
    double armor = 0, max_armor = 0, max_armor_real = -2;
    int points_durability = 0, points_dexterity = 0, points_speed = 0;
};

/// How the hero enters the room being built.
enum class EntrySide : int {
    none = -1,   // no room change this frame
    right = 0,   // at the right edge: he left the previous room to the left
    bottom = 1,  // he left upwards
    left = 2,    // he left to the right
    top = 3,     // he left downwards
    centre = 4,  // portal, debug teleport, check pass, restore, code start
    ladder = 5,
};

/// Shops the hero can stand at.
enum class ShopMode : int { none = 0, potions = 1, armour_buyer = 2, potions_cheap = 3, thimbles = 5 };

/// A fragment's state in `blade`.
enum class Fragment : int { none = 0, false_one = 1, true_one = 2, assembled = 3 };

inline constexpr int no_ability = -1;
inline constexpr int ability_thrift = 4;
inline constexpr int ability_untrackable = 5;
inline constexpr int ability_forgetfulness = 14;
inline constexpr int ability_count = 18;

/// Fills the pattern and terrain tables at start-up: from the folders' listing on Windows, from
/// the built-in name lists elsewhere.
void load_room_plans_into(rt::World& world);

/// Every glyph the sprite font carries, for the debug test line.
std::string glyph_test_line();

class o_game final : public Kind<o_game, Object>, public BgmWatch {
  public:
    // ---- Castle and position ------------------------------------------------------------------
    Castle castle;
    int xx = 1, yy = 1, zz = 1;  // the current room, counted from 1
    Cell cell() const { return {zz, xx - 1, yy - 1}; }

    // ---- Room frame and hero ------------------------------------------------------------------
    static constexpr int w = 10, h = 10;
    int current_door_down = 1, current_door_left = 1, current_door_right = 1, current_door_up = 1;
    EntrySide new_room_side = EntrySide::centre;
    Ref<o_hero> hero;
    Ref<o_map> map;
    int hero_class = 1;  // the run's class, a copy of `class_selected`
    bool rooms_was_checked = false;
    std::optional<std::array<std::array<int, 8>, 8>> locked_space;  // [column][row], during a room change
    bool checking_room = false;  // the check pass builds the room only for what its grids keep
    int unmade_enemies = 0;      // the enemies of a room that is only checked, counted but not made

    // ---- Progress and enemies -----------------------------------------------------------------
    int progress = -2;
    std::vector<int> enemy_pool;
    std::vector<int> monster_list;
    int enemy_room = 0;
    int room_start_enemy_count = 0;

    // ---- Sword and artefacts ------------------------------------------------------------------
    std::array<Fragment, 5> blade{};
    std::array<double, 5> blade_stat{};
    bool blade_complite = false;
    int sword_corruption = 0;
    bool sword_exists = true;
    double sword_x = 200, sword_y = 64;
    static constexpr double sword_x_back = 200, sword_y_back = 64;
    bool sword_retrieve = false;
    std::array<int, 5> artefact{};
    bool artefact_bluefire = false, artefact_goldsign = false;

    // ---- Purse, shops and equipment -----------------------------------------------------------
    double money = 0;
    double money_collected = 0;  // gold the room's enemies carried when they died
    double gems = 0;
    ShopMode shopmode = ShopMode::none;
    Ref<Object> shopkeeper;
    int is_jester = 0;
    static constexpr double shop1_price_z_real = 400, shop1_price_x_real = 180, shop2_price_z_real = 300,
                            shop3_price_z_real = 200, shop3_price_x_real = 100, shop5_price_z_real = 100;
    double shop1_price_z = 0, shop1_price_x = 0, shop2_price_z = 0, shop3_price_z = 0, shop3_price_x = 0,
           shop5_price_z = 0;
    Ref<Object> armor_instance;
    int armor_wearing = 0;
    int armor_image = 0;
    Ref<Object> shield_instance;
    int ability = no_ability;
    std::array<bool, ability_count> ability_bad{};
    std::array<int, ability_count> ability_name{};  // text ids

    // ---- Followers and room events ------------------------------------------------------------
    int minotaurs = 0, minotaurs_perfect = 0;
    int curses = 0;
    std::vector<int> curse_index;
    int jesters = 0;
    EntrySide mino_side = EntrySide::centre;
    std::array<Ref<Object>, 4> lava{};  // the water blocks of an ambush

    // ---- Bosses and the final fight -----------------------------------------------------------
    int boss_fight = 0;
    Ref<Object> boss_object;
    int vornak_unleashed = 0;
    int vornak_bossfight = 0;
    int tp_cnt = 0;
    int thunder = 0;
    int map_broken = 0;
    std::array<std::array<int, 6>, 6> map_broken_grid{};
    int map_draw_vornak_mugshot = 0;

    // ---- Status line, orb memory, music and pause --------------------------------------------
    static constexpr int status_seconds = 10;
    int status_locale_id = 0, status_locale_id2 = 0;
    bool status_locale_draw2 = false;
    std::string status_extra_data;
    int status_time = 0;
    int status_locale_next = 0;     // text id waiting for the status line; 0 none
    std::vector<Cell> coordinates;  // rooms whose location a crystal orb showed
    int bgm_index = 1;
    int bgm_on_pause = 0;
    int can_pause = 1;
    bool playtime_record = false;
    bool intro_skipped = false;
    int gameover = 0;
    int draw_font_debug = 0;

    // ---- Timers -------------------------------------------------------------------------------
    Timer music_watchdog{this, 0, &o_game::watch_music};
    Timer followers_arrive{this, 1, &o_game::bring_followers};
    Timer minotaur_wanders{this, 2, &o_game::wandering_minotaur};
    Timer ambush_roll{this, 3, &o_game::roll_ambush};
    Timer ambush_ends{this, 4, &o_game::remove_ambush_water};
    Timer start_thunder{this, 5, &o_game::strike_start_thunder};
    Timer hero_forms{this, 6, &o_game::form_hero};
    Timer play_begins{this, 10, &o_game::start_play};
    Timer pause_rearm{this, 11, &o_game::allow_pause};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void draw_overlay(rt::Painter& painter) override;
    void on_reply(const rt::Reply& reply) override;
    void on_scene_end() override;

    /// The status line: a text for ten seconds, with an extra text under it and a second text.
    void message2(int id);
    void message2(int id, std::string extra);
    void message2(int id, std::string extra, int id2);
    /// A text that waits its turn: it shows once the message now showing has run its time.
    void message_after(int id) { status_locale_next = id; }

    /// Writes the run save (save and exit in the pause menu); false while the storage is busy.
    bool hrk_save();

    // What the run save keeps of the equipment, and how it comes back.
    SavedArmour armour_to_save() const;
    int shield_to_save() const;  // the shield's type, -2 without one
    void restore_armour(const SavedArmour& saved);
    void restore_shield(int type);
    void show_held_artefacts();

    /// The worn armour's points; nothing while none is worn.
    std::optional<ArmourPoints> worn_armour() const;

    /// Members of the enemy family in the room; in a room that is only checked, those it counts
    /// without making them.
    int enemy_count() const;
    /// A room plan's object in a room that is only checked: the draws of the dice that making it
    /// takes, and its place in the room's count of enemies if it is one.
    void place_unmade(int object_number, double at_x, double at_y);
    /// The springing of an ambush at an open doorway.
    void room_enemy_ambush();

    /// Play starts: music, the hero visible and controllable, the play time counting.
    void start_play();
    /// Builds the current cell's room.
    void room_change();
    /// Marks the current room cleared once no enemy is left in it.
    void room_check_status();

    // The tile lock grid of a room change.
    bool rc_space_free(int column, int row) const;
    void rc_space_lock(int column, int row);
    bool rc_center_free() const;
    void rc_center_lock();

    // The placers of a room change, for the current cell; whatever does not fit is dropped
    // from its grid for the rest of the run.
    void room_change_special();
    void room_change_real_artefacts();
    void room_change_ladders();
    void room_change_spheres();
    void room_change_portals();
    void room_change_chests();
    void room_change_shops();
    void room_change_fake_artefacts();
    void level_type_create(int pattern);
    void level_terrain_create(int terrain);

  private:
    void o_game_step();
    void create_run();
    void apply_code_start(const ProgressCode& code);
    /// The code's armour, put on at once: 0 is a jester mask, 1..6 its points.
    void wear_code_armour(int armour);
    void init_abilities();
    void shop_purchases();
    static bool is_water(const rt::Instance& thing);
    static bool is_water_or_ice(const rt::Instance& thing);
    void debug_shortcuts();
    void clear_pending_input();
    void resist_curses();
    void corrupt_room();
    void update_prices();
    bool open_pause();
    void watch_music_step();
    void complete_sword();
    void glide_sword();

    void o_game_draw(rt::Painter& painter);
    void draw_hud(rt::Painter& painter, const o_hero& h);
    void draw_room_covers(rt::Painter& painter);
    void draw_boss_bar(rt::Painter& painter);
    void draw_shop_prompt(rt::Painter& painter);
    void draw_charge(rt::Painter& painter, const o_hero& h);
    void draw_status_line(rt::Painter& painter);
    void count_flicker();
    int shopkeeper_jester() const;

    void count_followers();
    void wake_boss();
    void show_old_corpse();
    void create_old_corpse(double at_x, double at_y);
    void create_phantom();

    void bring_followers();
    void wandering_minotaur();
    void roll_ambush();
    void remove_ambush_water();
    /// A water block (lava above the first floor) that shuts a doorway during an ambush.
    Object* ambush_water(rt::Vec2 at);
    /// Every ladder of the room starts opening: the room has been cleared.
    void open_ladders();

    // The debug teleport's three prompts, answered one after another.
    struct Teleport {
        int asking = -1;  // the dialog waiting for its answer
        int answered = 0;
        std::array<int, 3> cell{};
    } teleport;
    int restart_question = -1;
    int locale_prompt = -1;
    void ask_teleport(int step);
    void teleport_to(std::array<int, 3> cell);
    void leave_through_doorways();
    void wrap_at_edges();
    void read_doorways();
    void remove_old_room();
    void check_pass();

    void watch_music() { bgm_check_if_playing = 1; }
    void strike_start_thunder();
    void form_hero();
    void skip_start_sequence();
    void allow_pause() { can_pause = 1; }
};

}  // namespace hk
