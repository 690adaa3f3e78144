// Where the run meets the kinds of the hero's, the rooms' and the enemies' objects: the
// equipment in the HUD, the held artefacts, the abilities, the shops, the enemy family and the
// removal of a room's objects.

#include <charconv>

#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/enemy.hpp"
#include "enemies/ranged/ranged.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/families.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
constexpr double hud_column = 200;  // things at x 200 or more stand in the HUD
// Several removals move a thing here before destroying it, so that its last position is far from
// the room.
constexpr double out_of_view = -9000;
constexpr rt::Vec2 worn_armour_at{240, 72};
constexpr rt::Vec2 held_shield_at{240, 88};
constexpr rt::Vec2 code_armour_at{96, 128};
constexpr rt::Vec2 blue_fire_at{232, 112};
constexpr rt::Vec2 golden_sign_at{232, 128};
constexpr int hud_depth = -10000;
constexpr int jester_frames = 4;  // frames 0..3 are the jester masks
constexpr int armour_frame_base = 4;
// The last armour frame, reached by six points: 4 + 6 = 10. restore_armour holds higher values to
// it.
constexpr double forged_frame = 10;

// Only x decides. What is worn or held stands at x 232 or 240 and so is not in the room, which is
// how it outlives a room change.
bool in_room(const rt::Instance& thing) {
    return thing.x < hud_column;
}

// Destroys every instance of the kind wherever it stands, the HUD included; use remove_lying for
// kinds the hero can wear or hold.
template <typename T>
void remove_all(rt::World& world, bool move_out = false) {
    for (T& thing : world.each<T>()) {
        if (move_out) thing.x = out_of_view;
        thing.destroy();
    }
}

template <typename T>
void remove_lying(rt::World& world) {
    for (T& thing : world.each<T>()) {
        if (!in_room(thing)) continue;
        thing.x = out_of_view;
        thing.destroy();
    }
}
}  // namespace

int o_game::enemy_count() const {
    // One of the two parts is normally zero: rooms really built have instances, rooms only checked
    // have the counter.
    return world().count<o_enemy>() + unmade_enemies;
}

void o_game::place_unmade(int object_number, double at_x, double at_y) {
    draw_as_created(world(), object_number, at_x, at_y);
    // The kind test accepts every kind derived from o_enemy. The counter is only raised here;
    // remove_old_room sets it back to 0 for the next room.
    if (numbered_is_a(object_number, o_enemy::kind_info())) ++unmade_enemies;
}

std::optional<ArmourPoints> o_game::worn_armour() const {
    // The cast gives null both for an empty reference and for an object of another kind, so one
    // test covers the two. Points are kept as doubles and cut to whole numbers, 2.9 showing as 2.
    const auto* worn = dynamic_cast<const o_armor*>(armor_instance.get());
    if (!worn) return std::nullopt;
    return ArmourPoints{static_cast<int>(worn->armor), static_cast<int>(worn->max_armor)};
}

SavedArmour o_game::armour_to_save() const {
    const auto* worn = dynamic_cast<const o_armor*>(armor_instance.get());
    // The empty result carries max_armor_real -2, the mark for no armour.
    if (!worn || armor_wearing == 0) return {};
    return {worn->armor,
            worn->max_armor,
            worn->max_armor_real,
            worn->points_durability,
            worn->points_dexterity,
            worn->points_speed};
}

int o_game::shield_to_save() const {
    const auto* held = dynamic_cast<const o_shield*>(shield_instance.get());
    return held ? held->type : -2;
}

// Call it only for armour that was really worn: the -2 mark is not tested here and, being below
// zero, would come back as a jester mask.
void o_game::restore_armour(const SavedArmour& saved) {
    o_armor& worn = create<o_armor>(worn_armour_at);
    worn.depth = hud_depth;
    worn.armor = saved.armor;
    worn.max_armor = saved.max_armor;
    worn.max_armor_real = saved.max_armor_real;
    worn.points_durability = saved.points_durability;
    worn.points_dexterity = saved.points_dexterity;
    worn.points_speed = saved.points_speed;
    // The picture follows what the armour was made as, not what is left of it.
    worn.image_index = saved.max_armor_real <= 0
                           ? dice().below(jester_frames)
                           : std::min(armour_frame_base + saved.max_armor_real, forged_frame);
    armor_instance = worn;
    armor_wearing = 1;
    armor_image = static_cast<int>(worn.image_index);
}

