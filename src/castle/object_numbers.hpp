#pragma once
// Object numbers: how the game's tables name a kind (the room plans, the enemy pool and the unlocked
// list, the loot carriers, the run save). The numbers are the game's own and never change.

#include "runtime/world.hpp"

namespace hk::objnum {

inline constexpr int gem = 69;
inline constexpr int shield = 70;
inline constexpr int armour = 71;
inline constexpr int mana_potion = 73;
inline constexpr int health_potion = 74;
inline constexpr int coins = 79;
inline constexpr int knives_second = 92;  // the second knife trap: `o_knives` with another picture
inline constexpr int knives = 93;
inline constexpr int hero_old_corpse = 96;  // so that a raised death image brings the corpse back
inline constexpr int fallen_heroes = 109;
inline constexpr int garg_stand_true = 114;
inline constexpr int garg_stand = 115;
inline constexpr int claw_rage = 124;
inline constexpr int claw = 125;
inline constexpr int gargoyle = 129;
inline constexpr int goblin = 130;
inline constexpr int ghost = 131;
inline constexpr int lich = 132;
inline constexpr int mummy = 133;
inline constexpr int harpy = 134;
inline constexpr int centaur = 136;
inline constexpr int spider = 137;
inline constexpr int lamia = 138;
inline constexpr int golem = 139;
inline constexpr int minotaur = 140;
inline constexpr int salamander = 141;
inline constexpr int reanimator = 142;
inline constexpr int polymorph = 143;
inline constexpr int doppelganger = 144;
inline constexpr int skeleton = 145;
inline constexpr int book = 178;
inline constexpr int villain = 209;  // the final boss's second phase

}  // namespace hk::objnum

namespace hk {

/// Makes the kind of an object number at (x, y); nothing for a number that names no kind.
rt::Instance* create_numbered(rt::World& world, int number, double x, double y);

/// Draws from the play's dice what making the kind of an object number at (x, y) would draw, in
/// the same order, without making it.
void draw_as_created(rt::World& world, int number, double x, double y);

/// Whether the kind of an object number is of that family; false for a number that names no kind.
bool numbered_is_a(int number, const rt::KindInfo& family);

/// Makes the numbered kind of that name (as "o_e_goblin") at (x, y); nothing for another name.
rt::Instance* create_numbered_named(rt::World& world, std::string_view name, double x, double y);

/// The object number of an instance's kind (its own or its nearest numbered parent's), or -1.
int object_number_of(const rt::Instance& instance);

}  // namespace hk
