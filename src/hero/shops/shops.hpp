#pragma once
// Where gold is spent: the shopkeepers (two potion shops, the armour buyer and the thimble
// keeper), the thimble cups and the slot machine; the prices and the purchases of the run step.

#include <array>

#include "hero/families.hpp"

namespace hk {

class o_game;
class o_hero;
class o_armor;
class o_anvil;
class o_shopkeeper_thimble;
class o_slot_machine;

/// The purchases of one frame by `shopmode`: "a" and "b" buy instead of attacking.
void shop_purchases(o_game& game);
/// The shop prompt in the text strip under the room.
void o_game_draw_shop(o_game& game, rt::Painter& painter);
/// The jester flag of the room's shopkeeper, -1 without one.
int shopkeeper_jester(const o_game& game);

class o_shopkeeper final : public Kind<o_shopkeeper, o_justobjects> {
  public:
    o_shopkeeper();
    int shoptype = 0;  // 1, 2, 3 or 5
    int jester = 0;
    bool dead = false;
    std::array<Ref<o_shopkeeper_thimble>, 3> thimble;  // the cups, left, middle, right
    int thimble_pair = 0;
    int thimbler_mix_step = 0;
    bool thimbler_scrambing = false;
    Ref<Object> prev_prize;
    int shadow = 1;

    Timer set_up{this, 0, &o_shopkeeper::take_looks};
    Timer laughter{this, 1, &o_shopkeeper::laugh};

    void on_create() override;
    void on_destroy() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Starts a thimble round: a prize under a random cup, then ten exchanges.
    void thimble_start();
    /// Ends the round: the cups forget their prize.
    void thimble_reset();

  private:
    Touch touch_armor;
    Touch touch_hero;
    void on_armor(o_armor& mask);
    void on_hero(o_hero& hero);
    void take_looks();
    void laugh();
    void exchange_step();
};

/// A cup of the thimble game. The prize it hides does not exist until it is won.
class o_shopkeeper_thimble final : public Kind<o_shopkeeper_thimble, o_justobjects> {
  public:
    o_shopkeeper_thimble();
    Ref<o_shopkeeper> shopkeeper;
    int prize_object = -1;   // the object number of the prize under it, -1 for none
    double prize_money = 0;  // the amount, when the prize is coins
    double to_x = 0, to_y = 0;
    bool move = false;
    bool ready = false;

    Timer reveal_timer{this, 0, &o_shopkeeper_thimble::reveal};
    Timer cover_timer{this, 1, &o_shopkeeper_thimble::cover};

    void on_create() override;
    void step() override;
    /// Lifts the cup one frame from now.
    void reveal_soon() { reveal_timer.start(1); }
    void reveal();

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
    void cover();
};

class o_slot_machine final : public Kind<o_slot_machine, o_justobjects> {
  public:
    o_slot_machine();
    static constexpr int slot_result_count = 8;
    double rate_real = 30;
    double rate = 30;
    int slot_run = -1;  // -1 idle, else the first reel still spinning
    std::array<int, 3> slot_result{-1, -1, -1};
    double shift_x = 0, shift_y = 0;
    int display_cost = 0;
    std::array<int, slot_result_count> slot_count{};

    Timer reel_stops{this, 0, &o_slot_machine::stop_reel};
    Timer payout_timer{this, 1, &o_slot_machine::payout};

    void on_create() override;
    void on_destroy() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// The reels have come to rest on `slot_result`: what the machine throws out.
    void payout();

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
    void stop_reel();
};

}  // namespace hk
