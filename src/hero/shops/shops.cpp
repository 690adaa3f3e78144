/*
 * Turns key presses and contact with the hero into purchases, thimble rounds and slot machine
 * spins. Pressing c beside a keeper stores him and his shop type in o_game; shop_purchases and
 * o_game_draw_shop then both switch on that shared shopmode. A paid thimble round runs from
 * thimble_start through exchange_step to the chosen cup's on_hero, which closes it with
 * thimble_reset. A spin goes from the machine's on_hero through step and stop_reel to payout,
 * paced by two timers. Several choices come from cell_sum instead of dice, so a room gives the
 * same answer whenever it is built again.
 */
#include "hero/shops/shops.hpp"

#include <fmt/format.h>
#include <cmath>
#include <utility>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/texts.hpp"
#include "hero/features/features.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
constexpr int health_bought = 3, mana_bought = 5;
constexpr int sell_scatter = 20;
constexpr double keeper_box_left = 64, keeper_box_right = 112, keeper_box_top = 64, keeper_box_bottom = 128;
constexpr double cup_spacing = 32, cup_below = 16;
constexpr double prize_reach = 32;
constexpr int exchanges = 10;
constexpr int cup_lifted_frames = 30;
constexpr int jester_laugh_every = 480;
// Larger depths lie further back: 9999 is one step in front of the floor's 10000, and 10 is still
// behind living keepers, whose depth is -y.
constexpr int dead_sprite_depth = 9999, dead_depth = 10;
constexpr int text_nothing_for_you = 8;
constexpr int bad_luck = 17;
constexpr int thrift = 4;
constexpr int reel_frames = 60, payout_after = 30;
constexpr int cost_shown = 60;
// The reels draw 0 to 7. Symbol 5 has no constant and no branch in payout, so it never adds to a
// win.
constexpr int symbol_coins = 0, symbol_health = 1, symbol_mana = 2, symbol_shield = 3, symbol_armour = 4,
              symbol_gem = 6, symbol_evil = 7;

/// The enemies that slot machines may throw out.
constexpr std::array<int, 6> loot_enemies{objnum::ghost, objnum::goblin,  objnum::lich,
                                          objnum::harpy, objnum::centaur, objnum::minotaur};

/// The prizes of the thimble game.
constexpr std::array<int, 4> thimble_prizes{objnum::gem, objnum::coins, objnum::shield, objnum::armour};

// A repeatable number for the room, used where a rebuilt room must look and cost the same. Cell 3,
// 4 on floor 2 gives 9.
int cell_sum(const o_game& game) {
    return game.xx + game.yy + game.zz;
}

// The reference is held as a plain Object, so the kind is tested before the cast. The result is
// null until a keeper is stored, after he is gone, or when another kind is stored; callers have to
// test it.
o_shopkeeper* room_keeper(const o_game& game) {
    Object* keeper = game.shopkeeper.get();
    if (!keeper || !keeper->kind().is_a(o_shopkeeper::kind_info())) return nullptr;
    return static_cast<o_shopkeeper*>(keeper);
}

/// What a potion shop asks for health and for mana; the cheap one asks less.
std::pair<double, double> potion_prices(const o_game& game) {
    bool cheap = game.shopmode == ShopMode::potions_cheap;
    return {cheap ? game.shop3_price_z : game.shop1_price_z, cheap ? game.shop3_price_x : game.shop1_price_x};
}

// Needs the wearing flag, a live instance and the right kind together; otherwise null. The armour
// sale, its prompt and the slot machine price all ask here, so they agree on whether armour is
// worn.
o_armor* worn_armor(const o_game& game) {
    Object* armour = game.armor_instance.get();
    if (game.armor_wearing != 1 || !armour || !armour->kind().is_a(o_armor::kind_info())) return nullptr;
    return static_cast<o_armor*>(armour);
}

/// Moves a carrier and the start of its hop.
void shift_carrier(o_jumpout& carrier, double dx, double dy) {
    // x and xstart move by the same amount, as do y and ystart, so the carrier keeps its place
    // relative to the start of its hop.
    carrier.x += dx, carrier.xstart += dx;
    carrier.y += dy, carrier.ystart += dy;
}

