// Orbs, the statue, the book and the letters of a granted name; and the effects that show them.

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "hero/abilities/abilities.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/effects/effects.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

using Abilities = HeroRoom;

// Checks how a run takes on or refuses its one ability, and how the effects that announce it are
// laid out and timed. Tests start a fresh run through start_as, which leaves the hero at 56,56
// with free controls, then put an object near him or call an effect function directly and step
// frames. The o_game is the shared state: the ability, the artefact flags, the status text id and
// the per-cell special switch are set there before acting and read there afterwards. Effects are
// judged by counting or reading the instances they leave in the world.
TEST_F(Abilities, ACurseOrbIsRefusedByTheGoldenSignAndAnOrbGrantsItsAbilityOtherwise) {
    o_game& g = start_as(HeroClass::guardsman);
    g.ability = static_cast<int>(Ability::haste);
    g.artefact_goldsign = true;
    o_ability& curse = world.create<o_ability>(hero().x, hero().y);
    // The handle turns false once the orb is destroyed, which shows that a refused orb is used up
    // all the same.
    rt::Ref<o_ability> curse_ref(curse);
    curse.ability = static_cast<int>(Ability::weakness);
    run_frames(1);
    EXPECT_FALSE(static_cast<bool>(curse_ref));
    EXPECT_EQ(g.ability, static_cast<int>(Ability::haste));
    EXPECT_EQ(world.count<o_stone_fx>(), 4);

    g.artefact_goldsign = false;
    // Every level is marked as opened first, so the 0 read below can only come from forgetfulness
    // closing it again.
    g.castle.level_opened.fill(1);
    o_ability& forget = world.create<o_ability>(hero().x, hero().y);
    forget.ability = static_cast<int>(Ability::forgetfulness);
    run_frames(1);
    EXPECT_EQ(g.ability, static_cast<int>(Ability::forgetfulness));
    EXPECT_EQ(g.castle.level_opened.at(1, 0, 0), 0);
    EXPECT_EQ(g.status_locale_id, 151 + 14);
}

TEST_F(Abilities, ACurseOrbHeadsForTheHero) {
    start_as(HeroClass::guardsman);
    o_ability& orb = world.create<o_ability>(140, 56);
    orb.ability = static_cast<int>(Ability::blindness);
    run_frames(10);
    // Ten frames bring the orb from x 140 to 130, a pixel a frame toward the hero at x 56.
    EXPECT_NEAR(orb.x, 130, 0.5);
}

TEST_F(Abilities, TheStatueFreezesTheHeroGrantsAfter120FramesAndStaysPlain) {
    // Fills the texts so that the granted ability has a name to spell; without letters the
    // o_fx_letter count below would prove nothing.
    globals.locale.assign(250, "NAME");
    o_game& g = start_as(HeroClass::guardsman);
    g.castle.level_special_switch[g.cell()] = 0;
    o_statue& statue = world.create<o_statue>(88, 56);
    hero().move_to({88, 66});
    run_frames(1);
    tap(key_c);
    EXPECT_EQ(hero().no_controls, 1);
    EXPECT_GT(statue.type, 1);
    int drawn = statue.ability;
    EXPECT_NE(drawn, static_cast<int>(Ability::double_bottom));
    EXPECT_NE(drawn, static_cast<int>(Ability::bookstuck));
    // The tap has already drawn the ability and frozen the hero; the grant, the return of the
    // controls and the switch going to 1 are looked for only after this wait.
    run_frames(120);
    EXPECT_EQ(hero().no_controls, 0);
    EXPECT_EQ(statue.type, 0);
    EXPECT_EQ(g.ability, drawn);
    EXPECT_EQ(g.castle.level_special_switch[g.cell()], 1);
    EXPECT_GT(world.count<o_fx_letter>(), 0);

    // With the ability emptied and the cell's switch at 1, a second press must neither freeze him
    // nor wake the statue.
    g.ability = no_ability;
    tap(key_c);
    EXPECT_EQ(hero().no_controls, 0);
    EXPECT_EQ(statue.type, 0);
}

TEST_F(Abilities, AStatueRemovedWithoutHavingTakenTheControlsGivesNoneBack) {
    o_game& g = start_as(HeroClass::guardsman);
    g.castle.level_special_switch[g.cell()] = 0;
    o_statue& statue = world.create<o_statue>(140, 140);
    hero().no_controls = 1;  // frozen by something else
    statue.destroy();
    EXPECT_EQ(hero().no_controls, 1);
}

