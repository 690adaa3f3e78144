// The placers of a room change: each reads its level grid at the current cell and puts its
// object on a free tile; what does not fit is dropped from the grid for good.

#include "assets/sprites.hpp"
#include "castle/model/plans.hpp"
#include "castle/password_show.hpp"
#include "castle/run.hpp"
#include "enemies/roster.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/features/features.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"

namespace hk {

namespace {
constexpr rt::Vec2 centre_pixel{96, 96};
constexpr int thimble_shop = 5;
constexpr int thimble_keeper_frame = 4;
constexpr int halloween_frames = 3;
constexpr double chain_ball_breaks_within = 58;
constexpr int jewel_eternal_dawn = 4;  // its ladders are open from the start

// The tile grid starts 32 pixels in and its tiles are 16 wide: column 3, row 4 gives (80, 96).
rt::Vec2 tile_corner(int column, int row) {
    return {32.0 + 16 * column, 32.0 + 16 * row};
}

// A missing or non-digit character reads as 0, so a short entry never reads past its end. That 0
// cannot be told from a real '0'.
int digit(const std::string& text, std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : 0;
}

/// Takes a tile for a grid entry's object; an entry whose tile is already taken is dropped.
bool take_tile(o_game& game, std::string& entry, int column, int row) {
    // The entry is a reference into the castle's grid, so clearing it lasts: on the next visit the
    // placer finds empty_text and returns early.
    if (!game.rc_space_free(column, row)) {
        entry = empty_text;
        return false;
    }
    game.rc_space_lock(column, row);
    return true;
}

/// The same for the room's centre, where orbs and portals stand.
bool take_centre(o_game& game, std::string& entry) {
    // All four centre tiles must be free. One locked tile is enough to drop the entry, and since
    // spheres are placed before portals, a sphere in the same cell shuts the portal out.
    if (!game.rc_center_free()) {
        entry = empty_text;
        return false;
    }
    game.rc_center_lock();
    return true;
}
}  // namespace

// The special object is made at a fixed place and locks no tiles itself.
void o_game::room_change_special() {
    switch (static_cast<RoomKind>(castle.level_special[cell()])) {
        case RoomKind::anvil:
            create<o_anvil>(80, 80);
            break;
        case RoomKind::slot_machine:
            create<o_slot_machine>(88, 80);
            break;
        case RoomKind::games_room: {
            create<o_anvil>(48, 112);
            create<o_slot_machine>(56, 48);
            o_shopkeeper& keeper = create<o_shopkeeper>(128, 36);
            keeper.shoptype = thimble_shop;
            keeper.image_index = thimble_keeper_frame;
            // The keeper is remembered here as room_change_shops does for ordinary shops. If the
            // cell also has a shop entry that finds its tile, that later keeper takes over this
            // reference.
            shopkeeper = keeper;
            break;
        }
        case RoomKind::golden_chest:
            create<o_chest>(88, 88).golden = true;
            break;
        case RoomKind::statue:
            create<o_statue>(88, 88);
            break;
        case RoomKind::code_room:
            create<o_password_show>(104, 104);
            break;
        case RoomKind::ordinary:
            break;
    }
}

// Unlike the other placers this one never clears its entry: the entry is const, and the tile is
// locked without asking whether it is free.
void o_game::room_change_real_artefacts() {
    const std::string& entry = castle.level_artefact[cell()];
    if (entry == empty_text || entry.size() < 3) return;
    const int type = artefact_type(entry[0]);
    const int column = digit(entry, 1), row = digit(entry, 2);
    // The lock comes before the checks below, so the tile stays reserved even when the hero
    // already holds the artefact and nothing is made.
    rc_space_lock(column, row);
    if (type < 1) return;
    bool held = false;
    // The type number picks the store to look in: up to sword_slots it is a blade, found at type -
    // 1; below blue_fire it is a jewel, counted from first_jewel; the rest are the two single
    // flags.
    if (type <= sword_slots)
        held = static_cast<int>(blade[static_cast<std::size_t>(type - 1)]) >=
               static_cast<int>(Fragment::true_one);
    else if (type < blue_fire)
        held = artefact[static_cast<std::size_t>(type - first_jewel)] == 1;
    else
        held = type == blue_fire ? artefact_bluefire : artefact_goldsign;
    if (held) return;
    const rt::Vec2 at = tile_corner(column, row);
    create<o_artefact>(at).type = type;
}

// The number indexes the terrain list unchecked, so the caller must pass one that is in range;
// room_change runs it through usable_plan and skips 0.
void o_game::level_terrain_create(int number) {
    const Plan& plan = globals().terrain[static_cast<std::size_t>(number)];
    const o_hero* h = hero.get();
    // With no hero the point lies far outside the room, so no chain ball counts as near him.
    const rt::Vec2 hero_centre = h ? rt::Vec2{h->x + 8, h->y + 8} : rt::Vec2{-1000, -1000};
    // Of a room that is only checked, what merely lies there needs no object, only its tile;
    // bubbles still burst when the room goes, and ice still draws its crack.
    const bool lay_all = !checking_room;
    for (int row = 0; row < plan_side; ++row) {
        for (int column = 0; column < plan_side; ++column) {
            const char code = plan_code(plan, column, row);
            const rt::Vec2 at = tile_corner(column, row);
            switch (static_cast<TerrainCode>(code)) {
                case TerrainCode::water:
                    if (lay_all) create<o_water>(at);
                    break;
                case TerrainCode::spikes:
                    if (lay_all) create<o_spikes>(at);
                    break;
                case TerrainCode::block:
                    if (lay_all) create<o_block>(at);
                    break;
                case TerrainCode::bubble:
                    create<o_bubble>(at);
                    break;
                case TerrainCode::gargoyle:
                    // The statue stands one tile above its cell; the top row has none above it.
                    if (row > 0) enemy_create(*this, at.x, at.y - 16, objnum::garg_stand);
                    break;
                case TerrainCode::chain_ball: {
                    if (!lay_all) break;
                    // The ball hangs from the middle of its tile, 8 pixels in from the corner.
                    const rt::Vec2 post = at + rt::Vec2{8, 8};
                    o_chainball& ball = create<o_chainball>(post);
                    // A ball too near the arriving hero is made broken. With his centre at (96,
                    // 152), a post at (88, 104) is about 49 away and breaks, while one at (88, 88)
                    // is about 65 away and stays whole.
                    if (rt::point_distance(post, hero_centre) < chain_ball_breaks_within) ball.broken = 1;
                    break;
                }
                case TerrainCode::ice:
                    if (lay_all)
                        create<o_ice_tile>(at);
                    else
                        o_ice_tile::draw_crack(dice());
                    break;
                default:
                    break;
            }
            // Tiles are locked even when the object was left out, so that a checked room drops the
            // same chests, shops and portals as a room that is really entered.
            if (terrain_locks(code)) rc_space_lock(column, row);
        }
    }
}

// The entry holds a corner from 1 to 4 and a direction. A ladder is made in a checked room too.
void o_game::room_change_ladders() {
    std::string& entry = castle.level_ladder[cell()];
    if (entry == empty_text) return;
    const int corner = digit(entry, 0), dir = digit(entry, 1);
    // The corners run left to right, top row first: corner 3 gives column 1, row 6, which is pixel
    // (48, 128).
    const int column = corner == 2 || corner == 4 ? 6 : 1;
    const int row = corner == 3 || corner == 4 ? 6 : 1;
    if (!take_tile(*this, entry, column, row)) return;
    o_ladder& ladder = create<o_ladder>(tile_corner(column, row));
    ladder.dir = dir;
    // An open ladder shows the still picture of its direction at once. Otherwise it stays shut
    // until room_check_status calls open_ladders.
    if (castle.level_cleared[cell()] == 1 || artefact[jewel_eternal_dawn] == 1) {
        ladder.image_index = dir;
        ladder.image_speed = 0;
        ladder.enabled = true;
    } else {
        ladder.close_until_cleared();
    }
}

// Orbs, portals, chests and fake artefacts draw nothing as they are made: of a room that is
// only checked they need no object, only the tiles they take.

void o_game::room_change_spheres() {
    std::string& entry = castle.level_sphere[cell()];
    if (entry == empty_text) return;
    // take_centre has to stand first in this test: a checked room must still lock the centre, or
    // drop the entry, before it returns.
    if (!take_centre(*this, entry) || checking_room) return;
    create<o_sphere>(centre_pixel).text = entry;
}

void o_game::room_change_portals() {
    std::string& entry = castle.level_portal[cell()];
    if (entry == empty_text) return;
    if (!take_centre(*this, entry) || checking_room) return;
    o_portal& portal = create<o_portal>(centre_pixel);
    // The entry's three digits are the portal's xx, yy and zz, in that order.
    portal.xx = digit(entry, 0);
    portal.yy = digit(entry, 1);
    portal.zz = digit(entry, 2);
}

void o_game::room_change_chests() {
    std::string& entry = castle.level_chest[cell()];
    if (entry == empty_text) return;
    const int column = digit(entry, 0), row = digit(entry, 1);
    // As with the spheres, the tile is taken before checking_room ends the work.
    if (!take_tile(*this, entry, column, row) || checking_room) return;
    create<o_chest>(tile_corner(column, row));
}

void o_game::room_change_shops() {
    std::string& entry = castle.level_shopkeeper[cell()];
    if (entry == empty_text) return;
    const int column = digit(entry, 0), row = digit(entry, 1);
    if (!take_tile(*this, entry, column, row)) return;
    o_shopkeeper& keeper = create<o_shopkeeper>(tile_corner(column, row));
    // The entry reads column, row, shop type, jester mark.
    keeper.shoptype = digit(entry, 2);
    // Shop types count from 1 and frames from 0: type 2 shows frame 1, or frame 4 when halloween
    // is 1.
    keeper.image_index = keeper.shoptype - 1 + (globals().halloween == 1 ? halloween_frames : 0);
    if (digit(entry, 3) == 1) {
        keeper.jester = 1;
        keeper.sprite = s_shopkeeper_jester;
    }
    shopkeeper = keeper;
}

void o_game::room_change_fake_artefacts() {
    std::string& entry = castle.level_fake_artefact[cell()];
    if (entry == empty_text) return;
    // Here the type comes first, so the column and row are the second and third digits, unlike in
    // chest and shop entries.
    const int column = digit(entry, 1), row = digit(entry, 2);
    if (!take_tile(*this, entry, column, row) || checking_room) return;
    create<o_fake_artefact>(tile_corner(column, row)).type = digit(entry, 0);
}

void o_game::create_old_corpse(double at_x, double at_y) {
    create<o_hero_old_corpse>(at_x, at_y);
}

void o_game::create_phantom() {
    create<o_phantom>(16, 96);
}

}  // namespace hk

namespace hk {

// The pointer is handed back so that room_enemy_ambush can keep it in lava and remove_ambush_water
// can destroy the block later.
Object* o_game::ambush_water(rt::Vec2 at) {
    return &create<o_water>(at);
}

void o_game::open_ladders() {
    for (o_ladder& ladder : each<o_ladder>()) ladder.start_opening();
}

void o_game::shop_purchases() {
    // The hk:: prefix picks the free function; without it the name would find this member instead.
    hk::shop_purchases(*this);
}

void o_game::draw_shop_prompt(rt::Painter& painter) {
    o_game_draw_shop(*this, painter);
}

int o_game::shopkeeper_jester() const {
    return hk::shopkeeper_jester(*this);
}

}  // namespace hk