/// Sets the amount a slot machine's coins carry on whatever the carrier finally makes.
void carry_money(rt::Instance& made, double amount) {
    // The amount reaches whichever kind is made: a coin pile is worth it, an enemy holds it. Other
    // kinds are left alone, which lets payout attach an amount first and change the object
    // afterwards.
    if (made.kind().is_a(o_money::kind_info())) static_cast<o_money&>(made).money = amount;
    if (made.kind().is_a(o_enemy::kind_info())) static_cast<o_enemy&>(made).money = amount;
}
}  // namespace

// ---- Purchases and the prompt -----------------------------------------------------------------

int shopkeeper_jester(const o_game& game) {
    const o_shopkeeper* keeper = room_keeper(game);
    return keeper ? keeper->jester : -1;
}

// Relies on o_shopkeeper::on_hero having set shopmode, and does nothing without a living hero.
// Each branch checks its conditions before money is taken, so a refused purchase costs nothing.
void shop_purchases(o_game& game) {
    rt::World& w = game.world();
    o_hero* hero = game.hero.get();
    if (!hero || hero->dead()) return;
    bool a = get_control_pressed(w, Control::a), b = get_control_pressed(w, Control::b);
    switch (game.shopmode) {
        case ShopMode::potions:
        case ShopMode::potions_cheap: {
            auto [health_price, mana_price] = potion_prices(game);
            // A full hero is refused, but a nearly full one pays the whole price: with 9 of 10 hp,
            // the three points bought bring him to 10, not 12. Mana works the same way with five
            // points.
            if (a && game.money >= health_price && hero->hp < hero->hp_max) {
                game.money -= health_price;
                sound_vplay(w, snd_potion);
                hero->hp = std::min(hero->hp + health_bought, hero->hp_max);
            }
            if (b && game.money >= mana_price && hero->mp < hero->mp_max) {
                game.money -= mana_price;
                sound_vplay(w, snd_potion);
                hero->mp = std::min(hero->mp + mana_bought, hero->mp_max);
            }
            break;
        }
        case ShopMode::armour_buyer: {
            o_armor* armour = worn_armor(game);
            if (!a || !armour) break;
            game.money += game.shop2_price_z;
            sound_vplay(w, snd_potion);
            // Once this flag is 0, worn_armor returns null, so the same armour cannot be sold
            // twice. The local pointer stays usable for adding up the points below.
            game.armor_wearing = 0;
            double points = armour->max_armor_real + armour->points_durability + armour->points_dexterity +
                            armour->points_speed;
            // One gem for each whole point: 3 + 1 + 0 + 2 makes six gems. Each lands between 8
            // pixels before and 12 pixels past the hero's position on both axes.
            for (int i = 0; i < static_cast<int>(points); ++i) {
                double rx = w.dice().between(0, sell_scatter), ry = w.dice().between(0, sell_scatter);
                jumpout(w, hero->x + rx - 8, hero->y + ry - 8, objnum::gem);
            }
            armour->destroy();
            // Comes after the armour is destroyed so that hp is held to whatever hp_max is by
            // then.
            hero->hp = std::min(hero->hp, hero->hp_max);
            break;
        }
        case ShopMode::thimbles: {
            o_shopkeeper* keeper = room_keeper(game);
            // The scramble flag is tested before payment because thimble_start returns at once
            // during a round, and the price would then buy nothing.
            if (!a || game.money < game.shop5_price_z || !keeper || keeper->thimbler_scrambing) break;
            game.money -= game.shop5_price_z;
            sound_vplay(w, snd_potion);
            keeper->thimble_start();
            break;
        }
        case ShopMode::none:
            break;
    }
}

