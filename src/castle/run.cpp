/*
 * Sets up a run and then drives it step by step. create_run seeds the dice, makes or restores the
 * castle, places the hero and either arms the start sequence or lets play begin at once; timers
 * lead from the thunder to the forming hero, and start_play hands over control. Each step first
 * looks for a skip of that sequence, then handles curses, corruption, prices, pause and music
 * before the doorways. Leaving through a doorway changes xx or yy and sets new_room_side, and that
 * value makes room_change build the next room within the same step.
 */
#include "castle/run.hpp"

#include <cmath>

#include "castle/map.hpp"
#include "castle/model/progress_code.hpp"
#include "castle/run_save.hpp"
#include "castle/start_thunder.hpp"
#include "enemies/roster.hpp"
#include "foundation/boot.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "foundation/scenes.hpp"
#include "foundation/screen_calls.hpp"
#include "foundation/storage.hpp"
#include "hero/actor.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/families.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int watchdog_at_start = 720;
// Shared by the hidden hero and the forming figure, so that the figure takes shape exactly where
// the hero becomes visible.
constexpr rt::Vec2 hero_start{88, 88};
constexpr rt::Vec2 room_centre{96, 96};
constexpr rt::Vec2 thunder_at{96, 88};
constexpr int thunder_after = 180;
constexpr int forming_after_thunder = 12;
constexpr int cursed_seed = 666;  // every fragment of its run is false
constexpr double false_stat = -0.1, true_stat = 0.5;
constexpr int text_sword_recovered = 9;
constexpr int key_escape = rt::vk::escape;
}  // namespace

// ---- Creation -----------------------------------------------------------------------------------

void o_game::on_create() {
    depth = -5000;  // over the room's objects, under the HUD's
    create_run();
}

// There are three ways in: a saved run (continued), a typed progress code, or a plain new run. A
// saved run wins over a code, since the password is not even read when game_loaded is set.
void o_game::create_run() {
    Globals& g = globals();
    const bool continued = g.game_loaded;
    std::optional<ProgressCode> code;
    if (!continued && !g.game_password.empty()) code = read_progress_code(g.game_password);

    monster_list_define(monster_list);
    g.monster_killcount.fill(0);
    map = create<o_map>(0, 0);
    rooms_was_checked = false;
    if (g.feats) g.feats->counters.room_counter = 0;

    // The dice are seeded before the start cell is drawn, so that a seed (and a typed code)
    // always gives back its castle, and seeded again for the rest of the run.
    if (code) g.seed = code->seed;
    dice().reseed(static_cast<std::uint64_t>(g.seed));
    draw_start_cell(castle, dice());
    dice().reseed(static_cast<std::uint64_t>(g.seed));

    std::optional<SaveFile> save;
    if (continued) {
        // A save that cannot be opened ends creation here, before the hero, the walls or a timer
        // exist.
        save = open_run_save(world());
        if (!save) {
            refuse_run_save(world());
            return;
        }
    } else {
        generate(castle, dice(),
                 {static_cast<int>(g.pattern.size()), static_cast<int>(g.terrain.size()),
                  g.settings.labirint == 1});
    }
    if (!continued) {
        // The list is made before the pool, so that nothing left of an earlier run keeps a
        // kind out of both.
        g.unlocked_enemies.assign(starting_enemies.begin(), starting_enemies.end());
        enemy_pool_create(*this);
        // A new run sets its progress only after the pool is made; a continued one, below, is
        // restored first, so that enemy_pool_create meets the run's own state.
        progress = progress_new_run;
        progress_plus(*this);
        progress_plus(*this);
    } else {
        restoration(*this, *save);
        enemy_pool_create(*this);
    }

    xx = castle.xx_start;
    yy = castle.yy_start;
    zz = castle.zz_start;
    if (code) {
        // Cell counts columns and rows from 0 while xx and yy count from 1, and the floor needs no
        // shift. A code room at column 3, row 0 gives xx 4, yy 1, and cell() takes the 1 off
        // again.
        if (std::optional<Cell> room = castle.code_room()) {
            xx = room->column + 1;
            yy = room->row + 1;
            zz = room->floor;
        }
        g.class_selected = code->hero_class;
    }
    // Must follow the choice of xx, yy and zz, because cell() is worked out from them; with a code
    // this marks the code's room and not the drawn start cell.
    if (!continued) castle.level_opened[cell()] = 1;
    read_doorways();
    clear_pending_input();
    enemy_room = 0;

    build_wall_ring(world());
    // class_selected may just have come from the code, so the clamp to 1..6 has to stay below that
    // assignment.
    hero_class = std::clamp(g.class_selected, 1, 6);
    o_hero& made = create<o_hero>(hero_start);
    made.hero_class = made.attack_class = hero_class;
    hero = made;
    if (!continued) create<o_start_portal>(room_centre).close_with_pillar();
    new_room_side = EntrySide::centre;

    if (g.seed == cursed_seed) {
        blade.fill(Fragment::false_one);
        blade_stat.fill(false_stat);
        sound_vplay(world(), snd_fake);
        sword_corruption = 5;
    }
    // Runs after the cursed fill, so the code's fragments overwrite it slot by slot. With five
    // false fragments in place and two true ones in the code, three false ones remain and
    // sword_corruption becomes 3.
    if (code) apply_code_start(*code);
    if (!continued) coordinates.clear();
    init_abilities();
    g.playtime = 0;
    playtime_record = false;
    if (code) room_change();
    if (continued) load_game_last_part(*this, *save);
    // The code's armour is stored one higher, to leave 0 for none: 1 becomes 0, a jester mask, and
    // 7 becomes 6 points. The hero must exist by now, since he is the one who puts it on.
    if (code && code->armour != 0) wear_code_armour(code->armour - 1);
    // Cleared once used, so that a later run in the same session does not read it as its code.
    g.game_password.clear();
    lava = {};
    is_jester = 0;
    draw_font_debug = 0;
    if (!continued) {
        check_pass();
        // The start sequence begins with the pentagram closed under its pillar of light.
        for (o_start_portal& p : each<o_start_portal>()) p.close_with_pillar();
    }
    // Raised only after the check pass: count_followers ignores minotaurs while it is false, so
    // those of the rooms built during creation are not taken for followers.
    rooms_was_checked = true;
    bgm_check_if_playing = 0;
    bgm_on_pause = 0;
    can_pause = 1;
    bgm_index = hero_class <= 3 ? dice().between(1, 4) : dice().between(1, 5);
    if (!continued && !g.debug) {
        music_play(world(), music_start);
        start_thunder.start(thunder_after);
    } else {
        play_begins.start(1);
    }
    // Until this timer fires, bgm_check_if_playing stays 0 and watch_music_step does nothing,
    // which leaves the start music alone.
    music_watchdog.start(watchdog_at_start);
    intro_skipped = false;
}

