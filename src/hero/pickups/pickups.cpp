/*
 * Runs the objects the hero can pick up, the carrier that loot hops out in, and the shards of the
 * two shows. An item's x tells whether it lies in the room or is parked in the HUD, and the steps
 * choose movement, depth and sprite by it. A carrier waits a frame for its maker's settings, hops,
 * then creates the real object and applies the queued setters. A show freezes the room, and its
 * timer releases five shards in turn; the last shard's destruction gives back control and wakes
 * the room.
 */
#include "hero/pickups/pickups.hpp"

#include <cmath>
#include <numbers>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "foundation/audio.hpp"
#include "hero/actor.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/neighbours.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int shine_every = 15;
// Below 192 an item is kept inside the room and sorted by its y; from 200 on it counts as parked
// in the HUD.
constexpr double in_room = 192, in_hud = 200;
constexpr double gem_rate = 0.05, potion_rate = 0.25, coin_rate = 0.25;
constexpr double jester_walk = 0.5;
constexpr int laugh_first = 60, laugh_every = 360;
constexpr int hop_frames = 50;
constexpr double hop_height = 32;
constexpr double shard_speed = 4;
constexpr double shard_rate = 0.25;
constexpr int shard_rise_frames = 16, shard_stand_frames = 60;
constexpr int show_music_watch = 660;
constexpr int shard_every = 5;

bool in_the_room(const rt::Instance& self) {
    return self.x < in_room;
}

/// Where the pieces of the sword and the jewels go: two turns and a quarter outwards from the
/// hero, ending 48 px above where they started.
const rt::Path& p_spiral() {
    // Built on the first call and shared by all shards. The points are offsets from where a shard
    // starts.
    static const rt::Path path = [] {
        rt::Path p;
        constexpr int steps = 48;
        constexpr double radius = 48;
        constexpr double turns = 2.25;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            // Nine quarter turns over the whole path. At i = 48 the angle is 9π/2, where the
            // cosine is 0 and the sine 1, so the last point is (0, -48).
            double a = std::numbers::pi / 2 * 9 * t * (turns / 2.25);
            p.points.push_back({radius * t * std::cos(a), -radius * t * std::sin(a)});
        }
        return p;
    }();
    return path;
}
}  // namespace

// ---- Gem ------------------------------------------------------------------------------------------

void o_gem::on_create() {
    o_justobjects::on_create();
    sprite = s_gem;
    image_speed = gem_rate;
}

void o_gem::step() {
    depth = static_cast<int>(-y);
}

void o_gem::draw(rt::Painter& painter) {
    o_justobjects::draw(painter);
}

// ---- Shield ---------------------------------------------------------------------------------------

o_shield::o_shield()
    : portal_touch(this, static_cast<void (o_shield::*)(o_portal&)>(&o_shield::slide_on)),
      sphere_touch(this, static_cast<void (o_shield::*)(o_sphere&)>(&o_shield::slide_on)) {}

void o_shield::on_create() {
    // One roll sets strength and look together: a 3 means 3 hp and frame 2.
    type = dice().between(1, 5);
    hp = type;
    sprite = s_shield;
    image_speed = 0;
    image_index = type - 1;
    shine_toggle.start(shine_every);
}

void o_shield::toggle_shine() {
    shine = !shine;
    // The timer fires once per start, so the blink lasts only while each toggle starts it again.
    shine_toggle.start(shine_every);
}

void o_shield::step() {
    // Taken from type at each step, so a type changed after creation still shows the right frame.
    image_index = type - 1;
    // Skipped for a held shield; otherwise the room clamp would pull it out of its slot and the
    // depth given on pickup would be lost.
    if (in_the_room(*this)) {
        stay_in_room(*this);
        depth = static_cast<int>(-y);
    }
    sprite = shine ? s_shield_shine : s_shield;
}

void o_shield::draw(rt::Painter& painter) {
    Object::draw(painter);
}

void o_shield::drop_at(double at_x, double at_y) {
    x = at_x;
    y = at_y;
    // Without the pause the hero, who stands on this spot during a swap, would take the old shield
    // back at once.
    cannot_pickup = true;
    pickup_again.start(60);
    shine = false;
    // hold() stopped this timer, so a dropped shield has to start blinking anew.
    shine_toggle.start(shine_every);
}