// Draws the prompt from the same shopmode, prices and armour test that shop_purchases uses, so
// what is offered matches what a key press does. The colour is put back at the end; font and
// alignment stay as set here.
void o_game_draw_shop(o_game& game, rt::Painter& painter) {
    rt::World& w = game.world();
    const Globals& g = game.globals();
    bool pad = false;
    // One connected gamepad is enough to switch the hints from the fixed keyboard captions to the
    // button names.
    for (const rt::Gamepad& p : w.input().gamepads) pad = pad || p.connected;
    auto hint = [&](Control c, std::string_view keyboard) {
        return pad ? vk2char(g, control_get_hint(w, c, 1)) : std::string(keyboard);
    };
    // Prices are doubles; the prompt shows them rounded to a whole number, with halves going up,
    // so 12.5 reads 13.
    auto amount = [](double v) { return fmt::format("{}", static_cast<long long>(std::llround(v))); };
    rt::Colour before = painter.colour;
    painter.colour = rt::white;
    painter.font = g.sprite_font;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    bool halloween = g.halloween == 1;
    switch (game.shopmode) {
        case ShopMode::potions:
        case ShopMode::potions_cheap: {
            auto [health_price, mana_price] = potion_prices(game);
            painter.sprite(halloween ? s_health_bottle2 : s_health_bottle, 0, 18, 206);
            painter.text(20, 206, " " + amount(health_price) + hint(Control::a, " (A)"));
            painter.sprite(halloween ? s_mana_bottle2 : s_mana_bottle, 0, 108, 206);
            painter.text(110, 206, " " + amount(mana_price) + hint(Control::b, " (B)"));
            break;
        }
        case ShopMode::armour_buyer:
            if (worn_armor(game)) {
                painter.sprite(s_armor, game.armor_image, 16, 210);
                painter.text(30, 206, ">");
                painter.sprite(s_art_armor, 0, 42, 202);
                painter.text(62, 206, amount(game.shop2_price_z) + hint(Control::a, " (A)"));
            } else {
                locale_render(w, text_nothing_for_you, 4, 206);
            }
            break;
        case ShopMode::thimbles:
            painter.text(8, 196, " " + amount(game.shop5_price_z) + hint(Control::a, " (A)"));
            break;
        case ShopMode::none:
            break;
    }
    painter.colour = before;
}

// ---- Shopkeeper -------------------------------------------------------------------------------

o_shopkeeper::o_shopkeeper()
    : touch_armor{this, &o_shopkeeper::on_armor}, touch_hero{this, &o_shopkeeper::on_hero} {}

// Runs before the creator can set shoptype, so whatever depends on the type waits one frame for
// take_looks, and the keeper stays hidden until then.
void o_shopkeeper::on_create() {
    sprite = s_shopkeeper;
    image_speed = 0;
    o_justobjects::on_create();
    visible = false;  // the creator sets its type and looks first
    set_up.start(1);
    jester = 0;
    o_game* game = find<o_game>();
    // Whether he is dead follows from the cell and the progress alone. A cell sum of 9 gives 4 + 4
    // = 8, so he is dead from progress 9 on; a sum of 10 gives 4, so from progress 5.
    dead = game && game->progress > 4 + cell_sum(*game) % 5;
    thimble_pair = 0;
    thimbler_scrambing = false;
    shadow = 1;
}

// Finishes the set-up once shoptype is known: picks the look of a dead keeper, shows him, and lays
// out the cups if he runs the thimble game.
void o_shopkeeper::take_looks() {
    o_game* game = find<o_game>();
    int sum = game ? cell_sum(*game) : 0;
    if (dead) {
        depth = dead_depth;
        if (sum % 8 > 4) {
            sprite = s_shopkeeper_dead_2;
            // Type 2 with a cell sum of 13 shows picture 2 * 1 = 2. With a sum of 5 it is 2 * 5 =
            // 10, which is above 8 and so goes right back to just in front of the floor. Type 3
            // gives picture 0 for every sum.
            image_index = (shoptype % 3) * (sum % 6);
            if (image_index > 8) depth = dead_sprite_depth;
        } else {
            sprite = s_shopkeeper_dead;
            image_index = 0;
            depth = dead_sprite_depth;
        }
    }
    visible = true;
    if (shoptype != static_cast<int>(ShopMode::thimbles)) return;
    // Leaves room for the cups: with x held to 64 to 112 and a spacing of 32, they stand between
    // 32 and 144, inside the wall cells at 16 and 160.
    x = std::clamp(x, keeper_box_left, keeper_box_right);
    y = std::clamp(y, keeper_box_top, keeper_box_bottom);
    for (int i = 0; i < 3; ++i) {
        o_shopkeeper_thimble& cup = create<o_shopkeeper_thimble>(x + (i - 1) * cup_spacing, y + cup_below);
        cup.shopkeeper = *this;
        // The target starts at the cup's own place because cover moves the cup to its target, even
        // if it has not yet been exchanged.
        cup.to_x = cup.x;
        cup.to_y = cup.y;
        thimble[static_cast<std::size_t>(i)] = cup;
    }
}

