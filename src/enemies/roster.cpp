/*
 * Tracks which enemy kinds a run has unlocked and turns a room plan's requests into enemies.
 * Progress moves kinds from the locked pool to the unlocked list, and that list supplies the
 * substitutes for locked kinds. Placing goes through enemy_create, which applies the cap, tile and
 * distance rules; enemy_create_ext goes round them.
 */
#include "enemies/roster.hpp"

#include <algorithm>
#include <cmath>

#include "castle/run.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr int omen_first_text = 60;  // "Clouds are gathering", then one text for every second step
constexpr int polymorph_tries = 51;

bool omen_at(int progress) {
    return progress == 3 || progress == 5 || progress == 7 || progress == 9;
}
}  // namespace

void monster_list_define(std::vector<int>& monster_list) {
    monster_list.assign(monster_list_numbers.begin(), monster_list_numbers.end());
}

std::optional<int> monster_object_to_index(int object_number) {
    auto at = std::find(monster_list_numbers.begin(), monster_list_numbers.end(), object_number);
    if (at == monster_list_numbers.end()) return std::nullopt;
    return static_cast<int>(at - monster_list_numbers.begin());
}

int monster_count_kills(rt::World& world) {
    // Without a run there are no counters to read, so this test comes before the context is used.
    if (!world.exists<o_game>()) return 0;
    const auto& kills = static_cast<Globals*>(world.context())->monster_killcount;
    int total = 0;
    // Written as i + 1 < size so that an empty list does not wrap round below zero.
    for (std::size_t i = 0; i + 1 < kills.size(); ++i) total += kills[i];
    return total;
}

bool enemy_unlocked(const Globals& globals, int object_number) {
    const std::vector<int>& list = globals.unlocked_enemies;
    return std::find(list.begin(), list.end(), object_number) != list.end();
}

void enemy_pool_create(o_game& game) {
    // Rebuilt from nothing, so calling it again adds no duplicates.
    game.enemy_pool.clear();
    for (int kind : lockable_enemies)
        if (!enemy_unlocked(game.globals(), kind)) game.enemy_pool.push_back(kind);
}

void progress_plus(o_game& game) {
    if (game.progress >= progress_max) return;
    game.progress += 1;
    if (!game.enemy_pool.empty()) {
        // Shuffling the whole pool and taking its front makes the unlocked kind random. The pool
        // may run out before progress does: from -2 to 10 there are twelve steps for eleven kinds.
        game.dice().shuffle(std::span<int>(game.enemy_pool));
        game.globals().unlocked_enemies.push_back(game.enemy_pool.front());
        game.enemy_pool.erase(game.enemy_pool.begin());
    }
    // Progress 3, 5, 7 and 9 give texts 60, 61, 62 and 63.
    if (game.globals().game_password.empty() && omen_at(game.progress))
        // After the message of the artefact that brought the step, which is set next.
        game.message_after(omen_first_text + (game.progress - 3) / 2);
}

rt::Instance* enemy_create(o_game& game, double x, double y, int object_number) {
    // The cap grows with progress: at 3 a room takes 5 enemies, at -2 it takes none.
    if (game.enemy_count() >= enemy_cap_base + game.progress) return nullptr;
    // Tiles are 16 wide and start at 32, so x = 80 is column 3. Rounding down puts x = 24 in
    // column -1, where cutting off the fraction would give 0.
    const int column = static_cast<int>(std::floor((x - 32) / 16));
    const int row = static_cast<int>(std::floor((y - 32) / 16));
    if (!game.rc_space_free(column, row)) return nullptr;
    if (o_hero* hero = game.hero.get()) {
        if (std::hypot(hero->x + 8 - (x + 8), hero->y + 8 - (y + 8)) < enemy_hero_distance) return nullptr;
    }
    // Locked before the checking branch, so a room that is only checked uses up its tiles just as
    // a real one does.
    game.rc_space_lock(column, row);
    if (game.checking_room) {
        game.place_unmade(object_number, x, y);
        return nullptr;
    }
    return create_numbered(game.world(), object_number, x, y);
}

rt::Instance* enemy_replace(o_game& game, int /*code*/, double x, double y) {
    const std::vector<int>& list = game.globals().unlocked_enemies;
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    // The sum is fixed by the room, so the choice holds while the list is unchanged: a sum of 7
    // with 3 kinds picks index 1.
    int kind = list[static_cast<std::size_t>((game.xx + game.yy + game.zz) % n)];
    // The reanimator never stands in for another kind.
    if (kind == objnum::reanimator) kind = objnum::lich;
    return enemy_create(game, x, y, kind);
}

rt::Instance* enemy_create_ext(o_game& game, int seed, double x, double y, int excluded) {
    const std::vector<int>& list = game.globals().unlocked_enemies;
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    int i = seed + game.xx + game.yy + game.zz + game.dice().between(0, n);
    for (int tries = 0; tries < polymorph_tries; ++tries) {
        // Moves on by one before each try and wraps at the end: with 5 kinds, 4 goes to 0. The
        // tries go round a list of up to 51 kinds completely, so a kind other than the excluded
        // one is found if there is one.
        i = ((i + n + 1) % n + n) % n;
        const int kind = list[static_cast<std::size_t>(i)];
        if (kind != excluded) return create_numbered(game.world(), kind, x, y);
    }
    return nullptr;
}

}  // namespace hk