TEST_F(Abilities, TheStatueDrawsEverySixteenAbilitiesButDoubleBottomAndBookstuck) {
    o_game& g = start_as(HeroClass::guardsman);
    std::set<int> seen;
    // Were the 16 outcomes equally likely, 400 draws would miss one of them about once in ten
    // billion runs, so a missing ability points to the draw itself.
    for (int i = 0; i < 400; ++i) {
        g.castle.level_special_switch[g.cell()] = 0;
        o_statue& statue = world.create<o_statue>(88, 56);
        hero().move_to({88, 66});
        tap(key_c);
        seen.insert(statue.ability);
        statue.destroy();
        // The statue goes long before its 120 frames are up, so the freeze is lifted by hand and
        // the next pass begins with a hero who can press.
        hero().no_controls = 0;
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_FALSE(seen.contains(11));
    EXPECT_FALSE(seen.contains(12));
}

TEST_F(Abilities, AStatueCurseIsRefusedByTheGoldenSignAndABookCurseByTheBlueFire) {
    o_game& g = start_as(HeroClass::guardsman);
    g.ability = no_ability;
    g.artefact_goldsign = true;
    // The last field picks the guard: true is met by the golden sign and status 169, false by the
    // blue fire and status 170.
    ability_generate(world, {static_cast<int>(Ability::lethargy), 100, 100, true});
    EXPECT_EQ(g.ability, no_ability);
    EXPECT_EQ(g.status_locale_id, 169);
    g.artefact_goldsign = false;
    g.artefact_bluefire = true;
    ability_generate(world, {static_cast<int>(Ability::bookstuck), 100, 100, false});
    EXPECT_EQ(g.ability, no_ability);
    EXPECT_EQ(g.status_locale_id, 170);
    // The blue fire is still held, but it does not guard this source, and the golden sign was
    // taken away above, so the same curse gets through.
    ability_generate(world, {static_cast<int>(Ability::bookstuck), 100, 100, true});
    EXPECT_EQ(g.ability, static_cast<int>(Ability::bookstuck));
}

TEST_F(Abilities, AnEightLetterBlessingFallsOverX64To127AndStopsAt58) {
    start_as(HeroClass::guardsman);
    ability_fx_good(world, "VAMPIRIC");
    std::vector<o_fx_letter*> letters;
    for (o_fx_letter& l : world.each<o_fx_letter>()) letters.push_back(&l);
    ASSERT_EQ(letters.size(), 8u);
    EXPECT_DOUBLE_EQ(letters.front()->x, 64);
    // Eight letters of 8 px: the last starts at 64 + 7 * 8 = 120 and its last column is 120 + 8 -
    // 1 = 127.
    EXPECT_DOUBLE_EQ(letters.back()->x + 8 - 1, 127);
    run_frames(40);
    EXPECT_DOUBLE_EQ(letters.front()->y, 58);
    run_frames(200);
    EXPECT_EQ(world.count<o_fx_letter>(), 0);
}

// Devanagari is spelled a written letter at a time: a vowel sign, a virama or an anusvara stays on its
// consonant, and the curse's six letters of 24 px stand within the room.
TEST_F(Abilities, AHindiNameFallsApartIntoItsWrittenLettersNotItsCodePoints) {
    start_as(HeroClass::guardsman);
    globals.settings.language = "हिंदी";
    ability_fx_bad(world, "पुस्तकबंध");
    std::vector<std::string> letters;
    std::vector<double> xs;
    for (o_fx_letter& l : world.each<o_fx_letter>()) {
        letters.push_back(l.letter);
        xs.push_back(l.x);
    }
    // Nine code points make six letters, since three of them are marks that stay on their
    // consonants. At 24 px each, the last stands at 24 + 5 * 24 = 144.
    EXPECT_EQ(letters, (std::vector<std::string>{"पु", "स्", "त", "क", "बं", "ध"}));
    EXPECT_EQ(xs, (std::vector<double>{24, 48, 72, 96, 120, 144}));
}

TEST_F(Abilities, AShatteredBlockThrowsItsFourPiecesAlongTheDiagonals) {
    start_as(HeroClass::guardsman);
    // Instances made earlier must not turn the pieces, so their directions cannot hang on a
    // running count or id.
    for (int i = 0; i < 3; ++i) world.create<o_puff>(0, 0);  // whatever came before
    shatter_block(world, 100, 100);
    std::set<int> ways;
    for (o_block_fragment& f : world.each<o_block_fragment>()) ways.insert(static_cast<int>(f.direction()));
    EXPECT_EQ(ways, (std::set<int>{45, 135, 225, 315}));
}

TEST_F(Abilities, TheFormingImagesSlideTogetherFromTwentyPixels) {
    start_as(HeroClass::guardsman);
    o_player_forming& forming = world.create<o_player_forming>(88, 88);
    // The offset is a third of t, so t starts at 60; 59 frames later it is below a pixel, and the
    // 60th swaps the images for the pose.
    EXPECT_DOUBLE_EQ(forming.t / 3, 20);
    run_frames(59);
    EXPECT_LT(forming.t / 3, 1);
    run_frames(1);
    EXPECT_EQ(world.count<o_player_forming>(), 0);
    EXPECT_EQ(world.count<o_player_happy>(), 1);
}

TEST_F(Abilities, ThePresentPoseShowsTheChosenClassFromItsFirstFrame) {
    // Ordered by class number, so class n is found at index n - 1.
    constexpr std::array<rt::Sprite, 6> poses{s_hero_warrior_present, s_hero_archer_present,
                                              s_hero_mage_present,    s_hero_champion_present,
                                              s_hero_rogue_present,   s_hero_shamanesse_present};
    start_as(HeroClass::guardsman);
    for (int hero_class = 1; hero_class <= 6; ++hero_class) {
        SCOPED_TRACE(::testing::Message() << "class " << hero_class);
        world.create<o_player_forming>(88, 88).hero_class = hero_class;
        // Forming takes 60 frames, so 70 is enough, and stopping as soon as the pose exists makes
        // the draw list below that of its first frame.
        ASSERT_TRUE(run_until([&] { return world.count<o_player_happy>() == 1; }, 70));
        std::vector<rt::Sprite> shown;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::sprite &&
                std::find(poses.begin(), poses.end(), c.sprite.sprite) != poses.end())
                shown.push_back(c.sprite.sprite);
        EXPECT_EQ(shown, std::vector<rt::Sprite>{poses[static_cast<std::size_t>(hero_class - 1)]});
        // A pose left standing would satisfy the wait of the next class at once.
        for (o_player_happy& pose : world.each<o_player_happy>()) pose.destroy();
        run_frames(1);
    }
}

}  // namespace
}  // namespace hk::testing
