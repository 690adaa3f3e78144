/*
 * Holds the life that enemy kinds share: rank and purse at creation, walls, facing, damage, death
 * and drawing. The hit counter links much of it: a blow sets it, further blows are ignored while
 * it runs, and it drives the blink. Damage only lowers hp; a later step finds it at zero, leaves a
 * death image and destroys the enemy, and on_destroy pays out the loot. Subclasses call on_create
 * and step from their own versions and add behaviour around them.
 */
#include "enemies/enemy.hpp"

#include <algorithm>
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "foundation/audio.hpp"
#include "foundation/feats.hpp"
#include "foundation/video.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
// The same two lines bound both x and y.
constexpr double clamp_low = 36, clamp_high = 140;
constexpr int hit_blink = 30, gauntlet_blink = 16;
constexpr double min_damage = 0.5;
constexpr double jitter = 0.25;
constexpr int vampirism = 0;
constexpr int vampirism_chance = 10;
constexpr double turn_distance = 16;
constexpr int death_image_life = 32;
constexpr double walk_phase_rate = 8;
constexpr rt::Colour debug_green{0, 255, 0};
constexpr double shove = 0.5;
}  // namespace

void sound_vplay_unless_playing(rt::World& world, SoundName sound) {
    if (!sound_playing(world, sound)) sound_vplay(world, sound);
}

o_game* o_enemy::game() const {
    return find<o_game>();
}

o_hero* o_enemy::hero_here() const {
    return find<o_hero>();
}

// ---- Creation and the settling frame --------------------------------------------------------

Leg draw_leg(rt::Dice& dice, int frames, int spread) {
    // The heading is drawn before the length; swapping the draws would change the legs that a
    // given run of dice yields.
    const double direction = dice.between(0, 3) * 90.0;
    return {direction, frames + dice.real(spread)};
}

void o_enemy::on_create() {
    if (o_game* g = game()) perfect = g->castle.level_perfect[g->cell()] == 1 ? 1 : 0;
    flinch_init();
    // Subclasses set hp and money after this call returns, so settling waits a frame.
    settle.start(1);
}

void o_enemy::settle_hp_and_money() {
    // Taken before the doubling: a perfect centaur has maxhp 5 and hp 10.
    maxhp = hp;
    if (perfect) {
        if (money_doubles()) money *= 2;
        hp *= 2;
    }
    if (no_loot) money = 0;
    // Spreads money from three quarters to five quarters, rounded up: 18 becomes 22.5 less up to
    // 9, so 14 to 23. A kind whose money does not double keeps its exact sum.
    if (money_doubles()) money = std::ceil(money + money * jitter - dice().real(money * 0.5));
}

// ---- Every frame ----------------------------------------------------------------------------

void o_enemy::step() {
    // Comes first, so the rest of the step sees a position inside the room.
    clamp_to_room();
    flinch_step(*this);
    enemy_has_zero_hp();
    depth = static_cast<int>(-y);
    enemy_damaged_blink();
    if (!boss) animate_20();
    if (dir_cd > 0) --dir_cd;
}

void o_enemy::clamp_to_room() {
    if (!clamped()) return;
    // Standing on a clamp line and still heading out is meeting the wall as much as crossing it.
    bool on_x = false, on_y = false;
    // On the line itself only an outward heading counts, or an enemy walking back in would meet
    // the wall again. At x 35.8 with hspeed -0.2 it is put on 36 and turned round.
    if (x < clamp_low || (x == clamp_low && hspeed() < 0)) x = clamp_low, on_x = true;
    if (x > clamp_high || (x == clamp_high && hspeed() > 0)) x = clamp_high, on_x = true;
    if (y < clamp_low || (y == clamp_low && vspeed() < 0)) y = clamp_low, on_y = true;
    if (y > clamp_high || (y == clamp_high && vspeed() > 0)) y = clamp_high, on_y = true;
    // One call covers a corner, with both flags set.
    if (on_x || on_y) meet_wall(on_x, on_y);
}