// Turns the code's flags into run state. Every true fragment and every jewel also raises progress,
// on top of the two raises of a new run: two true fragments and one jewel make three more.
void o_game::apply_code_start(const ProgressCode& code) {
    for (std::size_t i = 0; i < sword_slots; ++i) {
        if (code.false_fragments[i]) {
            blade[i] = Fragment::false_one;
            blade_stat[i] = false_stat;
        }
        // Tested after the false flag, so a slot marked as both ends up true.
        if (code.true_fragments[i]) {
            blade[i] = Fragment::true_one;
            blade_stat[i] = true_stat;
            progress_plus(*this);
        }
    }
    for (std::size_t i = 0; i < hk::jewels; ++i) {
        if (code.jewels[i]) {
            artefact[i] = 1;
            progress_plus(*this);
        }
    }
    artefact_bluefire = code.blue_fire;
    artefact_goldsign = code.golden_sign;
    show_held_artefacts();
    // Counted from the finished blade rather than from the code, so that false fragments put there
    // earlier are included.
    sword_corruption = static_cast<int>(std::count(blade.begin(), blade.end(), Fragment::false_one));
}

void o_game::clear_pending_input() {
    // What was pressed to start the run does nothing in it.
    for (pButton& b : each<pButton>()) b.pressed = b.first_pressed = b.released = false;
    for (o_controls& c : each<o_controls>())
        for (ControlEntry& e : c.buttons) e.pressed = e.released = false;
}

// Second stage of the start sequence: shows the flash and arms form_hero, which follows after a
// count of 12.
void o_game::strike_start_thunder() {
    create<o_start_thunder>(thunder_at);
    thunder = 1;
    hero_forms.start(forming_after_thunder);
}

// Third stage: opens the portal and puts a figure of the run's class at the hero's place. The real
// hero stays as he is until start_play.
void o_game::form_hero() {
    thunder = 0;
    for (o_start_thunder& flash : each<o_start_thunder>()) flash.image_speed = o_start_thunder::start_speed;
    for (o_start_portal& p : each<o_start_portal>()) p.open();
    create<o_player_forming>(hero_start).hero_class = hero_class;
}

