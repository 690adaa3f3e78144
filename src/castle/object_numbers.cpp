#include "castle/object_numbers.hpp"

#include <array>

// Each numbered kind's header; a kind joins the table below when it is written.
#include "hero/abilities/abilities.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {
namespace {

struct Numbered {
    int number;
    const rt::KindInfo& (*kind)();
    rt::Instance& (*make)(rt::World&, double, double);
};

template <typename T>
constexpr Numbered numbered(int number) {
    return {number, &T::kind_info,
            [](rt::World& world, double x, double y) -> rt::Instance& { return world.create<T>(x, y); }};
}

// One row a kind: numbered<o_e_goblin>(objnum::goblin), ...
constexpr std::array table{
    numbered<o_gem>(objnum::gem),
    numbered<o_shield>(objnum::shield),
    numbered<o_armor>(objnum::armour),
    numbered<o_potion_mana>(objnum::mana_potion),
    numbered<o_potion_health>(objnum::health_potion),
    numbered<o_money>(objnum::coins),
    numbered<o_book>(objnum::book),
    numbered<o_knives_second>(objnum::knives_second),
    numbered<o_knives>(objnum::knives),
    numbered<o_hero_old_corpse>(objnum::hero_old_corpse),
};

}  // namespace

rt::Instance* create_numbered(rt::World& world, int number, double x, double y) {
    for (const Numbered& row : table)
        if (row.number == number) return &row.make(world, x, y);
    return nullptr;
}

int object_number_of(const rt::Instance& instance) {
    for (const rt::KindInfo* kind = &instance.kind(); kind; kind = kind->parent)
        for (const Numbered& row : table)
            if (&row.kind() == kind) return row.number;
    return -1;
}

}  // namespace hk
