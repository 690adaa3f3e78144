// Shopkeepers, the thimble game and the slot machine in a real room.

#include <algorithm>
#include <array>

#include "castle/object_numbers.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

// Runs keepers, cups and slot machines as live objects and judges them by money, prices,
// thrown-out things and drawn texts. Each test begins with start_run(), then sets run fields such
// as ability, shopmode or money by hand and steps the world. Prices and the jester state are
// worked out inside frames, so frames must pass between a change and the check that reads it. The
// helpers place a keeper or an armour, send a purchase key and list what came out as o_jumpout
// objects. Where an object is expected to vanish, the test holds it through an rt::Ref, which then
// tests false.
class Shops : public Room {
  protected:
    // Puts the armour on through the run's own fields, without the hero picking it up. The maximum
    // is the real maximum plus durability: wear_armour(3, 4, 1, 2, 0) gives max_armor_real 3,
    // max_armor 4 and 4 points left.
    o_armor& wear_armour(double real, double points, int durability, int dexterity, int speed) {
        o_armor& armour = world.create<o_armor>(240, 72);
        armour.max_armor_real = real;
        armour.max_armor = real + durability;
        armour.armor = points;
        armour.points_durability = durability;
        armour.points_dexterity = dexterity;
        armour.points_speed = speed;
        game().armor_instance = Ref<Object>(static_cast<Object&>(armour));
        game().armor_wearing = 1;
        return armour;
    }
    // The type is assigned only after the keeper exists, so two frames pass for it to act on that
    // type. The thimble test depends on this: by the time keeper(5, ...) returns, the keeper has
    // moved and its cups stand ready.
    o_shopkeeper& keeper(int type, double at_x = 64, double at_y = 64) {
        o_shopkeeper& k = world.create<o_shopkeeper>(at_x, at_y);
        k.shoptype = type;
        run_frames(2);
        return k;
    }
    /// Presses a key in the shop the hero stands at: the run step makes the purchase.
    void buy(int key) {
        // The hero isn't placed at the keeper in these tests, and a shop closes when he is too far
        // off. Putting the mode back after the key lets a second buy() still find the shop open.
        ShopMode shop = game().shopmode;
        press(key);
        game().shopmode = shop;
    }
    // Sorted, so a comparison doesn't depend on the order in which the things were thrown out.
    std::vector<int> carried() {
        std::vector<int> numbers;
        for (o_jumpout& c : world.each<o_jumpout>()) numbers.push_back(c.actual_object);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

TEST_F(Shops, TheHeroOpensAShopAtTheKeeperAndLeavesItByStepping) {
    start_run();
    game().progress = 0;
    o_shopkeeper& k = keeper(1);
    EXPECT_TRUE(k.visible);
    hero_centre_at(72, 82);  // 2 px below the keeper's box: touching him, and near enough
    input.keys.press('C');
    run_frames(1);
    input.keys.release('C');
    EXPECT_EQ(game().shopmode, ShopMode::potions);
    EXPECT_EQ(game().shopkeeper.get(), &k);
    hero_centre_at(72, 93);  // still touching, 13 px off
    run_frames(1);
    EXPECT_EQ(game().shopmode, ShopMode::none);
}

TEST_F(Shops, AJesterDoublesEveryPriceAndThriftTakesAFifthOff) {
    o_game& run = start_run();
    struct Case {
        int jester, ability;
        std::array<double, 6> prices;  // potion health, mana, armour buyer, cheap health, mana, thimbles
    };
    // The two effects multiply. A health potion of 400 costs 400 x 2 = 800 from a jester, 400 x
    // 0.8 = 320 with thrift and 400 x 2 x 0.8 = 640 with both.
    const Case cases[] = {
        {0, no_ability, {400, 180, 300, 200, 100, 100}},
        {1, no_ability, {800, 360, 600, 400, 200, 200}},
        {0, ability_thrift, {320, 144, 240, 160, 80, 80}},
        {1, ability_thrift, {640, 288, 480, 320, 160, 160}},
    };
    // Held by Ref because frames run between the cases; the assertion in the loop stops the test
    // if the keeper has gone, before it is written to.
    rt::Ref<o_shopkeeper> seller(keeper(1));
    run.shopkeeper = Ref<Object>(static_cast<Object&>(*seller));
    for (const Case& c : cases) {
        ASSERT_TRUE(seller);
        seller->jester = c.jester;
        run.ability = c.ability;
        run_frames(2);  // the HUD reads the keeper's mask, the run step then prices the room
        std::array<double, 6> got{run.shop1_price_z, run.shop1_price_x, run.shop2_price_z,
                                  run.shop3_price_z, run.shop3_price_x, run.shop5_price_z};
        EXPECT_EQ(got, c.prices) << "jester " << c.jester << ", ability " << c.ability;
    }
}

TEST_F(Shops, PotionsCostNothingWhenTheyWouldGiveNothing) {
    start_run();
    keeper(1);
    game().shopmode = ShopMode::potions;
    game().money = 1000;
    o_hero& h = hero();
    h.hp = h.hp_max;
    h.mp = h.mp_max;
    buy('Z');
    buy('X');
    EXPECT_DOUBLE_EQ(game().money, 1000);
    // One hit point and four mana are missing, so both potions have something to give. Each fills
    // up to the maximum and no further, yet costs its full price.
    h.hp = h.hp_max - 1;
    h.mp = h.mp_max - 4;
    buy('Z');
    EXPECT_DOUBLE_EQ(h.hp, h.hp_max) << "three hit points, capped";
    EXPECT_DOUBLE_EQ(game().money, 1000 - game().shop1_price_z);
    // Taken anew because the health potion has already lowered the money; the mana price is
    // measured from here.
    double before = game().money;
    buy('X');
    EXPECT_DOUBLE_EQ(h.mp, h.mp_max);
    EXPECT_DOUBLE_EQ(game().money, before - game().shop1_price_x);
}

TEST_F(Shops, SellingAnArmourPaysAndThrowsOutAGemForEachPoint) {
    start_run();
    keeper(2);
    // Real maximum 3, durability 1, dexterity 2 and speed 0 add up to the six gems expected below.
    // The Ref shows afterwards that the sale destroyed the armour.
    rt::Ref<o_armor> armour(wear_armour(3, 4, 1, 2, 0));
    game().shopmode = ShopMode::armour_buyer;
    game().money = 10;
    buy('Z');
    EXPECT_DOUBLE_EQ(game().money, 10 + game().shop2_price_z);
    EXPECT_EQ(game().armor_wearing, 0);
    EXPECT_FALSE(armour);
    EXPECT_EQ(carried(), std::vector<int>(6, objnum::gem));
    buy('Z');
    EXPECT_EQ(world.count<o_jumpout>(), 6) << "nothing more to sell";
}

TEST_F(Shops, AJesterMaskTurnsTheKeeperIntoAJesterForGood) {
    start_run();
    game().progress = 0;
    // The room's keeper is stored as text in the castle. Becoming a jester adds a "1" at its end,
    // "331" to "3311", and that lets the change outlast the keeper object.
    game().castle.level_shopkeeper[game().cell()] = "331";
    o_shopkeeper& k = keeper(1);
    game().shopkeeper = Ref<Object>(static_cast<Object&>(k));
    o_armor& mask = world.create<o_armor>(64, 64);
    // An armour with zero points is a jester mask. It lies at the keeper's own place, and two
    // frames are enough for him to take it.
    mask.armor = 0;
    rt::Ref<o_armor> gone(mask);
    run_frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(k.jester, 1);
    EXPECT_EQ(k.sprite, s_shopkeeper_jester);
    EXPECT_EQ(game().castle.level_shopkeeper[game().cell()], "3311");
    EXPECT_EQ(shopkeeper_jester(game()), 1);
}

TEST_F(Shops, KeepersDieAsTheRunProgresses) {
    o_game& run = start_run();
    // The limit depends on the room's coordinates. With a sum of 7 it is 4 + 7 % 5 = 6: the keeper
    // lives at progress 6 and is dead at 7. The loop tests just these two values on either side of
    // the limit.
    int sum = run.xx + run.yy + run.zz;
    for (int progress : {4 + sum % 5, 5 + sum % 5}) {
        SCOPED_TRACE(progress);
        run.progress = progress;
        o_shopkeeper& k = keeper(1);
        EXPECT_EQ(k.dead, progress > 4 + sum % 5);
        k.destroy();
    }
}

TEST_F(Shops, TheThimblePrizeEndsOneCupToTheRightAndIsWonThere) {
    start_run();
    game().progress = 2;
    // A thimble keeper doesn't stay where it was created: from (128, 36) it goes to (112, 64),
    // with its cups 32 px apart around x 112.
    o_shopkeeper& k = keeper(5, 128, 36);
    EXPECT_DOUBLE_EQ(k.x, 112);
    EXPECT_DOUBLE_EQ(k.y, 64);
    std::vector<double> places;
    for (auto& cup : k.thimble) places.push_back(cup->x);
    EXPECT_EQ(places, (std::vector<double>{80, 112, 144}));

    k.thimble_start();
    // A cup without a prize holds -1, so the cup with a number of 0 or more is the one to follow.
    // The number is kept too, since the prize is later looked up by it.
    int revealed = -1;
    for (int i = 0; i < 3; ++i)
        if (k.thimble[static_cast<std::size_t>(i)]->prize_object >= 0) revealed = i;
    ASSERT_GE(revealed, 0);
    int prize = k.thimble[static_cast<std::size_t>(revealed)]->prize_object;
    run_frames(2);
    EXPECT_EQ(k.thimble[static_cast<std::size_t>(revealed)]->image_index, 1) << "lifted over the prize";
    ASSERT_TRUE(run_until([&] { return k.thimble[0]->ready; }, 1500));
    EXPECT_EQ(k.thimbler_mix_step, 10);
    // After ten mixing steps the prize belongs to the next cup in the array, wrapping at the end:
    // from cup 2 it goes to (2 + 1) % 3 = 0. That cup stands at the starting place of its own
    // index, which is why its x is compared with places[now].
    int now = (revealed + 1) % 3;
    o_shopkeeper_thimble& winner = *k.thimble[static_cast<std::size_t>(now)];
    EXPECT_EQ(winner.prize_object, prize);
    EXPECT_DOUBLE_EQ(winner.x, places[static_cast<std::size_t>(now)]);

    hero_centre_at(winner.x + 8, winner.y + 8);
    press_c();
    EXPECT_FALSE(k.thimbler_scrambing);
    EXPECT_EQ(winner.prize_object, -1);
    // The prize can be of different kinds, so it is searched for by object number among all
    // instances instead of by type.
    rt::Instance* won = nullptr;
    for (rt::Instance* i : world.all_instances())
        if (i->exists() && object_number_of(*i) == prize) won = i;
    ASSERT_NE(won, nullptr) << "the prize came out";
    EXPECT_NEAR(won->x, k.x + 8, 1.5);  // a coin has jumped its first step, up to 1.5 px
    // A won prize left lying by the keeper goes when the next round begins.
    rt::Ref<rt::Instance> left_lying(won);
    k.thimble_start();
    EXPECT_FALSE(left_lying);
}

TEST_F(Shops, TheSlotMachinePaysByItsTable) {
    start_run();
    struct Case {
        std::array<int, 3> reels;
        std::vector<int> carried;
    };
    const int enemy = -2;  // any of the six
    // Symbols 2 and 4 are shown paying as a triple, and {2, 2, 5} pays nothing, while pairs of 1
    // and 3 are enough. Sixes pay a gem for a pair and three for a triple. One or two sevens bring
    // a single enemy, even beside a paying pair, but three sevens bring nothing.
    const std::vector<Case> cases{
        {{0, 0, 0}, {objnum::coins}},
        {{1, 1, 6}, {objnum::gem}},
        {{2, 2, 2}, {objnum::mana_potion}},
        {{2, 2, 5}, {}},
        {{3, 3, 1}, {objnum::shield}},
        {{4, 4, 4}, {objnum::armour}},
        {{6, 6, 6}, {objnum::gem, objnum::gem, objnum::gem}},
        {{6, 6, 7}, {objnum::gem, enemy}},
        {{7, 7, 3}, {enemy}},
        {{0, 5, 7}, {enemy}},
        {{7, 7, 7}, {}},
    };
    const std::array<int, 6> enemies{objnum::ghost, objnum::goblin,  objnum::lich,
                                     objnum::harpy, objnum::centaur, objnum::minotaur};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.reels));
        clear_room();
        // Things thrown out in the case before would be counted by carried() and spoil this one.
        for (o_jumpout& j : world.each<o_jumpout>()) j.destroy();
        o_slot_machine& machine = world.create<o_slot_machine>(88, 80);
        machine.rate = 100;
        // The reels are set by hand and payout() is called at once, so the result depends neither
        // on chance nor on the reels' timing.
        machine.slot_result = c.reels;
        machine.payout();
        std::vector<int> got;
        for (int n : carried())
            got.push_back(std::find(enemies.begin(), enemies.end(), n) != enemies.end() ? enemy : n);
        std::vector<int> want = c.carried;
        // Sorted again, because replacing an enemy's number with -2 can break the order that
        // carried() gave.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(Shops, SlotCoinsPayTheirShareOfTheStake) {
    start_run();
    hero_centre_at(150, 150);  // away from the coins' magnet
    struct Case {
        std::array<int, 3> reels;
        double money;
    };
    // With a stake of 100, one coin symbol pays 75, two pay 125 and three pay 300.
    for (auto [reels, money] : {Case{{0, 5, 5}, 75}, {{0, 0, 5}, 125}, {{0, 0, 0}, 300}}) {
        SCOPED_TRACE(money);
        clear_room();
        for (o_money& m : world.each<o_money>()) m.destroy();
        o_slot_machine& machine = world.create<o_slot_machine>(88, 48);
        machine.rate = 100;
        machine.slot_result = reels;
        machine.payout();
        // The money isn't there right after payout(); it appears some frames later, so the test
        // waits up to 80 frames for it.
        ASSERT_TRUE(run_until([&] { return world.count<o_money>() > 0; }, 80));
        EXPECT_DOUBLE_EQ(world.find<o_money>()->money, money);
    }
}

