/*
 * Reacts when the hero touches the orb, portal, ladder or a chest, and moves the phantom that
 * takes his gold. The touch handlers first test the hero's state and key, then look up o_game,
 * which holds the run's cell, money and castle grids. Portal and ladder both call
 * room_check_status, write the target cell and entry side into o_game, and then let room_change
 * rebuild the room. A chest learns from the castle grids whether it was opened before, and writes
 * there when the hero opens it. Orb and portal share one test for a whole sword and five jewels.
 */
#include "hero/features/features.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "hero/actor.hpp"
#include "hero/effects/effects.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
constexpr double use_reach = 4;
// The value of o_game::ability that makes a portal wait for "c"; with other abilities coming close
// is enough.
constexpr int caution = 2;
constexpr int portal_immunity = 60;
constexpr double evil_arrival_y = 120;
constexpr rt::Vec2 star_at{88, 88};
constexpr double ladder_opening_rate = 0.1;
constexpr double chest_push = 0.5;
constexpr double phantom_pull = 0.01;
// Half-open window: the theft happens from 95 up to, but not at, 97.
constexpr double phantom_steal_from = 95, phantom_steal_to = 97;
constexpr double room_right_edge = 192;
constexpr rt::Vec2 hud_gold{212, 204};

constexpr int text_orb = 15;

/// The enemies that chests and slot machines may throw out.
constexpr std::array<int, 6> loot_enemies{objnum::ghost, objnum::goblin,  objnum::lich,
                                          objnum::harpy, objnum::centaur, objnum::minotaur};

// Null when the world keeps no feats, so callers test the result before they count.
FeatCounters* feat_counters(const Object& self) {
    Feats* feats = self.globals().feats;
    return feats ? &feats->counters : nullptr;
}

/// The sword is whole and all five jewels are held.
bool ready_for_the_villain(const o_game& game) {
    return std::all_of(game.blade.begin(), game.blade.end(),
                       [](Fragment f) { return f == Fragment::assembled; }) &&
           std::all_of(game.artefact.begin(), game.artefact.end(), [](int a) { return a == 1; });
}
}  // namespace

bool hero_works(const Object& feature, const o_hero& hero) {
    return hero.works(feature);
}

// Unlike hero_works, this measures no distance: it relies on being called from a touch handler.
bool hero_presses_c(const Object& feature, const o_hero& hero) {
    return !hero.dead() && get_control_pressed(feature.world(), Control::c);
}

// ---- Crystal orb ------------------------------------------------------------------------------

o_sphere::o_sphere() : touch_hero{this, &o_sphere::on_hero} {}

void o_sphere::on_create() {
    sprite = s_sphere;
    image_speed = 0.1;
    o_justobjects::on_create();
}

void o_sphere::step() {
    depth = static_cast<int>(-y + 8);
}

void o_sphere::on_hero(o_hero& hero) {
    if (!hero_works(*this, hero)) return;
    o_game* game = find<o_game>();
    if (!game) return;
    FeatCounters* feats = feat_counters(*this);
    if (feats) feats->use_sphere_or_blade = 1;
    // The message comes before the length test, so a text too short to name a cell is still shown
    // but marks nothing on the map.
    game->message2(text_orb, text);
    // "c r f": column and row from 1, then the floor.
    if (text.size() >= 5) {
        // Cell takes the floor first, then column and row from 0: "3 5 2" becomes floor 2, column
        // 2, row 4. The search below keeps a second gaze from adding the same cell again.
        Cell seen{text[4] - '0', text[0] - '1', text[2] - '1'};
        if (std::find(game->coordinates.begin(), game->coordinates.end(), seen) == game->coordinates.end())
            game->coordinates.push_back(seen);
    }
    if (feats) {
        if (ready_for_the_villain(*game)) feats->last_portal_travel = 1;
        feats->sphere_used = 1;
    }
}

// ---- Portal -----------------------------------------------------------------------------------

o_portal::o_portal() : touch_hero{this, &o_portal::on_hero} {}

void o_portal::on_create() {
    o_game* game = find<o_game>();
    // evil() reads this sprite back, so the kind of portal is settled at creation; gaining the
    // last jewel does not by itself change a portal already standing.
    sprite = game && ready_for_the_villain(*game) ? s_portal_evil : s_portal;
    image_speed = 0.25;
    o_justobjects::on_create();
    // Set after the base's on_create, so nothing done there can replace it.
    depth = flat_on_the_floor;
}