void o_enemy::step_end() {
    // Bosses are held only at the start of their step: the bandit reads the lines it runs past.
    if (boss || !clamped()) return;
    // Catches moves made after step, such as a shove, without calling meet_wall.
    x = std::clamp(x, clamp_low, clamp_high);
    y = std::clamp(y, clamp_low, clamp_high);
}

void o_enemy::meet_wall(bool on_x, bool on_y) {
    if (on_x) set_hspeed(-hspeed());
    if (on_y) set_vspeed(-vspeed());
}

void o_enemy::enemy_damaged_blink() {
    if (hit > 0) {
        --hit;
        // The sine of the frame count in radians hides and shows the enemy for three or four
        // frames at a time: hidden at 29, shown from 28 to 26, hidden again at 25.
        visible = std::sin(static_cast<double>(hit)) > 0;
    }
    // Not an else: when hit has just dropped to 0 the sine is 0 and would leave the enemy hidden.
    // It also resets visible and the blend on each unhurt step, so a subclass must write its own
    // values after the parent's step.
    if (hit == 0) {
        visible = true;
        image_blend = rt::white;
    }
}

void o_enemy::animate_20() {
    // Brings a negative facing into 0..3, so -1 becomes 3.
    dir = ((dir % 4) + 4) % 4;
    if (animated) {
        if (x == xprevious && y == yprevious && speed() == 0)
            anim_frame_delta = anim_frame = 0;
        else
            anim_frame_delta = speed() / walk_phase_rate;
        anim_frame = std::fmod(anim_frame + anim_frame_delta, 4.0);
        // The sheet holds four walking pictures per facing, with the still ones from still_picture
        // on. Facing 2 at anim_frame 1.7 shows picture 9.
        image_index = anim_frame_delta == 0 ? still_picture + dir : dir * 4 + std::floor(anim_frame);
    }
}

double o_enemy::turn_to_player() {
    if (o_hero* h = hero_here()) {
        rt::Vec2 hc = h->centre();
        // Closer than this it keeps its heading instead of swinging about as the centres pass each
        // other. Farther off it takes the nearest eighth turn: 100 degrees gives 90.
        if (rt::distance_to_box(hc, box()) > turn_distance)
            set_direction(std::round(rt::point_direction(centre(), hc) / 45.0) * 45.0);
    }
    return direction();
}

double o_enemy::angle_to_hero() const {
    o_hero* h = hero_here();
    // Without a hero the current heading stands in, so callers need no null check.
    return h ? rt::point_direction(centre(), h->centre()) : direction();
}

void o_enemy::animate_20_as(double walk_speed) {
    dir = ((dir % 4) + 4) % 4;
    if (!animated) return;
    // The pace of the legs comes from the argument, not from the real speed, and there is no still
    // picture.
    anim_frame_delta = walk_speed / walk_phase_rate;
    anim_frame = std::fmod(anim_frame + anim_frame_delta, 4.0);
    image_index = dir * 4 + std::floor(anim_frame);
}

void o_enemy::refresh_facing_to(double angle) {
    // A facing is held until step has counted dir_cd down, so a heading near a boundary does not
    // flicker between two pictures.
    if (dir_cd != 0) return;
    // The remainder folds the last eighth turn back to 0: 330 / 90 rounds to 4, which becomes 0.
    dir = static_cast<int>(std::lround(angle / 90.0)) % 4;
    dir_cd = dir_cd_max;
}

int o_enemy::facing_of_direction() const {
    return static_cast<int>(std::lround(direction() / 90.0)) % 4;
}

void o_enemy::refresh_facing(int period) {
    if (dir_cd != 0) return;
    dir = facing_of_direction();
    // A positive period replaces the usual hold time; refresh_facing_to shares the same countdown.
    dir_cd = period > 0 ? period : dir_cd_max;
}

// ---- Damage ---------------------------------------------------------------------------------