TEST_F(Shops, AGameRuns210FramesFromThePaymentToThePayoutAndCannotBeRestartedMeanwhile) {
    o_game& run = start_run();
    run.money = 1000;
    o_slot_machine& machine = world.create<o_slot_machine>(88, 48);
    run_frames(1);
    const double rate = machine.rate_real;
    hero_centre_at(96, 82);  // 2 px below it
    press_c();
    const auto paid = world.frame() - 1;
    EXPECT_DOUBLE_EQ(run.money, 1000 - rate);
    // slot_run is the first reel still turning: 0 means that all three turn, and -1 means an idle
    // machine.
    EXPECT_EQ(machine.slot_run, 0);
    run_frames(60);
    press_c();
    EXPECT_DOUBLE_EQ(run.money, 1000 - rate) << "no second game while the reels turn";
    // The payout timer starts when the third reel stops, about 180 frames after the payment, and
    // ends about 30 frames later. C is pressed in both phases to show that neither takes money
    // again.
    ASSERT_TRUE(run_until([&] { return machine.payout_timer.running(); }, 200));
    EXPECT_NEAR(static_cast<double>(world.frame() - paid), 180, 2) << "the third reel stops";
    press_c();
    EXPECT_DOUBLE_EQ(run.money, 1000 - rate) << "nor while the payout is due";
    ASSERT_TRUE(run_until([&] { return !machine.payout_timer.running(); }, 40));
    EXPECT_NEAR(static_cast<double>(world.frame() - paid), 210, 2);
    press_c();
    EXPECT_DOUBLE_EQ(run.money, 1000 - 2 * rate) << "idle again";
}