void o_shopkeeper::step() {
    // A keeper lower on the screen is drawn in front. Dead ones keep the depth chosen in
    // take_looks.
    if (!dead) depth = static_cast<int>(-y);
    // The thimble keeper's room holds no other shop.
    if (shoptype != static_cast<int>(ShopMode::thimbles) && world().exists<o_anvil>() &&
        world().exists<o_shopkeeper_thimble>() && world().exists<o_slot_machine>()) {
        destroy();
        return;
    }
    if (thimbler_scrambing) exchange_step();
}

// Accepts a mask only when its armor value is 0 or less. The mask is used up, so one mask makes
// one jester.
void o_shopkeeper::on_armor(o_armor& mask) {
    if (dead || mask.armor > 0) return;
    mask.destroy();
    jester = 1;
    sprite = s_shopkeeper_jester;
    laughter.start(1);
    o_game* game = find<o_game>();
    if (!game) return;
    // The fourth character of the room's shop cell marks the jester for later visits.
    std::string& cell = game->castle.level_shopkeeper[game->cell()];
    // A cell that already has a fourth character is overwritten, not extended, so repeating this
    // does not lengthen it. A cell of three characters grows to four.
    if (cell.size() >= 4)
        cell[3] = '1';
    else
        cell += '1';
}

// Opens the shop on a press of c and closes it again. The mode outlasts the key press, so a and b
// keep working until this handler finds the hero's centre 4 or more pixels from the keeper's box.
void o_shopkeeper::on_hero(o_hero& hero) {
    if (dead || hero.dead()) return;
    o_game* game = find<o_game>();
    if (!game) return;
    rt::Vec2 centre{hero.x + 8, hero.y + 8};
    if (rt::distance_to_box(centre, box()) >= 4) {
        game->shopmode = ShopMode::none;
        return;
    }
    if (!get_control_pressed(world(), Control::c)) return;
    // The number is cast unchecked, so shoptype has to equal a ShopMode value. The keeper is
    // stored with the mode because shop_purchases needs him for the thimble game.
    game->shopmode = static_cast<ShopMode>(shoptype);
    game->shopkeeper = Ref<Object>(static_cast<Object&>(*this));
}

// Stops a laugh that is still playing so that two never overlap, then restarts its own timer,
// which makes it repeat every 480 frames.
void o_shopkeeper::laugh() {
    if (sound_playing(world(), snd_jester_laugh_01) || sound_playing(world(), snd_jester_laugh_02)) {
        sound_stop(world(), snd_jester_laugh_01);
        sound_stop(world(), snd_jester_laugh_02);
    }
    if (!dead && jester == 1)
        sound_vplay(world(), dice().below(2) == 0 ? snd_jester_laugh_01 : snd_jester_laugh_02);
    laughter.start(jester_laugh_every);
}

void o_shopkeeper::draw(rt::Painter& painter) {
    if (shadow == 1) painter.sprite(s_shadow16, 0, x, y);
    o_justobjects::draw(painter);
}

// The cups belong to the keeper and go with him; those already gone give null and are skipped.
void o_shopkeeper::on_destroy() {
    for (Ref<o_shopkeeper_thimble>& cup : thimble)
        if (o_shopkeeper_thimble* c = cup.get()) c->destroy();
}

// ---- Thimble game -----------------------------------------------------------------------------

void o_shopkeeper::thimble_start() {
    if (thimbler_scrambing) return;
    if (Object* prize = prev_prize.get()) {
        // A won prize nobody picked up goes before the next round.
        if (rt::point_distance(prize->position(), position()) < prize_reach) prize->destroy();
    }
    prev_prize.reset();
    thimbler_scrambing = true;
    thimbler_mix_step = 0;
    thimble_pair = 0;
    int prize = thimble_prizes[static_cast<std::size_t>(dice().below(4))];
    // Coins are worth 25 to 275; the other prizes carry no amount.
    double money = prize == objnum::coins ? 25 + dice().between(0, 250) : 0;
    o_shopkeeper_thimble* cup = thimble[static_cast<std::size_t>(dice().below(3))].get();
    if (!cup) return;
    cup->prize_object = prize;
    cup->prize_money = money;
    // The chosen cup lifts a frame later to show its prize, and exchange_step holds the first
    // exchange until it has come down again.
    cup->reveal_soon();
}