void o_shield::hold() {
    shine = false;
    shine_toggle.stop();
}

void o_shield::on_destroy() {
    create<o_puff>(x, y);
    for (int i = 0; i < 2; ++i) create<o_stone_fx>(x, y);
    // Only the shield the hero holds clears the reference; one destroyed on the floor leaves it
    // alone.
    if (o_game* game = find<o_game>(); game && game->shield_instance.get() == this)
        game->shield_instance.reset();
}

// ---- Armour ---------------------------------------------------------------------------------------

o_armor::o_armor()
    : armour_touch(this, &o_armor::touch_armor),
      attack_touch(this, &o_armor::touch_attack),
      portal_touch(this, &o_armor::touch_portal) {}

// A portal destroys a mask lying in the room. A worn mask, past the HUD limit, and real armours
// are spared.
void o_armor::touch_portal(o_portal&) {
    if (is_jester() && x < in_hud) destroy();
}

void o_armor::on_create() {
    // Both -1 and 0 end up as 0, so a mask takes two of the rolls where each real strength takes
    // one.
    armor = std::clamp(dice().between(-1, 5), 0, 5);
    max_armor = max_armor_real = armor;
    sprite = s_armor;
    image_speed = 0;
    // Masks use frames 0 to 3 and armours 5 to 9, so strength 1 shows frame 5. Frame 4 is never
    // chosen here, and is_jester() relies on the split at 4.
    image_index = armor == 0 ? dice().between(0, 3) : 4 + armor;
    shine_toggle.start(shine_every);
    laugh.start(laugh_first);
}

void o_armor::toggle_shine() {
    shine = !shine;
    shine_toggle.start(shine_every);
}

void o_armor::jester_laugh() {
    if (visible) {
        rt::World& w = world();
        for (SoundName s : {snd_jester_laugh_01, snd_jester_laugh_02}) sound_stop(w, s);
        if (max_armor <= 0)
            sound_vplay(w, dice().between(0, 1) == 0 ? snd_jester_laugh_01 : snd_jester_laugh_02);
    }
    // Started again even while invisible, so a hidden mask can laugh once it is shown.
    laugh.start(laugh_every);
}

void o_armor::step() {
    if (in_the_room(*this)) {
        stay_in_room(*this);
        depth = static_cast<int>(-y);
    }
    o_game* game = find<o_game>();
    if (x < in_hud) {
        // An unworn mask always creeps towards the hero. An ordinary armour with no points left
        // does so only once four or more sword slots hold false fragments.
        if (armor <= 0 && (is_jester() || (game && game->sword_corruption > 3))) {
            if (o_hero* hero = find<o_hero>()) {
                rt::Vec2 step = rt::lengthdir(jester_walk, rt::point_direction(position(), hero->centre()));
                x += step.x;
                y += step.y;
            }
        }
        sprite = shine ? s_armor_shine : s_armor;
    } else {
        // The shine timer keeps running on a worn armour, so the plain sprite is forced here
        // whatever shine says.
        sprite = s_armor;
    }
}

void o_armor::draw(rt::Painter& painter) {
    Object::draw(painter);
}

void o_armor::touch_armor(o_armor& other) {
    if (x >= in_hud || other.x >= in_hud) return;
    // Moves this armour half a pixel away from the other on each axis: at x 100 against 104 it
    // goes to 99.5. Worn armour neither pushes nor is pushed.
    x += x + 16 < other.x + 16 ? -0.5 : 0.5;
    y += y + 16 < other.y + 16 ? -0.5 : 0.5;
}

void o_armor::touch_attack(o_attack&) {
    // An armour with points left ignores attacks.
    if (armor <= 0 && (in_the_room(*this) || is_jester())) shatter();
}

void o_armor::shatter() {
    for (int i = 0; i < 4; ++i) create<o_stone_fx>(x, y);
    sound_vplay(world(), snd_jester_get_hit);
    destroy();
}

void o_armor::on_destroy() {
    // The buyer and the forge must never reach for an armour that is gone.
    o_game* game = find<o_game>();
    if (game && game->armor_instance.get() == this) {
        game->armor_instance.reset();
        game->armor_wearing = 0;
    }
}

// ---- Potions --------------------------------------------------------------------------------------

