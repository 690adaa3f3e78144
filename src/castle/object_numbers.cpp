/*
 * Links object numbers to the kinds they stand for, through one constant table. Each row carries
 * plain function pointers for a kind's description, its creation and the dice draws of its
 * creation, so callers can work from a number without knowing the type. Lookups scan the table
 * from the top and take the first match, so a number or name given twice would reach only the
 * earlier row. A kind without a row cannot be created by number or by name.
 */
#include "castle/object_numbers.hpp"

#include <array>

// Each numbered kind's header; a kind joins the table below when it is written.
#include "enemies/bosses/bosses.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/gargoyles.hpp"
#include "enemies/ranged/ranged.hpp"
#include "enemies/villain/villain.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {
namespace {

struct Numbered {
    int number;
    // A function and not a reference, so the constant table can be built without touching the
    // descriptions themselves.
    const rt::KindInfo& (*kind)();
    rt::Instance& (*make)(rt::World&, double, double);
    void (*draw_as_made)(rt::World&, rt::Vec2);
};

// A kind whose making draws the play's dice draws them all in its `draw_at_creation`, which its
// creation applies; a room that is only checked takes the same draws and drops what they give.
template <typename T>
void draw_as_made(rt::World& world, rt::Vec2 at) {
    // Decided at compile time for each kind. One without a matching draw_at_creation gets an empty
    // function, and so does one whose version cannot be called with these arguments: it still
    // compiles, but draws nothing.
    if constexpr (requires { T::draw_at_creation(world, at); }) (void)T::draw_at_creation(world, at);
}

template <typename T>
constexpr Numbered numbered(int number) {
    // The lambda captures nothing, which is what lets it convert to the plain pointer in the row.
    return {number, &T::kind_info,
            [](rt::World& world, double x, double y) -> rt::Instance& { return world.create<T>(x, y); },
            &draw_as_made<T>};
}

// One row a kind: numbered<o_e_goblin>(objnum::goblin), ...
constexpr auto table = std::to_array<Numbered>({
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
    numbered<o_garg_stand_true>(objnum::garg_stand_true),
    numbered<o_garg_stand>(objnum::garg_stand),
    numbered<o_e_at_claw_rage>(objnum::claw_rage),
    numbered<o_e_at_claw>(objnum::claw),
    numbered<o_boss1champ>(objnum::fallen_heroes),
    numbered<o_e_gargoyle>(objnum::gargoyle),
    numbered<o_e_goblin>(objnum::goblin),
    numbered<o_e_ghost>(objnum::ghost),
    numbered<o_e_lich>(objnum::lich),
    numbered<o_e_mummy>(objnum::mummy),
    numbered<o_e_harpy>(objnum::harpy),
    numbered<o_e_centaur>(objnum::centaur),
    numbered<o_e_spider>(objnum::spider),
    numbered<o_e_lamia>(objnum::lamia),
    numbered<o_e_golem>(objnum::golem),
    numbered<o_e_minotaur>(objnum::minotaur),
    numbered<o_e_salamander>(objnum::salamander),
    numbered<o_e_reanimator>(objnum::reanimator),
    numbered<o_e_polymorph>(objnum::polymorph),
    numbered<o_e_doppel>(objnum::doppelganger),
    numbered<o_e_skeleton>(objnum::skeleton),
    numbered<o_fb_phase2>(objnum::villain),
});

const Numbered* row_of(int number) {
    for (const Numbered& row : table)
        if (row.number == number) return &row;
    return nullptr;
}

}  // namespace

// An unlisted number creates nothing and gives null, so the result has to be tested before use.
rt::Instance* create_numbered(rt::World& world, int number, double x, double y) {
    const Numbered* row = row_of(number);
    return row ? &row->make(world, x, y) : nullptr;
}

// Takes the same row as create_numbered but creates no instance. An unlisted number draws nothing,
// in step with the creation that would not happen either.
void draw_as_created(rt::World& world, int number, double x, double y) {
    if (const Numbered* row = row_of(number)) row->draw_as_made(world, {x, y});
}

// Answers from the kind's description alone, without an instance; an unlisted number belongs to no
// family.
bool numbered_is_a(int number, const rt::KindInfo& family) {
    const Numbered* row = row_of(number);
    return row && row->kind().is_a(family);
}

// The name must match exactly, and the first row bearing it is created; null when there is none.
rt::Instance* create_numbered_named(rt::World& world, std::string_view name, double x, double y) {
    for (const Numbered& row : table)
        if (row.kind().name == name) return &row.make(world, x, y);
    return nullptr;
}

int object_number_of(const rt::Instance& instance) {
    // Starts at the instance's own kind and climbs through its parents, so the nearest listed kind
    // wins: an unlisted kind derived from o_e_goblin would report the goblin's number. Kinds are
    // compared by address, which relies on kind_info handing out the same object each time.
    for (const rt::KindInfo* kind = &instance.kind(); kind; kind = kind->parent)
        for (const Numbered& row : table)
            if (&row.kind() == kind) return row.number;
    // Neither the kind nor an ancestor has a row.
    return -1;
}

}  // namespace hk