// Clearing ready on all three cups stops a second pick from the same round, and clearing the
// scramble flag allows the next round to be bought.
void o_shopkeeper::thimble_reset() {
    thimbler_scrambing = false;
    for (Ref<o_shopkeeper_thimble>& ref : thimble) {
        if (o_shopkeeper_thimble* cup = ref.get()) {
            cup->ready = false;
            cup->prize_object = -1;
            cup->prize_money = 0;
        }
    }
    thimbler_mix_step = 0;
}

// Called each frame of a round, it starts at most one exchange and only when all three cups are at
// rest. Targets are taken from current positions, so a cup still moving would leave the row
// uneven.
void o_shopkeeper::exchange_step() {
    std::array<o_shopkeeper_thimble*, 3> cups{};
    for (std::size_t i = 0; i < 3; ++i) {
        cups[i] = thimble[i].get();
        if (!cups[i]) return;
    }
    for (o_shopkeeper_thimble* cup : cups) {
        // A lifted cup, or one about to lift, is not at rest.
        bool lifted = cup->reveal_timer.running() || cup->cover_timer.running();
        if (cup->move || cup->image_index != 0 || lifted) return;
    }
    // The flag that blocks a new purchase stays set here; the round ends when the hero picks a
    // cup, not when the mixing stops.
    if (thimbler_mix_step >= exchanges) {
        for (o_shopkeeper_thimble* cup : cups) cup->ready = true;
        return;
    }
    auto first = static_cast<std::size_t>(thimble_pair), second = first + 1;
    o_shopkeeper_thimble& a = *cups[first];
    o_shopkeeper_thimble& b = *cups[second];
    a.to_x = b.x, a.to_y = b.y;
    b.to_x = a.x, b.to_y = a.y;
    a.move = b.move = true;
    // The references are swapped as soon as the cups set off, so the array stays in left to right
    // order and the next pair is again two neighbours.
    std::swap(thimble[first], thimble[second]);
    for (o_shopkeeper_thimble* cup : cups) cup->ready = false;
    // Alternates between the left pair and the right pair. Ten exchanges starting from 0 give five
    // of each.
    thimble_pair = 1 - thimble_pair;
    ++thimbler_mix_step;
}

o_shopkeeper_thimble::o_shopkeeper_thimble() : touch_hero{this, &o_shopkeeper_thimble::on_hero} {}

void o_shopkeeper_thimble::on_create() {
    sprite = s_thimble;
    image_speed = 0;
    image_index = 0;
    o_justobjects::on_create();
}

// Frame 1 is the lifted cup with a prize and frame 2 the empty one, so prize_object must still be
// set when this runs.
void o_shopkeeper_thimble::reveal() {
    image_index = prize_object >= 0 ? 1 : 2;
    cover_timer.start(cup_lifted_frames);
}

void o_shopkeeper_thimble::cover() {
    image_index = 0;
    move = false;
    x = to_x;
    y = to_y;
}

void o_shopkeeper_thimble::step() {
    depth = static_cast<int>(-y);
    if (!move) return;
    o_game* game = find<o_game>();
    // Mixing speeds up with progress: at progress 4 a cup moves 3 pixels a frame and covers the 32
    // pixels to its neighbour in 11 frames.
    double speed = 1 + (game ? game->progress : 0) / 2.0;
    rt::Vec2 to{to_x, to_y};
    double distance = rt::point_distance(position(), to);
    // Landing exactly on the target avoids overshooting, and also keeps a distance of zero out of
    // the division below.
    if (distance < speed) {
        move_to(to);
        move = false;
        return;
    }
    move_to(position() + (to - position()) * (speed / distance));
}