void o_potion_mana::on_create() {
    o_justobjects::on_create();
    if (globals().settings.dexterity_emblems == 1) {
        // Under Dexterity Emblems the perfect attacks cost gems, and mana potions are gems.
        create<o_gem>(x, y);
        destroy();
        // Leaves before the bottle's sprite is set, as this object has just been replaced by a
        // gem.
        return;
    }
    image_speed = potion_rate;
    sprite = globals().halloween ? s_mana_bottle2 : s_mana_bottle;
}

void o_potion_mana::step() {
    depth = static_cast<int>(-y);
}

void o_potion_health::on_create() {
    o_justobjects::on_create();
    image_speed = potion_rate;
    sprite = globals().halloween ? s_health_bottle2 : s_health_bottle;
}

void o_potion_health::step() {
    depth = static_cast<int>(-y);
}

// ---- Coins ----------------------------------------------------------------------------------------

o_money::o_money() : wall_touch(this, &o_money::hit_wall), water_touch(this, &o_money::sink) {}

void o_money::sink(o_water&) {
    create<o_puff>(x, y);
    destroy();
}

// Called on contact with water, it moves the item one pixel per call, directly away from the
// water's position, and stops once its box meets nothing solid. The item itself is left out of
// that test, and items in the HUD are not moved.
void climb_out_of_water(rt::Instance& self, const rt::Instance& water) {
    if (self.x >= in_hud || !self.world().solid_meeting(self.box(), &self)) return;
    rt::Vec2 away = rt::lengthdir(1, rt::point_direction(water.position(), self.position()));
    self.x += away.x;
    self.y += away.y;
}

void o_money::on_create() {
    o_justobjects::on_create();
    money = dice().between(1, 113);
    sprite = s_money100;
    image_speed = coin_rate;
    // The direction is drawn first; a call's arguments are evaluated in no set order.
    const double direction = dice().real(360);
    set_motion(direction, dice().real_between(0.5, 1.5));
    friction = 0.05;
}

void o_money::step() {
    // Only exact values of 20, 5 and 1 have their own look; a random 57 or a doubled 40 shows the
    // 100 pile.
    sprite = money == 20 ? s_money20 : money == 5 ? s_money5 : money == 1 ? s_money1 : s_money100;
    stay_in_room_adaptive(*this);
    depth = static_cast<int>(-y);
    if (x < 0 || x > in_room || y < 0 || y > in_room) destroy();
}

void o_money::hit_wall(o_wall&) {
    // Back to the last position first, so that the bounce starts from outside the wall.
    x = xprevious;
    y = yprevious;
    bounce_off_solids();
}

void o_money::draw(rt::Painter& painter) {
    o_justobjects::draw(painter);
}

// ---- Fragments and artefacts --------------------------------------------------------------------

namespace {
rt::Sprite fragment_look(int slot_type, bool true_look) {
    static constexpr std::array<rt::Sprite, 5> plain{s_art_blade1, s_art_blade2, s_art_blade3, s_art_blade4,
                                                     s_art_blade5};
    static constexpr std::array<rt::Sprite, 5> truly{s_art_blade1_true, s_art_blade2_true, s_art_blade3_true,
                                                     s_art_blade4_true, s_art_blade5_true};
    // Clamped so that a type outside 1..5 still gives a valid index: 0 shows the first fragment
    // and 9 the fifth.
    std::size_t i = static_cast<std::size_t>(std::clamp(slot_type, 1, 5) - 1);
    return true_look ? truly[i] : plain[i];
}
constexpr double artefact_rate = 0.1;
}  // namespace

o_fake_artefact::o_fake_artefact() : water_touch(this, &o_fake_artefact::in_water) {}

void o_fake_artefact::in_water(o_water& water) {
    climb_out_of_water(*this, water);
}

void o_fake_artefact::on_create() {
    o_justobjects::on_create();
    image_speed = artefact_rate;
}

void o_fake_artefact::step() {
    sprite = fragment_look(type, false);
    depth = static_cast<int>(-y);
}

o_artefact::o_artefact() : water_touch(this, &o_artefact::in_water) {}

void o_artefact::in_water(o_water& water) {
    climb_out_of_water(*this, water);
}

