/*
 * Turns the boss statue into a boss, and holds the corpse's note and the saving of unlocked
 * classes. The statue works as a chain: wake seals the room and starts the first timer, which
 * shows the appear picture and sets the second; that one starts the animation, whose end creates
 * the boss and destroys the statue. Meanwhile boss_fight goes from 0 to 1 to 2, and the hero has
 * no controls from wake until the boss is there.
 */
#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/status.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/settings.hpp"
#include "foundation/storage.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int statue_frame = 5;
constexpr double waking_distance = 24;
constexpr int before_appearing = 200, before_animation = 120;
constexpr int debug_wait = 1;  // debug mode wakes the statue at once
constexpr double appear_animation = 0.02;
constexpr int in_front_of_everything = -10000;
constexpr double emblem_animation = 0.2;
constexpr int note_text = 74;

template <typename Boss>
o_boss_super& make_boss(rt::World& world, rt::Vec2 at) {
    return world.create<Boss>(at);
}
// Rows are indexed by FallenHero. Pictures and maker share a row, which keeps the statue matched
// to the boss it turns into.
struct Fallen {
    rt::Sprite statue, appear;
    o_boss_super& (*make)(rt::World&, rt::Vec2);
};
// The statue shows its own fallen hero, so that a player can tell which one waits.
constexpr std::array<Fallen, 3> fallen{{{s_boss1a_statue, s_boss1a_appear, &make_boss<o_boss1champ>},
                                        {s_boss1b_statue, s_boss1b_appear, &make_boss<o_boss1wolf>},
                                        {s_boss1c_statue, s_boss1c_appear, &make_boss<o_boss1shaman>}}};
}  // namespace

// ---- The statue -----------------------------------------------------------------------------

void o_boss1::on_create() {
    o_justobjects::on_create();
    if (o_game* g = find<o_game>()) type = static_cast<FallenHero>((g->xx + g->yy + g->zz) % 3);
    sprite = fallen[static_cast<std::size_t>(type)].statue;
    image_index = statue_frame;
    image_speed = 0;
    lighten = 0;
    o_start_portal& emblem = create<o_start_portal>(x + 8, y + 8);
    emblem.sprite = s_start_emblem_reverse;
    emblem.image_index = 0;
    emblem.image_speed = 0;
    pen = emblem;
}

void o_boss1::step() {
    o_hero* h = find<o_hero>();
    if (h && rt::point_distance(h->centre(), centre()) < waking_distance) wake();
}

// step calls this on every step the hero is within 24, so the boss_fight test has to stop the
// later calls; otherwise each would start the wait again.
void o_boss1::wake() {
    o_game* g = find<o_game>();
    if (!g || g->boss_fight != 0) return;
    if (o_hero* h = g->hero.get()) h->no_controls = 1;
    g->boss_fight = 1;
    // The followers and the wandering minotaur have no place in a sealed room.
    for (int t : {1, 2})
        if (Timer* pending = g->timer(t)) pending->stop();
    g->bgm_check_if_playing = 0;
    world().audio().stop_all();
    const std::string& doors = g->castle.level_doors[g->cell()];
    // Closes the sides marked '1'. When the boss is gone, o_boss_super::on_destroy clears the door
    // spots and closes the sides marked '0'.
    for (Side side : all_sides)
        if (doors.size() == 4 && doors[door_index(side)] == '1')
            close_doorway(world(), static_cast<int>(side));
    waking.start(globals().debug ? debug_wait : before_appearing);
}

void o_boss1::show_appear_picture() {
    sprite = fallen[static_cast<std::size_t>(type)].appear;
    image_index = 0;
    depth = in_front_of_everything;
    start_chained(appearing, globals().debug ? debug_wait : before_animation);
}

void o_boss1::start_appearing() {
    image_speed = appear_animation;
    lighten = 1;
}

void o_boss1::on_animation_end() {
    // The end of any other picture is ignored, so the statue's own picture cannot bring the boss
    // in early.
    if (sprite != fallen[static_cast<std::size_t>(type)].appear) return;
    o_boss_super* boss = &fallen[static_cast<std::size_t>(type)].make(world(), position());
    if (o_game* g = find<o_game>()) {
        g->boss_object = Ref<Object>(boss);
        g->boss_fight = 2;
        // Gives back the controls that wake took; without this the hero could not fight.
        if (o_hero* h = g->hero.get()) h->no_controls = 0;
    }
    music_play(world(), music_boss);
    if (o_start_portal* emblem = pen.get()) {
        emblem->sprite = s_portal_animation_reverse;
        emblem->image_speed = emblem_animation;
        boss->pen = *emblem;
    }
    destroy();
}

// ---- The corpse -----------------------------------------------------------------------------

void o_boss1corpse::on_create() {
    o_justobjects::on_create();
    sprite = s_hero_corpse;
    image_speed = 0;
}

void o_boss1corpse::step() {
    // Copied on each step because the boss sets type only after on_create has run.
    image_index = type;
    o_hero* h = find<o_hero>();
    if (h && !h->dead() && h->box().overlaps(box()) && get_control_pressed(world(), Control::c))
        if (o_game* g = find<o_game>()) show_status(*g, note_text);
}

// ---- The unlock, written when the storage takes it ------------------------------------------

void o_unlock_save::on_create() {
    persistent = true;
}

// Tries again on each step until a store exists and accepts the clearing of its operations. It
// then queues the classes before starting the write, and destroys itself so that one unlock is
// written once.
void o_unlock_save::step() {
    obj_load_save* store = find<obj_load_save>();
    if (!store || !store->async_ini_clear_operations()) return;
    queue_progress(*store, globals().character_unlocked);
    store->async_ini_start_saving(progress_file);
    destroy();
}

}  // namespace hk