void o_game::skip_start_sequence() {
    // start_play sets this flag too, so letter buttons pressed during play cannot set off the
    // start again.
    if (intro_skipped) return;
    bool pressed = false;
    for (pButtonGameLetter& b : each<pButtonGameLetter>()) pressed = pressed || b.pressed;
    if (!pressed) return;
    intro_skipped = true;
    // Both timers have to stop, whichever stage was reached; otherwise the thunder or the forming
    // figure would still turn up after play had begun.
    start_thunder.stop();
    hero_forms.stop();
    play_begins.start(1);
    // Play starts once, by the timer: the poses end without starting it themselves.
    for (o_player_forming& f : each<o_player_forming>()) f.skip();
    for (o_player_happy& h : each<o_player_happy>()) h.skip();
    for (o_start_thunder& flash : each<o_start_thunder>()) flash.destroy();
    thunder = 0;
}

void o_game::check_pass() {
    // Every room is built once, so that whatever cannot be placed is dropped from the grids,
    // and then the room where play begins is built again.
    const int kept_x = xx, kept_y = yy, kept_z = zz;
    checking_room = true;
    for (Cell c : check_pass_order()) {
        zz = c.floor;
        xx = c.column + 1;
        yy = c.row + 1;
        // room_change reads the cell and the entry side from members, so the loop borrows xx, yy,
        // zz and new_room_side for each room; the position is put back afterwards.
        new_room_side = EntrySide::centre;
        room_change();
    }
    // Lowered before the last room_change, so that the room where play begins is built in full and
    // not merely checked.
    checking_room = false;
    xx = kept_x;
    yy = kept_y;
    zz = kept_z;
    new_room_side = EntrySide::centre;
    room_change();
}

void o_game::start_play() {
    // bgm_index was drawn in create_run; this call also replaces the start music of a new run.
    music_loop(*this, music_game[static_cast<std::size_t>(bgm_index)]);
    if (o_hero* h = hero.get()) {
        h->visible = true;
        h->no_controls = 0;
    }
    playtime_record = true;
    intro_skipped = true;
}

void o_game::on_scene_end() {
    // The castle's grids are plain members and go with the run object; the unlocked kinds are
    // the run's and go with it.
    globals().unlocked_enemies.clear();
}

void o_game::read_doorways() {
    // The string holds one character per side, '1' for open. Any length other than four reads as
    // four closed doors, which also keeps the index in range.
    const std::string& doors = castle.level_doors[cell()];
    auto open = [&](Side s) { return doors.size() == 4 && doors[door_index(s)] == '1' ? 1 : 0; };
    current_door_down = open(Side::down);
    current_door_left = open(Side::left);
    current_door_right = open(Side::right);
    current_door_up = open(Side::up);
}

// ---- The run step -------------------------------------------------------------------------------

void o_game::step() {
    skip_start_sequence();
    debug_shortcuts();
    o_game_step();
}

void o_game::o_game_step() {
    Globals& g = globals();
    if (playtime_record) {
        g.playtime += 1;
        // Play time counts steps, and every 60th one adds 1 to the feats' action time.
        if (g.feats && std::fmod(g.playtime, 60) == 0) g.feats->counters.total_action_time += 1;
    }
    resist_curses();
    corrupt_room();
    update_prices();
    // Once the pause has opened, the rest of the step is dropped: no doorway, purchase or status
    // text is handled on that frame.
    if (open_pause()) return;
    watch_music_step();

    // Reset on every step, so that room_change runs only when an exit was taken in this one.
    new_room_side = EntrySide::none;
    // During this fight the room has no way out: the hero comes back in at the opposite edge and
    // new_room_side stays none.
    if (vornak_bossfight == 1)
        wrap_at_edges();
    else
        leave_through_doorways();
    if (new_room_side != EntrySide::none) room_change();

    shop_purchases();
    if (gameover == 1 &&
        (get_control_pressed(world(), Control::start) || get_control_pressed(world(), Control::a)))
        world().goto_scene(r_gameover);
    if (status_time > 0) --status_time;
    // The waiting text is sent only when the current one has run out, and its id is then zeroed so
    // that it is shown once.
    if (status_time <= 0 && status_locale_next != 0) {
        message2(status_locale_next);
        status_locale_next = 0;
    }
    complete_sword();
    glide_sword();
}

