#pragma once
// Which enemy kinds a run meets: the monster list (kill counters, names, the kill report), the
// pool of kinds still locked and the unlocked list, and the placing of a room plan's enemies
// under the room's cap.

#include <array>
#include <optional>
#include <vector>

#include "castle/object_numbers.hpp"
#include "foundation/globals.hpp"

namespace hk {

class o_game;

/// The kinds with a kill counter, in the order of their counters: the place of a kind is its
/// monster index, and its name is text 130 + that index.
inline constexpr std::array<int, monster_list_size> monster_list_numbers{
    objnum::goblin,        objnum::ghost,      objnum::lich,      objnum::mummy,    objnum::harpy,
    objnum::centaur,       objnum::spider,     objnum::lamia,     objnum::golem,    objnum::minotaur,
    objnum::salamander,    objnum::reanimator, objnum::polymorph, objnum::gargoyle, objnum::doppelganger,
    objnum::fallen_heroes, objnum::villain,    objnum::skeleton};
inline constexpr int monster_name_text = 130;

/// The kinds a run starts with, and the eleven that the run's progress unlocks one by one.
inline constexpr std::array<int, 3> starting_enemies{objnum::goblin, objnum::ghost, objnum::lich};
inline constexpr std::array<int, 11> lockable_enemies{
    objnum::mummy,      objnum::harpy,     objnum::centaur,     objnum::spider,
    objnum::lamia,      objnum::golem,     objnum::minotaur,    objnum::salamander,
    objnum::reanimator, objnum::polymorph, objnum::doppelganger};

inline constexpr int progress_max = 10;
inline constexpr int progress_new_run = -2;
/// A room plan places at most this many enemies beyond the run's progress.
inline constexpr int enemy_cap_base = 2;
/// Pattern objects stay this far (centre to centre) from the hero.
inline constexpr double enemy_hero_distance = 32;

/// Fills a monster list in the order of its counters.
void monster_list_define(std::vector<int>& monster_list);
/// The monster index of a listed kind; nothing for a kind without a counter.
std::optional<int> monster_object_to_index(int object_number);
/// The kills of the run so far, of every listed kind but the last (the skeleton); 0 without a run.
int monster_count_kills(rt::World& world);

/// The lockable kinds that the unlocked list does not hold yet.
void enemy_pool_create(o_game& game);
/// One step of the run's progress: a kind from the pool is unlocked, and at 3, 5, 7 and 9 the
/// omen shows once the status line is free (not while a progress code is being started).
void progress_plus(o_game& game);

/// Makes a room plan's object at the room tile whose corner is (x, y), while the room holds fewer
/// enemies than its cap, the tile is free and the hero is not too near; locks the tile. A room
/// that is only checked gets no object, only what making it would leave (nothing is returned).
rt::Instance* enemy_create(o_game& game, double x, double y, int object_number);
/// Stands in the room's unlocked kind (always the same one in a room) for a kind still locked.
rt::Instance* enemy_replace(o_game& game, int code, double x, double y);
/// A random unlocked kind other than the excluded one at (x, y), without cap or tile rules.
rt::Instance* enemy_create_ext(o_game& game, int seed, double x, double y, int excluded);

/// True when the kind of that number may appear in rooms of this run.
bool enemy_unlocked(const Globals& globals, int object_number);

}  // namespace hk