void o_artefact::on_create() {
    image_speed = artefact_rate;
    shine_toggle.start(shine_every);
}

void o_artefact::step() {
    o_game* game = find<o_game>();
    if (type >= 1 && type <= 5) {
        // Slot 0 is the jewel of type 6. Until it is owned, a true fragment wears the same sprite
        // as a false one.
        sprite = fragment_look(type, game && game->artefact[0] != 0);
    } else if (type >= 6 && type <= 10) {
        sprite = shine ? s_art_jewels_shine : s_art_jewels;
        // Stops the animation, because the frames of this sprite are the five different jewels:
        // type 8 shows frame 2.
        image_speed = 0;
        image_index = type - 6;
    } else {
        sprite = type == artefact_blue_fire ? s_bluefire : s_goldsign;
    }
    // Leaves the depth from hold() alone once the artefact sits in the HUD.
    if (x < in_hud) depth = static_cast<int>(-y);
}

void o_artefact::draw(rt::Painter& painter) {
    Object::draw(painter);
}

void o_artefact::hold(double at_x, double at_y) {
    x = at_x;
    y = at_y;
    set_speed(0);
    o_game* game = find<o_game>();
    depth = game ? game->depth - 1 : -1;
}

// ---- The carrier ----------------------------------------------------------------------------------

namespace {
struct CarriedLook {
    int number;
    rt::Sprite sprite, halloween;
};
constexpr std::array<CarriedLook, 14> carried_looks{{
    {objnum::gem, s_gem, s_gem},
    {objnum::shield, s_shield, s_shield},
    {objnum::armour, s_armor, s_armor},
    {objnum::mana_potion, s_mana_bottle, s_mana_bottle2},
    {objnum::health_potion, s_health_bottle, s_health_bottle2},
    {objnum::coins, s_money100, s_money100},
    {objnum::book, s_book, s_book},
    {objnum::skeleton, s_e_skeleton, s_e_skeleton},  // the Halloween loot
    // What a chest may let out.
    {objnum::ghost, s_e_ghost, s_e_ghost},
    {objnum::goblin, s_e_goblin, s_e_goblin},
    {objnum::lich, s_e_lich, s_e_lich},
    {objnum::harpy, s_e_harpy, s_e_harpy},
    {objnum::centaur, s_e_centaur, s_e_centaur},
    {objnum::minotaur, s_e_minotaur, s_e_minotaur},
}};
}  // namespace

o_jumpout& jumpout(rt::World& world, double x, double y, int object_number) {
    o_jumpout& carrier = world.create<o_jumpout>(x, y);
    // The number is set after creation, so on_create cannot know it yet; that is why the look
    // waits for show().
    carrier.actual_object = object_number;
    return carrier;
}

void o_jumpout::on_create() {
    visible = false;
    depth = static_cast<int>(-y);
    lands.start(hop_frames);
    // One frame's delay lets the maker choose the object and queue its setters before the sprite
    // is picked.
    shows.start(1);
}

void o_jumpout::show() {
    // Swapped before the lookup, so the hop already shows the gem that will land.
    if (globals().settings.dexterity_emblems == 1 && actual_object == objnum::mana_potion)
        actual_object = objnum::gem;
    // A number not in the table leaves the sprite as it was.
    for (const CarriedLook& look : carried_looks)
        if (look.number == actual_object) sprite = globals().halloween ? look.halloween : look.sprite;
    carries_enemy = carried_is_enemy(actual_object);
    image_speed = 0.25;
    visible = true;
}

void o_jumpout::step() {
    double t = std::max(lands.left(), 0);
    // Half a sine wave over the 50 frames: with 25 left the load is 32 px up, and with 0 left it
    // is back at ystart, where land() creates the object.
    y = ystart - hop_height * std::sin(rt::degrees_to_radians(180.0 * t / hop_frames));
    depth = static_cast<int>(-y);
    // An armour's hop shows the masks and the whole armours, never the broken one.
    if (actual_object == objnum::armour && image_index >= 1 && image_index < 5) image_index = 5;
}

void o_jumpout::draw(rt::Painter& painter) {
    // A carried walker is drawn from its corner; its shadow waits where it will land.
    if (carries_enemy) painter.sprite(s_shadow16, 0, xstart, ystart);
    Object::draw(painter);
}