// Settles the round. All cups are lifted first, while they still know what they hide; only then is
// the prize made and the round reset. Reversing that would show the winning cup as empty.
void o_shopkeeper_thimble::on_hero(o_hero& hero) {
    if (!ready || !hero_presses_c(*this, hero)) return;
    o_shopkeeper* keeper = shopkeeper.get();
    if (!keeper) return;
    for (Ref<o_shopkeeper_thimble>& ref : keeper->thimble)
        if (o_shopkeeper_thimble* cup = ref.get()) {
            cup->reveal_timer.stop();
            cup->reveal();
        }
    if (prize_object >= 0) {
        // The prize comes into being only now that it is won.
        rt::Instance* prize = create_numbered(world(), prize_object, keeper->x + 8, keeper->y - 16);
        if (prize && prize_object == objnum::coins) carry_money(*prize, prize_money);
        keeper->prev_prize = prize ? Ref<Object>(static_cast<Object*>(prize)) : Ref<Object>();
        prize_object = -1;
        sound_vplay(world(), snd_armor_plus);
    } else {
        sound_vplay(world(), snd_armor_minus);
    }
    keeper->thimble_reset();
}

// ---- Slot machine -----------------------------------------------------------------------------

o_slot_machine::o_slot_machine() : touch_hero{this, &o_slot_machine::on_hero} {}

void o_slot_machine::on_create() {
    sprite = s_slot_machine;
    image_speed = 0;
    o_justobjects::on_create();
    o_game* game = find<o_game>();
    // The price runs from 30 to 100 in steps of 10, fixed by the cell. A cell sum of 13 gives 30 +
    // 5 * 10 = 80, and the thrift ability lowers that to 64.
    rate_real = 30 + (game ? cell_sum(*game) % 8 : 0) * 10;
    if (game && game->ability == thrift) rate_real = std::round(rate_real * 0.8);
    rate = rate_real;
    slot_run = -1;
    slot_result = {-1, -1, -1};
}

void o_slot_machine::on_hero(o_hero& hero) {
    o_game* game = find<o_game>();
    if (!game) return;
    // Worked out afresh from rate_real on each contact, so the half price for armour below zero
    // does not build up: 64 becomes 32 and returns to 64 once that armour is off.
    rate = rate_real;
    if (o_armor* armour = worn_armor(*game); armour && armour->armor < 0) rate = std::round(rate_real / 2);
    display_cost = cost_shown;
    // slot_run is already -1 during the 30 frames before the payout, so the payout timer has to be
    // tested too, or a new spin could begin before the last one has paid.
    if (game->money >= rate && slot_run == -1 && !payout_timer.running() && hero_works(*this, hero)) {
        game->money -= rate;
        slot_run = 0;
        sound_vloop(world(), snd_slots_loop);
    }
}

void o_slot_machine::step() {
    if (slot_run >= 0) {
        o_game* game = find<o_game>();
        bool unlucky = game && game->ability == bad_luck;
        // Reels from slot_run on are redrawn each frame, while those before it keep their last
        // symbol. The cap at 2 folds the extra passes onto the last reel: once it spins alone, it
        // gets three draws a frame.
        for (int reel : {slot_run, slot_run + 1, slot_run + 2}) {
            auto r = static_cast<std::size_t>(std::min(reel, 2));
            slot_result[r] = dice().between(0, slot_result_count - 1);
        }
        // Each pass has one chance in five of forcing the evil symbol. For the last reel spinning
        // alone, three passes make that 1 - 0.8 * 0.8 * 0.8, about 49 percent.
        if (unlucky)
            for (int reel : {slot_run, slot_run + 1, slot_run + 2})
                if (dice().below(5) == 0)
                    slot_result[static_cast<std::size_t>(std::min(reel, 2))] = symbol_evil;
        if (!reel_stops.running()) reel_stops.start(reel_frames);
    }
    shift_x = reel_stops.running() && std::sin(reel_stops.left()) > 0 ? 1 : 0;
}

// Fixes the reel at slot_run by moving past it. After the third, slot_run returns to -1, which
// stops the redrawing in step, and the payout follows 30 frames later.
void o_slot_machine::stop_reel() {
    ++slot_run;
    sound_vplay(world(), snd_slots_slot);
    if (slot_run >= 3) {
        slot_run = -1;
        payout_timer.start(payout_after);
    }
}