TEST_F(Shops, AMachinesPriceComesFromItsCellThriftAndAJesterMask) {
    o_game& run = start_run();
    int sum = run.xx + run.yy + run.zz;
    // The price runs from 30 to 100 in steps of 10. A coordinate sum of 7 gives 30 + 7 x 10 = 100,
    // and a sum of 8 starts again at 30.
    double base = 30 + (sum % 8) * 10;
    EXPECT_DOUBLE_EQ(world.create<o_slot_machine>(88, 48).rate_real, base);
    // Thrift must be set before the machine is created, for rate_real is fixed then. It stays
    // lowered after the ability is taken away below; a base of 30 stays at 24.
    run.ability = 4;  // THRIFT
    o_slot_machine& thrifty = world.create<o_slot_machine>(120, 48);
    EXPECT_DOUBLE_EQ(thrifty.rate_real, std::round(base * 0.8));
    run.ability = no_ability;
    // An armour with a real maximum of 0 acts as the mask. Near the machine it halves rate but
    // leaves rate_real alone, so 24 is charged as 12.
    wear_armour(0, -1, 0, 0, 0);
    hero_centre_at(128, 84);
    run_frames(2);
    EXPECT_DOUBLE_EQ(thrifty.rate, std::round(thrifty.rate_real / 2));
}