bool o_portal::evil() const {
    return sprite == s_portal_evil;
}

void o_portal::on_hero(o_hero& hero) {
    if (hero.dead()) return;
    rt::Vec2 centre{hero.x + 8, hero.y + 8};
    if (rt::distance_to_box(centre, box()) >= use_reach) return;
    o_game* game = find<o_game>();
    if (!game) return;
    // Only the caution ability asks for the key here, which is why this handler measures the
    // distance itself instead of calling hero_works.
    if (game->ability == caution && !get_control_pressed(world(), Control::c)) return;
    // Called while xx, yy and zz still name the room being left; the lines below overwrite them.
    game->room_check_status();
    if (evil()) {
        // The castle counts the villain's column and row from 0 while xx and yy count from 1; the
        // floor needs no shift.
        game->xx = game->castle.boss2_x + 1;
        game->yy = game->castle.boss2_y + 1;
        game->zz = game->castle.boss2_floor;
        hero.y = evil_arrival_y;
    } else {
        game->xx = xx;
        game->yy = yy;
        game->zz = zz;
    }
    // Minotaurs still on their way stay behind, the perfect ones among them too.
    game->minotaurs = game->minotaurs_perfect = 0;
    if (FeatCounters* feats = feat_counters(*this)) feats->use_portal = 1;
    sound_vplay(world(), snd_portal);
    // Broken portals: the castle counts the hero in the target room while he stays in this one.
    if (globals().settings.broken_portals != 0) return;
    hero.hit = portal_immunity;
    game->new_room_side = EntrySide::centre;
    // Fetched while the portal still exists, because the star is created after room_change has
    // removed it.
    rt::World& w = world();
    game->room_change();  // removes this portal
    w.create<o_fx_star>(star_at);
}

// ---- Ladder -----------------------------------------------------------------------------------

o_ladder::o_ladder() : touch_hero{this, &o_ladder::on_hero} {}

void o_ladder::on_create() {
    sprite = s_ladder;
    image_speed = 0;
    image_index = dir;
    enabled = true;
    o_justobjects::on_create();
}

// Has to follow on_create, which enables the ladder. The speed of 0 holds the first frame until
// start_opening sets it running, and on_animation_end then calls settle.
void o_ladder::close_until_cleared() {
    sprite = dir == 0 ? s_ladder_down_animation : s_ladder_up_animation;
    image_index = 0;
    image_speed = 0;
    enabled = false;
}

void o_ladder::start_opening() {
    // An enabled ladder shows its direction by its frame, which on_hero reads; animating it would
    // change where it leads.
    if (enabled) return;
    image_speed = ladder_opening_rate;
}

void o_ladder::on_animation_end() {
    settle();
}

void o_ladder::settle() {
    sprite = s_ladder;
    image_speed = 0;
    image_index = dir;
    enabled = true;
}

void o_ladder::on_hero(o_hero& hero) {
    if (hero.stoned > 0 || !enabled || !hero_works(*this, hero)) return;
    o_game* game = find<o_game>();
    if (!game) return;
    game->room_check_status();
    // Frame 1 leads up and frame 0 down, as settle and on_create set it from dir.
    int up = static_cast<int>(image_index) == 1 ? 1 : -1;
    game->zz += up;
    // The floors form a ring: up from the top floor gives 1, and down from floor 1 gives 0, which
    // becomes castle_floors.
    if (game->zz > castle_floors) game->zz = 1;
    if (game->zz < 1) game->zz = castle_floors;
    game->new_room_side = EntrySide::ladder;
    // Copied before room_change, which removes this ladder with the other room objects. The hero
    // is moved last, so this place is the one that holds.
    rt::Vec2 here = position();  // where the partner ladder stands on the new floor
    game->room_change();
    hero.move_to(here);
}

// ---- Chests -----------------------------------------------------------------------------------

o_chest::o_chest() : touch_chest{this, &o_chest::on_chest}, touch_hero{this, &o_chest::on_hero} {}

void o_chest::on_create() {
    sprite = s_chest;
    image_speed = 0;
    open = 0;
    o_justobjects::on_create();
    // The one-step wait lets golden be set after creation, before look_up_open chooses a grid by
    // it. Until then on_hero refuses to open the chest.
    read_grid.start(1);
}

