// The generated sprite table: consistent with itself, and with the sizes and origins that the
// game's drawing positions rely on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sprites.hpp"

namespace {

// Walks the sprites in table order and checks that their frames follow one another without gap or
// overlap. The size checks come first and stop the test, since a table of the wrong length makes
// the rest meaningless.
TEST(SpriteTable, EveryFrameIsOnAPage) {
    const rt::SpriteTable& table = hk::sprite_table();
    ASSERT_EQ(static_cast<int>(table.sprites.size()), hk::sprite_count);
    ASSERT_EQ(table.pages.size(), table.page_on_demand.size());
    // Where the next sprite's frames must begin: after a first sprite of 20 frames, the second has
    // to start at 20.
    std::int32_t next = 0;
    for (const rt::SpriteDef& s : table.sprites) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_EQ(s.first_frame, next);
        EXPECT_GT(s.frame_count, 0);
        next += s.frame_count;
        EXPECT_LE(s.box.left, s.box.right);
        // The box's right and bottom edges are inclusive, so a sprite 16 wide may reach 15 at
        // most. Left may equal right, which is a box one pixel wide.
        EXPECT_LT(s.box.right, s.width);
        EXPECT_LT(s.box.bottom, s.height);
        for (int f = 0; f < s.frame_count; ++f) {
            const rt::Frame& frame = table.frames[static_cast<std::size_t>(s.first_frame + f)];
            ASSERT_LT(frame.page, table.pages.size());
        }
    }
    // Frames left over at the end would belong to no sprite.
    EXPECT_EQ(static_cast<std::size_t>(next), table.frames.size());
}

