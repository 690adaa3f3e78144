#pragma once
// Blessings and curses: the orb that grants one on touch, the golden statue, the book, and the
// names that fall or tremble over the room when one is granted.

#include <string>

#include "foundation/object.hpp"
#include "hero/families.hpp"

namespace hk {

class o_game;

/// Ability numbers: 0..11 blessings, 12..17 curses.
enum class Ability : int {
    vampirism = 0,
    second_wind = 1,
    caution = 2,
    shield_wielder = 3,
    thrift = 4,
    untrackable = 5,
    stamina = 6,
    hover_boots = 7,
    haste = 8,
    goldhunter = 9,
    to_the_dregs = 10,
    double_bottom = 11,
    bookstuck = 12,
    blindness = 13,
    forgetfulness = 14,
    lethargy = 15,
    weakness = 16,
    bad_luck = 17,
};
inline constexpr int ability_first_name_text = 151;

/// Is the run holding this ability now?
bool holds(const o_game& game, Ability a);
bool holds(rt::World& world, Ability a);
inline bool is_curse(int ability) {
    return ability >= 12 && ability <= 17;
}

/// Fills the run's name and curse tables.
void ability_init(o_game& game);

/// An ability orb; its picture is its ability number.
class o_ability final : public Kind<o_ability, o_justobjects> {
  public:
    int ability = 0;  // its frame
    int frame = 0;    // which of the three orb pictures shows

    Timer cycle{this, 0, &o_ability::next_picture};

    o_ability();
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    void next_picture();
    void touch_orb(o_ability& other);
    Touch orb_touch;
};

/// A letter of a granted ability's name.
class o_fx_letter final : public Kind<o_fx_letter, Object> {
  public:
    std::string letter;
    int effect_type = 1;  // 1 falling (a blessing), 2 trembling (a curse)
    double offset_x = 0, offset_y = 0;
    bool destroyable = false;

    // Numbered backwards, so that a timer started by another's end counts from the next frame.
    Timer first{this, 2, &o_fx_letter::begin};
    Timer second{this, 1, &o_fx_letter::halt};
    Timer third{this, 0, &o_fx_letter::fly_off};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    void begin();
    void halt();
    void fly_off();
};

/// Spells a name in falling (a blessing) or trembling (a curse) letters.
void ability_fx_good(rt::World& world, const std::string& name);
void ability_fx_bad(rt::World& world, const std::string& name);

/// What grants: a statue or a book, with the drawn ability and where its icon is.
struct Granter {
    int ability = -1;
    double ab_x = 0, ab_y = 0;
    bool is_statue = false;
};
/// Grants the granter's ability, or refuses a curse that the golden sign (statue) or the blue
/// fire (book) keeps away.
void ability_generate(rt::World& world, const Granter& from);

/// The statue of the statue room: golden until used.
class o_statue final : public Kind<o_statue, o_justobjects> {
  public:
    int type = 1;  // 0 plain, 1 golden, 2 red (a curse comes), 3 blue (a blessing comes)
    int ability = -1;
    double ab_x = 0, ab_y = 0;
    int ab_frame = 0;

    Timer grants{this, 0, &o_statue::grant};
    Timer icon_cycle{this, 1, &o_statue::next_icon};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void on_destroy() override;

  private:
    void grant();
    void next_icon();
    bool holds_hero = false;
};

/// A book: read on "c", it curses or kills every enemy in the room.
class o_book final : public Kind<o_book, o_justobjects> {
  public:
    void on_create() override;
    void step() override;
};

}  // namespace hk