// While the golden sign is held, a bad ability is dropped at the next step. The range tests come
// before the lookup because no_ability is -1 and must not be used as an index.
void o_game::resist_curses() {
    if (artefact_goldsign && ability > 0 && ability < ability_count &&
        ability_bad[static_cast<std::size_t>(ability)])
        ability = no_ability;
}

void o_game::corrupt_room() {
    if (sword_corruption <= 1) return;
    const double c = sword_corruption;
    rt::Dice& d = dice();
    for (o_justobjects& thing : each<o_justobjects>()) {
        if (is_water_or_ice(thing)) continue;
        // Subtracting half of the drawn range centres the shake on zero: a corruption of 4 moves a
        // thing by at most about 0.2 either way on each axis.
        thing.x += -c / 20 + d.real(c) / 10;
        thing.y += -c / 20 + d.real(c) / 10;
        stay_in_room_square(thing);
    }
    // The second effect needs a corruption of 5 or more and happens on about half of the steps;
    // each thing that is not water then has roughly a 5 in 100 chance of drifting off in a random
    // direction.
    if (sword_corruption <= 4 || d.real(100) <= 50) return;
    for (o_justobjects& thing : each<o_justobjects>()) {
        if (is_water(thing)) continue;
        if (d.real(100) > 95) thing.set_motion(d.real(360), 1);
        stay_in_room(thing);
    }
}

// Prices are worked out afresh from the fixed `_real` values on each step, so the jester's factor
// and the discount never pile up. A base of 180 costs 144 with thrift; with is_jester at 1 it
// costs 360, or 288 with thrift.
void o_game::update_prices() {
    const double factor = is_jester + 1;
    auto price = [&](double base) {
        const double p = base * factor;
        return ability == ability_thrift ? std::round(p * 0.8) : p;
    };
    shop1_price_z = price(shop1_price_z_real);
    shop1_price_x = price(shop1_price_x_real);
    shop2_price_z = price(shop2_price_z_real);
    shop3_price_z = price(shop3_price_z_real);
    shop3_price_x = price(shop3_price_x_real);
    shop5_price_z = price(shop5_price_z_real);
}

bool o_game::open_pause() {
    if (can_pause != 1 || gameover != 0) return false;
    bool asked = get_control_pressed(world(), Control::start) || input().key_pressed(key_escape);
    for (oButtonGameMenu& b : each<oButtonGameMenu>()) asked = asked || b.pressed;
    o_hero* h = hero.get();
    // Pausing needs a visible hero under control, which also rules it out during the start
    // sequence.
    if (!asked || !h || !h->visible || h->no_controls != 0) return false;
    // Tells watch_music_step that the track stopped because of the pause, so that it starts the
    // same one again instead of moving on.
    bgm_on_pause = 1;
    rt::World& w = world();
    // Everything is frozen first and the kinds the pause needs are woken after it; in the other
    // order they would be frozen as well.
    w.deactivate_all();
    w.activate<o_surface>();
    w.activate<o_controls>();
    w.activate<obj_load_save>();
    w.activate<pButtonPause>();
    // The pause keeps no pressed input of this frame: the pause menu begins with the next one.
    if (ScreenCalls* screens = globals().screen_calls) screens->open_pause(w);
    // No second pause can open until allow_pause, run by the pause_rearm timer, sets this back to
    // 1.
    can_pause = 0;
    return true;
}

void o_game::watch_music_step() {
    if (!bgm_check_if_playing) return;
    const rt::SoundId track =
        globals().music[static_cast<std::size_t>(music_game[static_cast<std::size_t>(bgm_index)].index)];
    if (track.valid() && world().audio().is_playing(track)) return;
    if (bgm_on_pause != 1) {
        // The order of the three tests matters. Classes 1 to 3 skip track 5, so 4 goes to 5 and
        // then 1; classes 4 to 6 skip track 1 on the way round, so 5 goes to 6, then 1, then 2.
        bgm_index += 1;
        if (bgm_index > 5) bgm_index = 1;
        if (hero_class <= 3 && bgm_index == 5) bgm_index = 1;
        if (hero_class >= 4 && bgm_index == 1) bgm_index = 2;
    }
    music_loop(*this, music_game[static_cast<std::size_t>(bgm_index)]);
    bgm_on_pause = 0;
}