void o_jumpout::land() {
    // If nothing is created the setters are skipped, but the carrier still goes.
    if (rt::Instance* made = create_numbered(world(), actual_object, x, y))
        for (auto& set : queued) set(*made);
    destroy();
}

// ---- The shows ------------------------------------------------------------------------------------

namespace {
void freeze_the_room(rt::World& world, bool hide_sword) {
    o_game* game = world.find<o_game>();
    if (!game) return;
    // Must come before the jingle, which would otherwise be silenced as well.
    world.audio().stop_all();
    game->bgm_check_if_playing = 0;
    game->music_watchdog.start(show_music_watch);
    music_play(world, music_jingle);
    // Moves the sword far off screen; on_destroy of the last fragment shard puts it back.
    if (hide_sword) game->sword_x = -9000;
    freeze_dangers(world, true);
}
}  // namespace

void o_hero::start_sword_show() {
    freeze_the_room(world(), true);
    no_controls = 1;
    blade_index = 1;
    anim_frame = anim_frame_delta = 0;
    image_index = 16 + dir;
    sword_show.start(1);
}

void o_hero::start_jewel_show() {
    freeze_the_room(world(), false);
    no_controls = 1;
    jewel_index = 0;
    anim_frame = anim_frame_delta = 0;
    image_index = 16 + dir;
    jewel_show.start(1);
}

void o_hero::next_sword_shard() {
    o_spiraling_blade_shard& shard = create<o_spiraling_blade_shard>(x, y);
    shard.type = blade_index;
    shard.sprite = fragment_look(blade_index, true);
    // Shards leave 5 frames apart with types 1 to 5. After the fifth the timer is not started
    // again, which ends the sequence.
    if (blade_index < 5) {
        sword_show.start(shard_every);
        blade_index += 1;
    }
}

void o_hero::next_jewel_shard() {
    o_spiraling_blade_shard& shard = create<o_spiraling_blade_shard>(x, y);
    // Indices 0 to 4 become types 6 to 10, so type 10 is always the last jewel released.
    shard.type = 6 + jewel_index;
    shard.sprite = s_art_jewels;
    shard.image_index = jewel_index;
    shard.image_speed = 0;
    if (jewel_index < 4) {
        jewel_show.start(shard_every);
        jewel_index += 1;
    }
}

void o_spiraling_blade_shard::on_create() {
    image_speed = shard_rate;
    // One below the depth of the shield and armour in the HUD.
    depth = -10001;
    follow_path(p_spiral(), shard_speed);
}

void o_spiraling_blade_shard::on_path_end() {
    // Five pieces in a column 16 px apart: the first rises most, the last sinks most.
    static constexpr std::array<double, 5> rise{-2, -1, 0, 1, 2};
    // Types 1 to 5 and 6 to 10 share the table through the remainder: types 3 and 8 both get 0 and
    // stay put. At 2 px a frame for 16 frames, the outer pieces travel 32 px.
    set_vspeed(rise[static_cast<std::size_t>((type - 1) % 5)]);
    stop_rising.start(shard_rise_frames);
}

void o_spiraling_blade_shard::stand() {
    set_speed(0);
    // The pause before destruction; for the last piece it is also how long the finished column
    // stands before play resumes.
    ends.start(shard_stand_frames);
}

void o_spiraling_blade_shard::on_destroy() {
    // However the last piece ends (a room change included), the show is over.
    o_game* game = find<o_game>();
    if (type == 5 && game) {
        // A piece swept away by a room change is far outside: the sword then returns from home.
        bool seen = x >= 0 && x < 256 && y >= 0 && y < 224;
        // For a hero at y 100, the fifth piece ends its spiral at 52 and sinks about 32 to 84, so
        // the sword reappears at y 20.
        game->sword_x = seen ? x : o_game::sword_x_back;
        game->sword_y = seen ? y - 64 : o_game::sword_y_back;
        game->sword_retrieve = true;
    }
    // Types 5 and 10 are released last, so control and the room return only when their show is
    // done. Doing this on destruction, not in a timer, covers a shard removed early too.
    if (type == 5 || type == 10) {
        if (o_hero* hero = find<o_hero>()) hero->no_controls = 0;
        freeze_dangers(world(), false);
    }
}

}  // namespace hk