// The frame numbers the game computes from its state; a sprite with fewer frames would wrap
// around and show a wrong picture without any error.
TEST(SpriteTable, EveryFrameTheGameAsksForExists) {
    // `frames` is the smallest count that will do, one more than the highest frame number asked
    // for; `why` is shown when the check fails.
    struct Need {
        rt::Sprite sprite;
        int frames;
        const char* why;
    };
    using namespace hk;
    // A count follows from the range of the number computed. Progress 0..10 needs 11 frames. The
    // arena door's side - 1 - active runs from 2 - 1 - 1 = 0 to 8 - 1 - 0 = 7 and needs 8.
    std::vector<Need> needs{
        {s_eye, 11, "the progress eye: progress 0..10"},
        {s_ability, 18, "the ability icons by number"},
        {s_ability2, 18, "the icons at the second step of a curse"},
        {s_ability3, 18, "the icons at the third step of a curse"},
        {s_start_stolb_b, 16, "the foot of a pillar of light"},
        {s_start_stolb_loop, 16, "a section of a pillar of light"},
        {s_health, 4, "pips: full, empty, lost, mana"},
        {s_health_armor, 2, "armour pips: full, empty"},
        {s_circle, 5, "the mana refill ring: empty, then 1 + mp_regen div 250"},
        {s_small_digits, 11, "the charge: ten digits and the per-cent sign"},
        {s_boss_health, 4, "the boss bar: empty, then the three layers"},
        {s_art_blade_hud, 4, "a sword slot: none, false, true, whole"},
        {s_art_jewels, 5, "the five jewels"},
        {s_art_jewels_placeholder, 7, "the five jewel slots, the blue fire's and the golden sign's"},
        {s_shield, 5, "the held shield by type"},
        {s_shield_placeholder, 5, "the empty shield slot by type"},
        {s_armor, 11, "jester masks, broken, armours 1..5, forged"},
        {s_map_walls, 16, "map cells: posts, doorways in two sets, unvisited, orb-read, current, walls"},
        {s_map_markers, 16, "map markers up to the statue, 15"},
        {s_counter, 7, "orb-read rooms of a floor: 0..5 and six or more"},
        {s_slot_machine_result, 8, "the reels' symbols up to the skull, 7"},
        {s_shopkeeper, 6, "shop types 1..3, again at Halloween"},
        {s_shopkeeper_jester, 6, "the same under a jester's mask"},
        {s_shopkeeper_dead_2, 11, "the remains"},
        {s_hero_corpse, 6, "a corpse by class"},
        {s_wall_torch_45, 2, "the unlit torch and at least one flame"},
        {s_fb_door, 8, "an arena door: side - 1 - active for the sides 2, 4, 6, 8"},
        {s_horizontal, 6, "the arena's top and bottom walls in three sets"},
        {s_vertical, 6, "the arena's left and right walls in three sets"},
        {s_corner, 12, "the arena's four corners in three sets"},
        {s_fb_floor_falling, 36, "the falling floor: four pictures of nine slices"},
        {s_boss2, 4, "the villain by facing"},
        {s_boss2sword, 4, "the villain with the sword by facing"},
        {s_vornak_shadow, 4, "his dash by facing"},
        {s_vornak_shadow2, 4, "his dash with the sword by facing"},
    };
    // Sprites with the same frame layout share one need, so a new floor, corner, decoration or
    // walker has to be added to its list here to be checked.
    for (rt::Sprite floor :
         {s_floor_0, s_floor_1, s_floor_2, s_floor_3, s_fb_floor_0, s_fb_floor_1, s_fb_floor_2})
        needs.push_back({floor, 9, "a floor: the 3x3 slice"});
    for (rt::Sprite corner : {s_wall_corner_0, s_wall_corner_1, s_wall_corner_2, s_wall_corner_3})
        needs.push_back({corner, 8, "four ring corners and four doorway pieces"});
    for (rt::Sprite decoration :
         {s_floor_decoration_0, s_floor_decoration_1, s_floor_decoration_2, s_floor_decoration_3})
        needs.push_back({decoration, 24, "the centre tiles' decoration at high progress"});
    // Four facings times four steps take frames 0..15, and the still pictures 16..19, which makes
    // 20.
    for (rt::Sprite walker :
         {s_hero_warrior,    s_hero_archer, s_hero_mage,    s_hero_champion,  s_hero_rogue,
          s_hero_shamanesse, s_e_goblin,    s_e_ghost,      s_e_lich,         s_e_mummy,
          s_e_skeleton,      s_e_minotaur,  s_e_reanimator, s_e_doppelganger, s_e_golem,
          s_e_harpy,         s_e_centaur,   s_e_spider,     s_e_lamia,        s_e_salamander})
        needs.push_back({walker, 20, "a walk: four facings of four steps, then the four still pictures"});

    const rt::SpriteTable& table = sprite_table();
    for (const Need& need : needs) {
        // A sprite's id is its index in the table.
        const rt::SpriteDef& def = table.sprites[static_cast<std::size_t>(need.sprite.id)];
        SCOPED_TRACE(std::string(def.name) + ": " + need.why);
        // More frames than needed are accepted; only too few would make the frame number wrap.
        EXPECT_GE(def.frame_count, need.frames);
    }
    // A wall side's decoration is an even number taken modulo the frame count: only an odd count
    // reaches every frame, and 5 and 6 are the animated pair.
    for (rt::Sprite side :
         {s_wall_side_0, s_wall_side_1, s_wall_side_2, s_wall_side_3, s_wall_side_default}) {
        const rt::SpriteDef& def = table.sprites[static_cast<std::size_t>(side.id)];
        SCOPED_TRACE(std::string(def.name));
        // With 7 frames the even numbers 0, 2, 4, 6, 8, 10, 12 give 0, 2, 4, 6, 1, 3, 5. With 8
        // they would give 0, 2, 4, 6 over and over, and frame 5 would never appear.
        EXPECT_EQ(def.frame_count % 2, 1);
        // Frame 6, the second of the animated pair, exists only from 7 frames up.
        EXPECT_GE(def.frame_count, 7);
    }
}

}  // namespace
