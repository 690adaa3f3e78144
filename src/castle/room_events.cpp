// What comes into a room after it was built: an ambush at its doorways, the followers from the
// room left behind, and the minotaur that wanders into a cleared room.

#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/enemy.hpp"
#include "foundation/feats.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
constexpr int ambush_chance = 50;
constexpr int ambush_water_frames = 500;
constexpr int forge_wait = 300;
constexpr int minotaur_chance = 25;  // in 100
constexpr int side_redraws = 99;
constexpr int text_ambush = 72;
constexpr double ambush_goblin_speed = 0.4;

/// An ambush's monsters: a kind and how many of it.
struct AmbushParty {
    int kind;
    int count;
};
constexpr std::array<AmbushParty, 6> ambush_parties{{{objnum::goblin, 5},
                                                     {objnum::mummy, 4},
                                                     {objnum::centaur, 3},
                                                     {objnum::harpy, 2},
                                                     {objnum::ghost, 3},
                                                     {objnum::spider, 1}}};

/// Where the ambush and the wandering minotaur come in at a doorway, and where the water blocks it.
struct DoorwayPoints {
    Side side;
    rt::Vec2 ambush, minotaur, water;
    std::size_t lava;  // its slot in `lava`: left, top, right, bottom
};
constexpr std::array<DoorwayPoints, 4> doorway_points{{
    {Side::down, {88, 144}, {88, 144}, {88, 160}, 3},
    {Side::left, {34, 88}, {32, 88}, {18, 90}, 0},
    {Side::right, {144, 88}, {144, 88}, {160, 90}, 2},
    {Side::up, {88, 34}, {88, 32}, {88, 20}, 1},
}};

const DoorwayPoints& points_of(Side side) {
    return doorway_points[static_cast<std::size_t>(side) - 1];
}

/// Where followers appear, by the side where the hero came in: a minotaur, then an orb or a mask.
struct Arrival {
    rt::Vec2 minotaur, orb;
};
constexpr std::array<Arrival, 5> arrivals{{
    {{144, 88}, {152, 96}},  // at the right
    {{88, 144}, {96, 152}},  // at the bottom
    {{32, 88}, {40, 96}},    // at the left
    {{88, 32}, {96, 40}},    // at the top
    {{88, 88}, {96, 96}},    // in the centre
}};
}  // namespace

void o_game::roll_ambush() {
    const o_hero* h = hero.get();
    if (!h || h->no_controls != 0) return;
    if (dice().between(1, ambush_chance) == 1 && !(cell() == castle.start())) room_enemy_ambush();
}

void o_game::room_enemy_ambush() {
    const std::string& doors = castle.level_doors[cell()];
    if (doors.size() != 4 || doors.find('1') == std::string::npos) return;
    auto open = [&](Side s) { return doors[door_index(s)] == '1'; };
    Side side = Side::down;
    do {
        side = all_sides[static_cast<std::size_t>(dice().below(4))];
    } while (!open(side));
    message2(text_ambush);
    const AmbushParty party = ambush_parties[static_cast<std::size_t>(dice().below(6))];
    const rt::Vec2 at = points_of(side).ambush;
    for (int i = 0; i < party.count; ++i) {
        rt::Instance* made = create_numbered(world(), party.kind, at.x, at.y);
        if (!made || !made->kind().is_a(o_enemy::kind_info())) continue;
        static_cast<o_enemy*>(made)->ambush = 1;
        if (made->kind().is_a(o_e_goblin::kind_info())) {
            auto* goblin = static_cast<o_e_goblin*>(made);
            goblin->angry = 1;
            goblin->set_speed(ambush_goblin_speed);
        }
    }
    // A second ambush (the slot machine's) while the first one's water stands would leave
    // blocks that nothing removes, shutting the doorways for good.
    remove_ambush_water();
    for (const DoorwayPoints& p : doorway_points)
        if (open(p.side)) lava[p.lava] = ambush_water(p.water);
    ambush_ends.start(ambush_water_frames);
}

void o_game::remove_ambush_water() {
    for (Ref<Object>& block : lava) {
        if (Object* water = block.get()) water->destroy();
        block.reset();
    }
}

void o_game::bring_followers() {
    rt::Vec2 minotaur_at{88, 88}, orb_at{96, 96};
    if (mino_side == EntrySide::ladder) {
        // By a ladder they climb after the hero: to the room's ladder, or where he stands.
        const Object* ladder = find<o_ladder>();
        const o_hero* h = hero.get();
        const rt::Vec2 foot = ladder ? ladder->position() : h ? h->position() : rt::Vec2{88, 88};
        minotaur_at = foot;
        orb_at = foot + rt::Vec2{8, 8};
    } else {
        const auto side = static_cast<std::size_t>(std::clamp(static_cast<int>(mino_side), 0, 4));
        minotaur_at = arrivals[side].minotaur;
        orb_at = arrivals[side].orb;
    }
    // By a portal they come out of the air in the centre.
    const bool teleported = mino_side == EntrySide::centre;
    if (teleported && minotaurs > 0) create<o_fx_teleport>(rt::Vec2{96, 96});
    if (teleported && (curses > 0 || jesters > 0)) create<o_fx_teleport>(rt::Vec2{96, 96});
    for (int i = 0; i < minotaurs; ++i) {
        rt::Instance* made = create_numbered(world(), objnum::minotaur, minotaur_at.x, minotaur_at.y);
        if (made && i < minotaurs_perfect && made->kind().is_a(o_enemy::kind_info()))
            static_cast<o_enemy*>(made)->perfect = 1;
    }
    minotaurs = minotaurs_perfect = 0;
    for (int i = 0; i < curses && i < static_cast<int>(curse_index.size()); ++i) {
        o_ability& orb = create<o_ability>(orb_at);
        orb.ability = curse_index[static_cast<std::size_t>(i)];
        orb.image_index = orb.ability;
    }
    curses = 0;
    curse_index.clear();
    for (int i = 0; i < jesters; ++i) {
        o_armor& mask = create<o_armor>(orb_at);
        mask.armor = mask.max_armor = mask.max_armor_real = 0;
        mask.image_index = 0;
    }
    jesters = 0;
}

void o_game::wandering_minotaur() {
    const Cell here = cell();
    if (castle.room_has_boss(here.column, here.row, here.floor)) return;
    if (dice().real(100) > minotaur_chance) return;
    if (world().exists<o_anvil_menu>()) {
        minotaur_wanders.start(forge_wait);
        return;
    }
    if (world().exists<o_hero_corpse>() || enemy_count() > 0 || ability == ability_untrackable) return;
    const std::string& doors = castle.level_doors[here];
    if (doors.size() != 4 || doors == "0000") return;
    static constexpr std::array<Side, 4> by_draw{Side::down, Side::left, Side::right, Side::up};
    Side side = by_draw[static_cast<std::size_t>(dice().between(0, 3))];
    for (int redraw = 0; doors[door_index(side)] != '1'; ++redraw) {
        if (redraw == side_redraws) return;
        side = by_draw[static_cast<std::size_t>(dice().between(0, 3))];
    }
    const rt::Vec2 at = points_of(side).minotaur;
    create_numbered(world(), objnum::minotaur, at.x, at.y);
    if (Feats* feats = globals().feats) feats->counters.mino_come += 1;
}

}  // namespace hk