void o_game::complete_sword() {
    // Only true fragments in every slot reach two per slot, as one false fragment lowers the sum
    // by 1. Filling with assembled raises it to three per slot, so the message is not repeated on
    // the next step.
    int sum = 0;
    for (Fragment f : blade) sum += static_cast<int>(f);
    if (sum == 2 * sword_slots) {
        blade.fill(Fragment::assembled);
        message2(text_sword_recovered);
        blade_complite = true;
    }
    if (std::all_of(blade.begin(), blade.end(), [](Fragment f) { return f == Fragment::false_one; }))
        if (Feats* feats = globals().feats) feats->counters.fake_sword_comp = 1;
}

void o_game::glide_sword() {
    if (!sword_retrieve) return;
    auto approach = [](double& v, double target) {
        if (v < target)
            v += 1;
        else if (v > target)
            v -= 1;
    };
    approach(sword_x, sword_x_back);
    approach(sword_y, sword_y_back);
    // Movement is one unit a step, so a fractional start never lands on the target exactly: 200.5
    // goes to 199.5 and would swing back and forth. A distance below 1 therefore counts as
    // arrived.
    if (std::abs(sword_x - sword_x_back) < 1 && std::abs(sword_y - sword_y_back) < 1) sword_retrieve = false;
}

namespace {
// The exit zones and where the hero enters the next room.
constexpr double exit_low = 20;
constexpr double exit_high = (o_game::w - 1) * 16 + 16 - 4;  // 156
// One short of exit_high, so a hero put at the far edge does not trip the opposite exit test later
// in the same step.
constexpr double enter_far = (o_game::w - 1) * 16 - 1 + 12;  // 155
constexpr double enter_near = 21;
}  // namespace

// Takes the hero to the neighbouring cell through an open doorway; a closed one pushes him back by
// 1 a step. The castle wraps round, so going left from column 1 leads to column castle_width.
void o_game::leave_through_doorways() {
    o_hero* h = hero.get();
    if (!h) return;
    // A reference to the old cell's doors, bound before xx or yy change, so all four tests use the
    // room the hero was in.
    const std::string& doors = castle.level_doors[cell()];
    auto open = [&](Side s) { return doors.size() == 4 && doors[door_index(s)] == '1'; };
    // Normally 21, just past exit_low; with glitch_exits at 1 it is 17, inside the low exit zone.
    const double near = enter_near - 4 * globals().settings.glitch_exits;
    if (h->x <= exit_low) {
        if (open(Side::left)) {
            // Has to come before the move, because it marks the current room and xx still names
            // that room here.
            room_check_status();
            h->x = enter_far;
            xx = xx - 1 < 1 ? castle_width : xx - 1;
            new_room_side = EntrySide::right;
        } else {
            h->x += 1;
        }
    }
    if (h->x >= exit_high) {
        if (open(Side::right)) {
            room_check_status();
            h->x = near;
            xx = xx + 1 > castle_width ? 1 : xx + 1;
            new_room_side = EntrySide::left;
        } else {
            h->x -= 1;
        }
    }
    if (h->y <= exit_low) {
        if (open(Side::up)) {
            room_check_status();
            h->y = enter_far;
            yy = yy - 1 < 1 ? castle_height : yy - 1;
            new_room_side = EntrySide::bottom;
        } else {
            h->y += 1;
        }
    }
    if (h->y >= exit_high) {
        if (open(Side::down)) {
            room_check_status();
            h->y = near;
            yy = yy + 1 > castle_height ? 1 : yy + 1;
            new_room_side = EntrySide::top;
        } else {
            h->y -= 1;
        }
    }
}

// Uses the same zones and landing places as the doorways but ignores doors and cells. The axes are
// tested separately, so crossing at a corner counts two teleports in tp_cnt.
void o_game::wrap_at_edges() {
    o_hero* h = hero.get();
    if (!h) return;
    const double near = enter_near - 4 * globals().settings.glitch_exits;
    auto wrapped = [&] {
        sound_vplay(world(), snd_mummy_teleport);
        ++tp_cnt;
    };
    if (h->x <= exit_low) {
        h->x = enter_far;
        wrapped();
    }
    if (h->x >= exit_high) {
        h->x = near;
        wrapped();
    }
    if (h->y <= exit_low) {
        h->y = enter_far;
        wrapped();
    }
    if (h->y >= exit_high) {
        h->y = near;
        wrapped();
    }
}

}  // namespace hk