TEST_F(Shops, UnderBadLuckTheReelsShowSevensFarMoreOftenTheLastOneMost) {
    o_game& run = start_run();
    run.ability = 17;
    o_slot_machine& machine = world.create<o_slot_machine>(88, 48);
    const int games = 2000;
    auto share_of_sevens = [&](int first_spinning, std::size_t reel) {
        int sevens = 0;
        for (int g = 0; g < games; ++g) {
            machine.slot_run = first_spinning;
            // A long timer keeps the reels from stopping during the single frame, so that frame
            // does nothing but roll the turning reels.
            machine.reel_stops.start(1000);
            run_frames(1);
            sevens += machine.slot_result[reel] == 7;
        }
        return sevens / double(games);
    };
    // A reel rolled once: 1/8 + 7/8 * 1/5. The last reel alone: rolled three times, three chances.
    EXPECT_NEAR(share_of_sevens(0, 0), 0.3, 0.04);
    // Sevens are missed with 7/8 x 0.8 x 0.8 x 0.8 = 0.448, which leaves 0.552. Over 2000 games
    // the spread is about 0.011, so the tolerance of 0.04 is more than three times that.
    EXPECT_NEAR(share_of_sevens(2, 2), 1 - 0.875 * 0.512, 0.04);
    machine.slot_run = -1;
}

