#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr int disguise_chance = 10;
constexpr rt::Colour grey{120, 128, 132};
constexpr ByRank<double> chase_speed{.plain = 0.3, .perfect = 0.5};
// The first disguise is a thing of the room from its own sheet (0..3, at Halloween 3..6); the
// second a gargoyle statue, and at Halloween a pumpkin from the first sheet.
constexpr int halloween_shift = 3;
constexpr int halloween_pumpkin = 4;
constexpr double split_offset = 8;
constexpr double split_hp = 2;
constexpr int split_invulnerable = 15;
}  // namespace

/// Drifts through everything at the hero; one in ten hides as a thing of the room.
void o_e_ghost::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 9;
    flying = 1;
    blood_color = grey;
    animated = 1;
    sprite = s_e_ghost;
    if (const std::optional<Disguise> disguise = draw_at_creation(world(), position())) {
        hidden = 1;
        animated = 0;
        hidden_sprite = disguise->sprite;
        image_index = disguise->frame;
    }
}

std::optional<o_e_ghost::Disguise> o_e_ghost::draw_at_creation(rt::World& world, rt::Vec2) {
    rt::Dice& dice = world.dice();
    if (!dice.one_in(disguise_chance)) return std::nullopt;
    const bool halloween = static_cast<const Globals*>(world.context())->halloween == 1;
    if (dice.one_in(2))
        return Disguise{s_e_ghost_disguise, dice.between(0, 3) + (halloween ? halloween_shift : 0)};
    if (halloween) return Disguise{s_e_ghost_disguise, halloween_pumpkin};
    return Disguise{s_garg_stand, dice.between(0, 3)};
}

rt::Sprite o_e_ghost::own_sprite() const {
    return perfect ? s_e_ghost2 : s_e_ghost;
}

void o_e_ghost::reveal() {
    if (!hidden) return;
    hidden = 0;
    animated = 1;
}

void o_e_ghost::step() {
    if (hp <= 0 && perfect) split();
    o_enemy::step();
    if (!hidden) {
        sprite = own_sprite();
        turn_to_player();
        refresh_facing();
        set_speed(chase_speed[perfect]);
    } else {
        sprite = hidden_sprite;
        set_speed(0);
        if (hit > 0) reveal();
    }
    animate_20();
}

void o_e_ghost::split() {
    for (double side : {-split_offset, split_offset}) {
        o_e_ghost& half = create<o_e_ghost>(x + side, y);
        half.perfect = 0;
        half.hp = split_hp;
        half.invulnerable = 1;
        half.vulnerable_again.start(split_invulnerable);
        half.money = std::floor(money / 2);
    }
}

}  // namespace hk
