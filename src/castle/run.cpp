#include "castle/run.hpp"

#include "castle/start_thunder.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int watchdog_at_start = 720;
constexpr rt::Vec2 hero_start{88, 88};
constexpr rt::Vec2 room_centre{96, 96};
constexpr rt::Vec2 thunder_at{96, 88};
constexpr int thunder_after = 180;
constexpr int forming_after_thunder = 12;
}  // namespace

void o_game::on_create() {
    Globals& g = globals();
    globals().monster_killcount.fill(0);
    rooms_was_checked = false;

    // The start cell comes from the dice after they were seeded with the run's seed, so that a
    // seed (and a typed code) always gives back its castle.
    dice().reseed(static_cast<std::uint64_t>(g.seed));
    if (!g.game_loaded) {
        draw_start_cell(castle, dice());
        generate(castle, dice(),
                 {static_cast<int>(g.pattern.size()), static_cast<int>(g.terrain.size()),
                  g.settings.labirint == 1});
    }
    xx = castle.xx_start;
    yy = castle.yy_start;
    zz = castle.zz_start;
    if (!g.game_loaded) castle.level_opened[cell()] = 1;
    read_doorways();

    build_wall_ring(world());
    hero_class = std::clamp(g.class_selected, 1, 6);
    o_hero& made = create<o_hero>(hero_start);
    made.hero_class = made.attack_class = hero_class;
    hero = made;

    new_room_side = EntrySide::centre;
    if (!g.game_loaded) {
        check_pass();
        // The start sequence begins with the pentagram closed under its pillar of light.
        for (o_start_portal& p : each<o_start_portal>()) p.close_with_pillar();
    }
    rooms_was_checked = true;
    bgm_check_if_playing = 0;
    bgm_on_pause = 0;
    can_pause = 1;
    bgm_index = hero_class <= 3 ? dice().between(1, 4) : dice().between(1, 5);
    if (!g.game_loaded && !g.debug) {
        music_play(world(), music_start);
        start_thunder.start(thunder_after);
    } else {
        play_begins.start(1);
    }
    music_watchdog.start(watchdog_at_start);
    intro_skipped = false;
}

void o_game::strike_start_thunder() {
    create<o_start_thunder>(thunder_at);
    thunder = 1;
    hero_forms.start(forming_after_thunder);
}

void o_game::form_hero() {
    thunder = 0;
    for (o_start_thunder& flash : each<o_start_thunder>()) flash.image_speed = o_start_thunder::start_speed;
    for (o_start_portal& p : each<o_start_portal>()) p.open();
    create<o_player_forming>(hero_start).hero_class = hero_class;
}

void o_game::skip_start_sequence() {
    if (intro_skipped) return;
    bool pressed = false;
    for (pButtonGameLetter& b : each<pButtonGameLetter>()) pressed = pressed || b.pressed;
    if (!pressed) return;
    intro_skipped = true;
    start_thunder.stop();
    hero_forms.stop();
    play_begins.start(1);
    for (o_player_forming& f : each<o_player_forming>()) f.destroy();
    for (o_player_happy& h : each<o_player_happy>()) h.destroy();
    for (o_start_thunder& flash : each<o_start_thunder>()) flash.destroy();
    thunder = 0;
}

void o_game::check_pass() {
    // Every room is built once, so that whatever cannot be placed is dropped from the grids,
    // and then the room where play begins is built again.
    for (Cell c : check_pass_order()) {
        zz = c.floor;
        xx = c.column + 1;
        yy = c.row + 1;
        new_room_side = EntrySide::centre;
        room_change();
    }
    xx = castle.xx_start;
    yy = castle.yy_start;
    zz = castle.zz_start;
    new_room_side = EntrySide::centre;
    room_change();
}

void o_game::start_play() {
    if (o_hero* h = hero.get()) {
        h->visible = true;
        h->no_controls = 0;
    }
    playtime_record = true;
    intro_skipped = true;
}

void o_game::step() {
    o_game_step();
}

void o_game::on_scene_end() {
    // The castle's grids are plain members and go with the run object; the unlocked kinds are
    // the run's and go with it.
    globals().unlocked_enemies.clear();
}

void o_game::read_doorways() {
    const std::string& doors = castle.level_doors[cell()];
    auto open = [&](Side s) { return doors.size() == 4 && doors[door_index(s)] == '1' ? 1 : 0; };
    current_door_down = open(Side::down);
    current_door_left = open(Side::left);
    current_door_right = open(Side::right);
    current_door_up = open(Side::up);
}

// ---- The run step -------------------------------------------------------------------------------

void o_game::o_game_step() {
    Globals& g = globals();
    if (playtime_record) g.playtime += 1;
    new_room_side = EntrySide::none;
    if (vornak_bossfight == 1)
        wrap_at_edges();
    else
        leave_through_doorways();
    if (new_room_side != EntrySide::none) room_change();
    if (status_time > 0) --status_time;
    if (sword_retrieve) {
        auto approach = [](double& v, double target) {
            if (v < target)
                v += 1;
            else if (v > target)
                v -= 1;
        };
        approach(sword_x, sword_x_back);
        approach(sword_y, sword_y_back);
        if (std::abs(sword_x - sword_x_back) < 1 && std::abs(sword_y - sword_y_back) < 1)
            sword_retrieve = false;
    }
}

namespace {
// The exit zones and where the hero enters the next room.
constexpr double exit_low = 20;
constexpr double exit_high = (o_game::w - 1) * 16 + 16 - 4;  // 156
constexpr double enter_far = (o_game::w - 1) * 16 - 1 + 12;  // 155
constexpr double enter_near = 21;
}  // namespace

void o_game::leave_through_doorways() {
    o_hero* h = hero.get();
    if (!h) return;
    const std::string& doors = castle.level_doors[cell()];
    auto open = [&](Side s) { return doors.size() == 4 && doors[door_index(s)] == '1'; };
    const double near = enter_near - 4 * globals().settings.glitch_exits;
    if (h->x <= exit_low) {
        if (open(Side::left)) {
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

void o_game::wrap_at_edges() {
    o_hero* h = hero.get();
    if (!h) return;
    const double near = enter_near - 4 * globals().settings.glitch_exits;
    if (h->x <= exit_low) {
        h->x = enter_far;
        ++tp_cnt;
    }
    if (h->x >= exit_high) {
        h->x = near;
        ++tp_cnt;
    }
    if (h->y <= exit_low) {
        h->y = enter_far;
        ++tp_cnt;
    }
    if (h->y >= exit_high) {
        h->y = near;
        ++tp_cnt;
    }
}

}  // namespace hk