/// The texts of the commands drawn since `from`.
std::vector<std::pair<std::string, rt::Vec2>> texts_drawn(const rt::DrawList& list, std::size_t from) {
    std::vector<std::pair<std::string, rt::Vec2>> texts;
    for (std::size_t n = from; n < list.commands.size(); ++n)
        if (list.commands[n].kind == rt::DrawKind::text)
            texts.emplace_back(list.commands[n].text.text, list.commands[n].text.position);
    return texts;
}

TEST_F(Shops, ThePromptShowsThePricesWithTheControlsToBuy) {
    o_game& run = start_run();
    run.shopmode = ShopMode::potions;
    run.shop1_price_z = 400;
    run.shop1_price_x = 180;
    const rt::DrawList& list = world.draw_list();
    // The list may already hold commands from earlier frames. Remembering its length lets the test
    // look only at what the direct call below adds.
    std::size_t from = list.commands.size();
    // Drawn directly, without a frame in between, because a frame would work out the prices anew
    // and overwrite the 400 and 180 set above.
    o_game_draw_shop(run, world.painter());
    auto texts = texts_drawn(list, from);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, " 400 (A)");
    EXPECT_EQ(texts[0].second, (rt::Vec2{20, 206}));
    EXPECT_EQ(texts[1].first, " 180 (B)");
    EXPECT_EQ(texts[1].second, (rt::Vec2{110, 206}));
    int bottles = 0;
    for (std::size_t n = from; n < list.commands.size(); ++n) {
        const rt::DrawSprite& s = list.commands[n].sprite;
        if (list.commands[n].kind == rt::DrawKind::sprite &&
            (s.sprite == s_health_bottle || s.sprite == s_mana_bottle))
            ++bottles;
    }
    EXPECT_EQ(bottles, 2);

    // With a gamepad the hint is the bound button's name, right after the price.
    input.gamepads[0].connected = true;
    // The frame lets the game notice the gamepad. Mode and price are set after it, so that it
    // can't reset them, and the list's length is taken again.
    run_frames(1);
    run.shopmode = ShopMode::thimbles;
    run.shop5_price_z = 160;
    from = list.commands.size();
    o_game_draw_shop(run, world.painter());
    texts = texts_drawn(list, from);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].second, (rt::Vec2{8, 196}));
    std::string expected = " 160" + vk2char(globals, control_get_hint(world, Control::a, 1));
    EXPECT_EQ(texts[0].first, expected);
}

}  // namespace
}  // namespace hk::testing