// Golden and ordinary chests keep their state in separate grids, indexed by the current cell.
// Without a game, open keeps its value.
void o_chest::look_up_open() {
    o_game* game = find<o_game>();
    if (game)
        open = golden ? game->castle.level_special_switch[game->cell()]
                      : game->castle.level_treasure[game->cell()];
    image_index = open != 0 ? 1 : 0;
    image_speed = 0;
}

void o_chest::step() {
    bool halloween = globals().halloween == 1;
    if (golden)
        sprite = halloween ? s_chest2_golden : s_chest_golden;
    else if (halloween)
        sprite = s_chest2;
}

// Moves this chest alone, half a pixel on each axis away from the other: with centres at x 40 and
// 44, this one loses 0.5.
void o_chest::on_chest(o_chest& other) {
    rt::Vec2 mine = box_centre(), theirs = other.box_centre();
    x += mine.x < theirs.x ? -chest_push : chest_push;
    y += mine.y < theirs.y ? -chest_push : chest_push;
    stay_in_room(*this);
}

void o_chest::on_hero(o_hero& hero) {
    if (open != 0 || read_grid.running() || !hero_works(*this, hero)) return;
    if (golden)
        open_golden();
    else
        open_ordinary();
}

void o_chest::open_ordinary() {
    o_game* game = find<o_game>();
    // Recorded in the castle, so look_up_open finds the chest open when the room is built again.
    if (game) game->castle.level_treasure[game->cell()] = 1;
    // Starts out with coins as its content; the switch then replaces actual_object, each of the
    // five outcomes being equally likely.
    o_jumpout& carrier = jumpout(world(), x + 8, y + 8, objnum::coins);
    switch (dice().between(1, 5)) {
        case 1:
            carrier.actual_object = objnum::coins;
            break;
        case 2:
            carrier.actual_object = objnum::health_potion;
            break;
        case 3:
            carrier.actual_object = objnum::book;
            break;
        case 4:
            // The bound 6 must match the size of loot_enemies, or the index could run past its
            // end.
            carrier.actual_object = loot_enemies[static_cast<std::size_t>(dice().below(6))];
            // The enemy comes out above the chest rather than on it.
            carrier.x -= 8, carrier.xstart -= 8;
            // Together with the shift in x, this moves the start from (x + 8, y + 8) to (x, y -
            // 16).
            carrier.y -= 24, carrier.ystart -= 24;
            break;
        default:
            carrier.actual_object = objnum::mana_potion;
            break;
    }
    open = 1;
    image_index = 1;
}

void o_chest::open_golden() {
    o_game* game = find<o_game>();
    if (game) game->castle.level_special_switch[game->cell()] = 1;
    open = 1;
    image_index = 1;
    jumpout(world(), x + 8, y + 8, dice().below(2) == 0 ? objnum::armour : objnum::shield);
}

// ---- Phantom ----------------------------------------------------------------------------------

void o_phantom::on_create() {
    sprite = s_phantom;
    image_speed = 0.1;
    move_to({16, 96});
    gravity = phantom_pull;
    gravity_direction = 0;
    o_justobjects::on_create();
}

void o_phantom::step() {
    // Gaining 0.01 a step from x 16, the phantom does about 1.25 px a step here, less than the 2
    // px window, so it cannot jump over it.
    if (x >= phantom_steal_from && x < phantom_steal_to) {
        o_game* game = find<o_game>();
        double gold = game ? game->money : 0;
        o_move_text& text = create<o_move_text>(hud_gold);
        text.text = fmt::format("{}", static_cast<long long>(std::llround(gold)));
        // The text flies to the phantom, and the phantom keeps a reference to it so that it can
        // remove the text when it leaves.
        text.destination_id = Ref<rt::Instance>(static_cast<rt::Instance&>(*this));
        stolen = text;
        if (Feats* feats = globals().feats) {
            feats->counters.phantom_gold_steal += gold;
            if (globals().system != System::uwp) feats->achievements_check("phantom_gold_stealer");
        }
        if (game) game->money = 0;
        // Puts it just outside the window, so the theft cannot repeat on the next step.
        x = phantom_steal_to;
        set_speed(0);  // at rest; the pull takes it on to the right
    }
    if (x > room_right_edge) {
        // The reference is empty if nothing was stolen or the text has already gone.
        if (Object* text = stolen.get()) text->destroy();
        destroy();
    }
}

// Draws directly instead of through o_justobjects::draw, and so without the family's flicker.
void o_phantom::draw(rt::Painter& painter) {
    painter.sprite(sprite, image_index, x, y);
}

}  // namespace hk