void o_enemy::take_hero_hit(const rt::Instance& source, double attack_dmg, bool gauntlet, double push) {
    // Set before the early return, so even an ignored blow makes a later death count as the
    // player's.
    killed_by_player = true;
    // This also keeps the kill counter below from counting one enemy twice, since a killing blow
    // leaves hit running.
    if (invulnerable || hit > 0) return;
    o_game* g = game();
    double damage = attack_dmg;
    if (auto* arrow = dynamic_cast<const o_attack_arrow*>(&source)) damage += arrow->speed();
    if (g)
        for (double bonus : g->blade_stat) damage += bonus;
    // Blade bonuses may be negative: 2 + 0.5 - 3 gives -0.5, which becomes 0.5. A small positive
    // result is left alone.
    if (damage <= 0) damage = min_damage;
    // Replaces the whole sum for a boss, so it loses 1 or 2 however strong the attack is.
    if (boss) damage = 1 + (g && g->blade_complite ? 1 : 0);
    hp -= damage;
    hit = gauntlet ? gauntlet_blink : hit_blink;
    sound_vplay(world(), snd_enemy_hit);
    image_blend = rt::red;
    if (g && g->ability == vampirism && dice().one_in(vampirism_chance)) {
        if (o_hero* h = hero_here()) h->hp = std::min(h->hp + 1, h->hp_max);
        sound_vplay_unless_playing(world(), snd_pumpkin);
    }
    flinch_collide(*this, source, push);
    bleed();
    if (hp <= 0)
        if (Feats* feats = globals().feats) {
            feats->counters.monster_kill += 1;
            feats->achievements_check("monster_killer");
        }
}

void o_enemy::take_hazard_hit(const rt::Instance& hazard, double hazard_speed) {
    // Shares the blink with hero hits, so either kind of blow shields against the other for a
    // while.
    if (hit != 0) return;
    hp -= 1;
    hit = hit_blink;
    sound_vplay(world(), snd_enemy_hit);
    image_blend = rt::red;
    flinch_collide(*this, hazard, 0.6 * hazard_speed);
    bleed();
}

void o_enemy::count_knife_kill() {
    // Meaningful only after the knife's damage has been taken off hp.
    if (hp > 0) return;
    if (Feats* feats = globals().feats) {
        feats->counters.knife_kills += 1;
        feats->achievements_check("knife_killer1");
        feats->achievements_check("knife_killer2");
    }
}

void o_enemy::swallow() {
    killed_by_player = false;
    no_loot = true;
    star_flash();
    // star_flash has to come before this move, while the enemy is still in its place.
    x = -9000;
    destroy();
    // Asked after destroy, so that the room is judged without this enemy.
    if (o_game* g = game()) g->room_check_status();
}

// ---- Pushing --------------------------------------------------------------------------------

void o_enemy::on_enemy(o_enemy& other) {
    if (flying || other.flying) return;
    push_apart(other);
}

rt::Vec2 o_enemy::unshoved_centre() const {
    // Takes back this frame's shoves, so pairs compare where enemies stood before pushing and the
    // order of the pairs does not matter. An enemy at 50 shoved to 50.5 by one at 49.9 still
    // counts as left of one at 50.2.
    return shove_frame_ == world().frame() ? centre() - shove_ : centre();
}

void o_enemy::push_apart(o_enemy& other) {
    rt::Vec2 mine = unshoved_centre(), theirs = other.unshoved_centre();
    // The first shove of a frame starts a new sum; later ones add to it.
    if (shove_frame_ != world().frame()) shove_ = {}, shove_frame_ = world().frame();
    rt::Vec2 by{mine.x < theirs.x ? -shove : shove, mine.y < theirs.y ? -shove : shove};
    // Moves this enemy only; the other one's share is left to its own call.
    x += by.x;
    y += by.y;
    shove_ = shove_ + by;
}

// ---- Death ----------------------------------------------------------------------------------

