#pragma once
// The parent of every enemy and boss: hit points and their elite doubling, the room clamp, the
// knock-back, the blink after a hit, the damage rules, pushing, death, loot and the kill count.
// Also the death image that a dying enemy leaves.

#include <cstdint>

#include "foundation/object.hpp"
#include "foundation/sounds.hpp"
#include "hero/actor.hpp"
#include "hero/hero.hpp"

namespace hk {

class o_game;
class o_hero;
class o_attack;
class o_bubble;
class o_ball;
class o_spikes;
class o_knives;
class o_block;
class o_water;
class o_unpassable;
class o_portal;

/// Two figures of a kind: the plain one and the perfect one.
template <typename T>
struct ByRank {
    T plain, perfect;
    constexpr const T& operator[](bool is_perfect) const { return is_perfect ? perfect : plain; }
};

/// A walker's straight stretch: the quarter turn it heads in and the frames it keeps to it.
struct Leg {
    double direction = 0;
    double frames = 0;
};
/// A walker's next stretch from the play's dice: one of the four ways first, then `frames` and
/// up to `spread` more.
Leg draw_leg(rt::Dice& dice, int frames, int spread);

/// The walk layout: four walking pictures per facing, then one still picture per facing.
inline constexpr int still_picture = 16;

class o_enemy : public Kind<o_enemy, Object>, public Flinch {
  public:
    double hp = 1;
    double maxhp = 1;   // hp before the elite doubling; the debug bar's length
    double hp_max = 1;  // bosses: full hit points, for the boss bar
    double money = 0;
    int hit = 0;  // frames of blink and immunity after a hit
    double dmg = 1;
    int damaging = 1;
    int perfect = 0;
    int boss = 0;
    int invulnerable = 0;
    bool no_loot = false;
    bool killed_by_player = false;
    int flying = 0;
    bool shadow = true;
    rt::Colour blood_color = rt::red;
    int dir = 0;  // facing: 0 right, 1 up, 2 left, 3 down
    int dir_cd = 0, dir_cd_max = 15;
    int animated = 0;
    double anim_frame = 0, anim_frame_delta = 0;
    int ambush = 0;

    Timer settle{this, 9, &o_enemy::settle_hp_and_money};
    Timer vulnerable_again{this, 10, &o_enemy::end_invulnerable};

    o_enemy();
    void on_create() override;
    void step() override;
    /// After the frame's motion: held on the clamp lines, so that a walker pressing into a wall is
    /// drawn still against it.
    void step_end() override;
    void on_destroy() override;
    void draw(rt::Painter& painter) override;

    /// The death check: removes an enemy whose hit points are gone, leaving its death image.
    void enemy_has_zero_hp();
    void enemy_damaged_blink();
    /// The walk animation of the 20-picture layout.
    void animate_20();
    /// Points `direction` at the hero in 45-degree steps (when he is more than 16 px away).
    double turn_to_player();
    /// The facing refresh: `dir` from `direction` (or from a given angle) while the cooldown allows.
    void refresh_facing(int period = -1);
    void refresh_facing_to(double angle);
    /// The walk animation's own call of a kind, advancing the phase as for a given speed.
    void animate_20_as(double walk_speed);
    /// The angle from the enemy's centre to the hero's centre.
    double angle_to_hero() const;
    /// The nearest quarter turn of `direction`.
    int facing_of_direction() const;

    /// One hit by the hero: the parent's damage rule for an attack of `dmg` (an arrow adds its
    /// speed), knock-back from `source` at `push`.
    void take_hero_hit(const rt::Instance& source, double attack_dmg, bool gauntlet, double push);
    /// What a hero attack does to this kind; the parent's damage rule unless a kind adds to it.
    virtual void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
        take_hero_hit(attack, attack_dmg, gauntlet, push);
    }
    /// The hazard hit shared by the ball, spikes, knives, lava and water.
    void take_hazard_hit(const rt::Instance& hazard, double hazard_speed);
    /// Swallowed by a portal: no loot, no kill, gone from the room.
    void swallow();

    /// After a killing touch of a ball, spikes or knives: the knife-kill feats.
    void count_knife_kill();
    /// The kind's place in the monster list, or -1 for a kind without one.
    int monster_index() const;

    o_game* game() const;
    o_hero* hero_here() const;

  protected:
    /// Reaching a clamp line is meeting the wall; the parent reverses the motion along that axis.
    virtual void meet_wall(bool on_x, bool on_y);
    /// Kinds whose death image shows another picture than their last one (the doppelganger).
    virtual rt::Sprite death_picture() const { return sprite; }
    /// Whether the room clamp holds it this frame.
    virtual bool clamped() const { return true; }
    /// Kinds that are not drawn with the hit-point bar in debug mode.
    virtual bool shows_debug_bar() const { return true; }
    /// The goblin keeps its money as it is.
    virtual bool money_doubles() const { return true; }
    /// Runs as the death check removes the enemy, before its death image (the ghost's disguise).
    virtual void before_death() {}
    /// Two drops of blood; the second a squirt when the hit was a killing one.
    void bleed();
    void star_flash();
    /// A piece of loot jumps out of the enemy.
    void drop_loot(int object_number);
    void count_kill();

  private:
    void settle_hp_and_money();
    void end_invulnerable() { invulnerable = 0; }
    void clamp_to_room();
    void push_apart(o_enemy& other);
    // This frame's shove from other walkers, so that both of a touching pair compare the
    // places they stood in before either moved.
    rt::Vec2 shove_;
    std::uint64_t shove_frame_ = 0;
    rt::Vec2 unshoved_centre() const;
    // What a walker meets in a room, and how each hurts, pushes or swallows it.
    Touch touch_enemy, touch_attack, touch_bubble, touch_ball, touch_spikes, touch_knives, touch_block,
        touch_water, touch_obstacle, touch_portal;
    void on_enemy(o_enemy& other);
    void on_attack(o_attack& attack);
    void on_bubble(o_bubble& bubble);
    void on_ball(o_ball& ball);
    void on_spikes(o_spikes& spikes);
    void on_knives(o_knives& knives);
    void on_block(o_block& block);
    void on_water(o_water& water);
    void on_obstacle(o_unpassable& obstacle);
    void on_portal(o_portal&) { swallow(); }
    void trap_hit(const rt::Instance& trap);
};

/// Starts a timer from the handler of a lower-numbered timer of the same instance. The frame's
/// timer pass reaches the later timer in the same pass and would count it down at once; this
/// keeps the frames it waits as many as it was given.
inline void start_chained(Timer& timer, int frames) {
    timer.start(frames + 1);
}
inline void start_chained(Timer& timer, double frames) {
    start_chained(timer, static_cast<int>(frames));
}

/// Plays a sound unless it is already playing.
void sound_vplay_unless_playing(rt::World& world, SoundName sound);

/// Scatters gold as coins of 100, 20, 5 and 1 at a point (a caller's picture centre).
void enemy_drop_money(rt::World& world, rt::Vec2 at, double amount);

/// The short-lived picture of a dead enemy, which a reanimator may raise.
class o_enemy_death final : public Kind<o_enemy_death, Object> {
  public:
    int t = 0;
    int soul = -1;  // object number of the dead kind
    int resurrect = 0;
    int resurrecting = 0;

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
};

}  // namespace hk