// The checks run in order and later ones overwrite the carrier's object, so a gem beats a pair of
// shields and an evil symbol beats both.
void o_slot_machine::payout() {
    rt::World& w = world();
    sound_vplay(w, snd_slots_finish);
    sound_stop(w, snd_slots_loop);
    slot_count.fill(0);
    for (int symbol : slot_result)
        if (symbol >= 0 && symbol < slot_result_count) ++slot_count[static_cast<std::size_t>(symbol)];
    auto count = [&](int symbol) { return slot_count[static_cast<std::size_t>(symbol)]; };

    auto make_carrier = [&](double at_x, double at_y) -> o_jumpout& {
        o_jumpout& c = jumpout(w, at_x, at_y, -1);
        c.depth = depth - 32;  // in front of the machine
        return c;
    };
    o_jumpout* last = &make_carrier(x + 8, y + 40);
    if (count(symbol_coins) >= 1) {
        static constexpr std::array<double, 3> coin_share{0.75, 1.25, 3};
        // One, two or three coin symbols pay 0.75, 1.25 or 3 times the rate: at 80 that is 60, 100
        // or 240.
        double money = std::round(rate * coin_share[static_cast<std::size_t>(count(symbol_coins) - 1)]);
        last->actual_object = objnum::coins;
        last->jumpout_set_variable([money](rt::Instance& made) { carry_money(made, money); });
    }
    if (count(symbol_health) >= 2) last->actual_object = objnum::health_potion;
    if (count(symbol_mana) == 3) last->actual_object = objnum::mana_potion;
    if (count(symbol_shield) >= 2) last->actual_object = objnum::shield;
    if (count(symbol_armour) >= 2) last->actual_object = objnum::armour;
    if (count(symbol_gem) >= 1) {
        last->actual_object = objnum::gem;
        if (count(symbol_gem) == 2) {
            // last moves on to the newest carrier, and an evil symbol changes just that one. Two
            // gems and one evil therefore give one gem and one enemy.
            last = &make_carrier(x, y + 40);
            last->actual_object = objnum::gem;
        } else if (count(symbol_gem) == 3) {
            make_carrier(x, y + 40).actual_object = objnum::gem;
            last = &make_carrier(x + 4, y + 36);
            last->actual_object = objnum::gem;
        }
    }
    if (count(symbol_evil) == 3) {
        if (o_game* game = find<o_game>()) game->room_enemy_ambush();
    } else if (count(symbol_evil) >= 1) {
        last->actual_object = loot_enemies[static_cast<std::size_t>(dice().below(6))];
        shift_carrier(*last, -8, -8);
        if (count(symbol_evil) == 2)
            last->jumpout_set_variable([](rt::Instance& made) {
                if (made.kind().is_a(o_enemy::kind_info())) static_cast<o_enemy&>(made).perfect = 1;
            });
    }
    // A carrier still at -1 has nothing to make and is removed, as after a plain loss or the
    // ambush of three evil symbols.
    if (last->actual_object < 0) last->destroy();
}

void o_slot_machine::draw(rt::Painter& painter) {
    // Frame 0 is the idle machine; frames 1 to 3 go with the number of the reel that stops next.
    painter.sprite(sprite, slot_run + 1, x + shift_x, y);
    for (int i = 0; i < 3; ++i) {
        int symbol = slot_result[static_cast<std::size_t>(i)];
        if (symbol >= 0) painter.sprite(s_slot_machine_result, symbol, x + 2 + 4 * i + shift_x, y + 16);
    }
    if (display_cost > 0) {
        rt::HAlign align = painter.halign;
        painter.font = globals().sprite_font;
        painter.halign = rt::HAlign::centre;
        text_outlined(painter, x + 8, y - 8, fmt::format("{}", static_cast<long long>(std::llround(rate))),
                      rt::white);
        painter.halign = align;
        // Counted down per drawn frame and refilled on contact, so the price stays for 60 frames
        // after the hero steps away.
        --display_cost;
    }
}

void o_slot_machine::on_destroy() {
    // payout is the other place that ends the looping sound; a machine removed in mid-spin would
    // otherwise leave it running.
    sound_stop(world(), snd_slots_loop);
}

}  // namespace hk