void o_enemy::enemy_has_zero_hp() {
    // The alive test keeps a second call from paying out and leaving an image again.
    if (hp > 0 || !alive()) return;
    // Runs before the death image is made, so a kind can still change its picture; the ghost drops
    // its disguise here.
    before_death();
    if (!boss) {
        o_enemy_death& image = create<o_enemy_death>(x, y);
        // Remembers the kind, so that the death image can raise the same enemy again.
        image.soul = object_number_of(*this);
        image.sprite = death_picture();
        image.image_index = image_index;
    }
    if (o_game* g = game()) g->money_collected += money;
    sound_vplay_unless_playing(world(), snd_enemy_death);
    destroy();
    if (o_game* g = game()) g->room_check_status();
}

int o_enemy::monster_index() const {
    o_game* g = game();
    if (!g) return -1;
    int number = object_number_of(*this);
    auto at = std::find(g->monster_list.begin(), g->monster_list.end(), number);
    // -1 also stands for a kind that is not in the list, and count_kill skips it.
    return at == g->monster_list.end() ? -1 : static_cast<int>(at - g->monster_list.begin());
}

void o_enemy::on_destroy() {
    // With hp left it was removed, not killed, as when a polymorph takes back its form: no loot
    // and no kill.
    if (hp > 0) return;
    if (!no_loot) {
        // One in six drops a gem. At Halloween a quarter of the rest, 5 in 24 overall, drop a
        // skeleton, except skeletons themselves, which would otherwise keep replacing each other.
        if (dice().one_in(6))
            drop_loot(objnum::gem);
        else if (globals().halloween == 1 && object_number_of(*this) != objnum::skeleton && dice().one_in(4))
            drop_loot(objnum::skeleton);
        enemy_drop_money(world(), box_centre(), money);
    }
    if (killed_by_player) count_kill();
}

void o_enemy::count_kill() {
    int index = monster_index();
    if (index >= 0 && index < monster_list_size)
        globals().monster_killcount[static_cast<std::size_t>(index)] += 1;
}

// ---- Drawing --------------------------------------------------------------------------------

void o_enemy::draw(rt::Painter& painter) {
    if (shadow) painter.sprite(s_shadow16, 0, x, y);
    flicker_draw(*this, painter);
    if (globals().debug && shows_debug_bar()) {
        rt::Box b = box();
        double top = b.top - 4;
        // The painter's colour outlives this call, so it is put back afterwards.
        rt::Colour was = painter.colour;
        painter.colour = rt::black;
        painter.rect(b.left, top, b.left + maxhp * 2, top + 3);
        painter.colour = debug_green;
        // Two pixels per hit point; hp below zero would draw the bar backwards.
        painter.rect(b.left, top, b.left + std::max(0.0, hp) * 2, top + 3);
        painter.colour = was;
    }
}

// ---- The death image ------------------------------------------------------------------------

void o_enemy_death::on_create() {
    image_speed = 0;
}

void o_enemy_death::step() {
    Object::step();
    if (!resurrecting) {
        ++t;
        if (t > death_image_life) {
            if (resurrect)
                resurrecting = 1;
            else
                destroy();
        }
        return;
    }
    --t;
    if (t <= 0) {
        // The raised enemy is marked after creation but before its money settles, so it is worth
        // nothing.
        if (rt::Instance* raised = create_numbered(world(), soul, x, y))
            if (auto* enemy = dynamic_cast<o_enemy*>(raised)) enemy->no_loot = true;
        destroy();
    }
}

void o_enemy_death::draw(rt::Painter& painter) {
    painter.sprite(s_shadow16, 0, x, y);
    // Flickers by skipping frames: t from 1 to 4 is not drawn, 5 to 8 is.
    if (std::sin(t / 1.4) > 0) return;
    // The picture's origin is its top-left corner; its halves drift apart by t.
    int w = sprite_width(), h = sprite_height(), half = w / 2;
    painter.sprite_part(sprite, image_index, 0, 0, half, h, x - t / 2.0, y, rt::white, 1);
    // An odd width gives its extra column to this half.
    painter.sprite_part(sprite, image_index, half, 0, w - half, h, x + half + t / 2.0, y, rt::white, 1);
}

}  // namespace hk