// Type sets both the frame, one lower, and the hit points: type 3 shows frame 2 and has 3 hit
// points. The hero's shield_image must match, so he has to exist before this call for it to be
// set.
void o_game::restore_shield(int type) {
    o_shield& held = create<o_shield>(held_shield_at);
    held.depth = hud_depth;
    held.type = type;
    held.image_index = type - 1;
    held.hp = type;
    held.hold();
    if (o_hero* h = hero.get()) h->shield_image = type - 1;
    shield_instance = held;
}

// Unlike restore_armour, this makes the armour inside the room and lets the hero's wear_armor put
// it on. Two points give frame 6.
void o_game::wear_code_armour(int armour) {
    o_armor& made = create<o_armor>(code_armour_at);
    made.armor = made.max_armor = made.max_armor_real = armour;
    made.image_index = armour == 0 ? dice().below(jester_frames) : armour_frame_base + armour;
    if (o_hero* h = hero.get()) h->wear_armor(made);
}

// Makes new objects on every call, so call it once, after both artefact flags are set.
void o_game::show_held_artefacts() {
    auto show = [&](int type, rt::Vec2 at) {
        o_artefact& shown = create<o_artefact>(at);
        shown.type = type;
        shown.hold(at.x, at.y);
    };
    if (artefact_bluefire) show(artefact_blue_fire, blue_fire_at);
    if (artefact_goldsign) show(artefact_golden_sign, golden_sign_at);
}

void o_game::init_abilities() {
    ability_init(*this);
}

bool o_game::is_water(const rt::Instance& thing) {
    return thing.kind().is_a(o_water::kind_info());
}

bool o_game::is_water_or_ice(const rt::Instance& thing) {
    return is_water(thing) || thing.kind().is_a(o_ice_tile::kind_info());
}

// Only adds to the counters and to curse_index, so they must be cleared before a fresh count. It
// looks at things still lying in the room, which remove_old_room destroys.
void o_game::count_followers() {
    if (rooms_was_checked) {
        for (o_e_minotaur& m : each<o_e_minotaur>()) {
            ++minotaurs;
            if (m.perfect) ++minotaurs_perfect;
        }
    }
    for (o_ability& orb : each<o_ability>()) {
        if (orb.ability < 0 || orb.ability >= ability_count ||
            !ability_bad[static_cast<std::size_t>(orb.ability)])
            continue;
        // One entry for each unit added to curses, so the list and the count must be changed
        // together.
        curse_index.push_back(orb.ability);
        ++curses;
    }
    // A mask is an armour with no points left. The one being worn is excluded by identity as well
    // as by place.
    for (o_armor& mask : each<o_armor>())
        if (mask.armor <= 0 && in_room(mask) && armor_instance.get() != &mask) ++jesters;
}

void o_game::remove_old_room() {
    rt::World& w = world();
    // A jingle may have frozen the enemies and their shots: they go like the rest.
    w.activate<o_enemy>();
    w.activate<o_dangerous_damager>();
    remove_lying<o_artefact>(w);
    // With a phantom present, gold still shown as flying text is paid into the purse before the
    // room goes. from_chars reads the leading number, "25" adding 25; text that starts otherwise,
    // even with a plus sign, adds 0.
    if (w.exists<o_phantom>()) {
        for (o_move_text& flying : each<o_move_text>()) {
            double gold = 0;
            std::from_chars(flying.text.data(), flying.text.data() + flying.text.size(), gold);
            money += gold;
        }
    }
    for (o_attack& attack : each<o_attack>()) {
        // Blade pages are the one attack kind that is kept through the room change.
        if (attack.kind().is_a(o_attack_blade_page::kind_info())) continue;
        attack.x = out_of_view;
        attack.destroy();
    }
    remove_all<o_enemy>(w);
    unmade_enemies = 0;
    remove_all<o_enemy_death>(w);
    remove_all<o_ladder>(w);
    remove_all<o_dangerous_damager>(w, true);
    remove_all<o_e_at_web>(w);
    remove_all<o_bubble>(w, true);
    remove_all<o_justobjects>(w);
    remove_all<o_block>(w);
    remove_all<o_water>(w);
    remove_all<o_unpassable>(w);
    // From here on kinds the hero may hold are involved, so only what lies in the room goes; his
    // worn armour at x 240 stays.
    remove_lying<o_armor>(w);
    remove_lying<o_shield>(w);
    // Pickups and loot of the room left: nothing a room holds survives it.
    remove_lying<o_fake_artefact>(w);
    remove_lying<o_ability>(w);
    remove_lying<o_potion_health>(w);
    remove_lying<o_potion_mana>(w);
    remove_lying<o_money>(w);
    remove_lying<o_gem>(w);
    remove_lying<o_jumpout>(w);
    remove_lying<o_book>(w);
    remove_lying<o_statue>(w);
}

}  // namespace hk
