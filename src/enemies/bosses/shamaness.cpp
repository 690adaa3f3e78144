/*
 * Runs the shamaness as a state machine, together with the blade pages that circle her. step gives
 * the pages their targets through steer_pages, then runs the method for step_; idle chooses the
 * next state and starts t0, which brings her back to idle. super_spell_count changes meaning with
 * the state: angry idle passes, then steps spent in the corner, then steps of the spell. The pages
 * move themselves towards xx and yy, and are destroyed once she no longer exists.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "assets/sprites.hpp"
#include "enemies/bosses/bosses.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double shaman_hp = 30;
constexpr double anger_margin = 4;  // angry from hp_max / 2 + 4 on
constexpr int wide_circle = 2;
constexpr double tight_radius = 16, wide_radius = 80, hunt_radius = 80;
constexpr double wide_turn = 0.003, tight_turn = 0.015;
constexpr double run_speed = 1;
constexpr int state_frames = 50, angry_page_frames = 15, stun_frames = 70;
constexpr int few_pages = 4;
constexpr int rescue_count = 31;
constexpr double near_distance = 43, near_line = 12, near_line_distance = 64;
constexpr double border_low = 40, border_high = 136;
constexpr int wander_chance = 51;
constexpr double half_walk = 0.2, walk_speed = 0.5;
constexpr rt::Vec2 room_middle{88, 88};
constexpr double centred = 32;
constexpr double at_corner = 8;
constexpr int hunt_every = 340, hunt_length = 170;
constexpr int spell_length = 2520, spell_beat = 180;
constexpr int hunt_wait = 50;
constexpr double far_from_hero = 64;
constexpr double page_speed = 1;
constexpr int page_flash = 5;
constexpr double page_animation = 0.05;
constexpr double remains_speed = 0.5;
constexpr int remains_turn = 10;
constexpr double remains_animation = 0.1;

std::string_view step_name(ShamanStep step) {
    switch (step) {
        case ShamanStep::idle:
            return "idle";
        case ShamanStep::run:
            return "run";
        case ShamanStep::teleport:
            return "teleport";
        case ShamanStep::stun:
            return "stun";
        case ShamanStep::spawn_page:
            return "spawn_page";
        case ShamanStep::stay:
            return "stay";
        case ShamanStep::walk_half:
            return "walk_half";
        case ShamanStep::walk:
            return "walk";
        case ShamanStep::wait_when_player_not_centered:
            return "wait_not_centered";
        case ShamanStep::teleport_in_center:
            return "teleport_in_center";
        case ShamanStep::super_spell:
            return "super_spell";
    }
    return "";
}

// Maps degrees to a quarter centred on each axis: 350 gives floor(395 / 90) = 4, which % 4 makes
// 0. A direction below -45 would give a negative result.
int facing_of(double direction) {
    return static_cast<int>(std::floor((direction + 45) / 90)) % 4;
}
}  // namespace

/// The fallen shamaness: blade pages circle her; she runs or jumps away from the hero, and
/// from time to time hides in a corner and then casts a long super spell in the room's middle.
void o_boss1shaman::on_create() {
    o_boss_super::on_create();
    hp = hp_max = shaman_hp;
    hp_old = hp;
    animated = 1;
    shadow = false;
    sprite = s_boss1c;
}

// Ends the timed states. The corner wait and the spell have their own ends, so idle stops t0
// before sending her to the corner.
void o_boss1shaman::on_timer0() {
    step_ = ShamanStep::idle;
    set_speed(0);
}

void o_boss1shaman::step() {
    o_boss_super::step();
    if (hp <= 0) return;
    blade_pages_count = count<o_e_at_bladepage>();
    steer_pages();
    // The angle is in half turns. The tight circle slows as pages are added: one page gives 0.015
    // / 2 = 0.0075 a step, eight give 0.015 / 9, about 0.0017. The wide circle ignores the number
    // of pages.
    blade_pages_angle += angry_level == wide_circle ? wide_turn : tight_turn / (blade_pages_count + 1);
    // With 30 hp she is angry from 19 down. Level 2 is left alone, or the wide circle would shrink
    // back on the next step.
    if (hp <= hp_max / 2 + anger_margin && angry_level != wide_circle) angry_level = 1;
    switch (step_) {
        case ShamanStep::idle:
            idle();
            break;
        case ShamanStep::run:
            run();
            break;
        case ShamanStep::teleport:
            teleport();
            break;
        case ShamanStep::stun:
        case ShamanStep::stay:
            set_speed(0);
            break;
        case ShamanStep::spawn_page:
            spawn_page();
            break;
        case ShamanStep::walk_half:
            wander(half_walk);
            break;
        case ShamanStep::walk:
            wander(walk_speed);
            break;
        case ShamanStep::wait_when_player_not_centered:
            wait_in_corner();
            break;
        case ShamanStep::teleport_in_center:
            teleport_in_center();
            break;
        case ShamanStep::super_spell:
            super_spell();
            break;
    }
    animate_20();
}

void o_boss1shaman::steer_pages() {
    rt::Vec2 c = centre();
    o_hero* h = hero_here();
    for (int i = 0; i < page_slots; ++i) {
        o_e_at_bladepage* page = blade_pages[static_cast<std::size_t>(i)].get();
        if (!page) continue;
        // Slots 0 to 3 stand a quarter turn apart and 4 to 7 fill the gaps: slot 4 is at 5 * 90 +
        // 45 = 495 degrees, the same as 135.
        double a = (i + 1) * pi / 2 + (i >= 4 ? pi / 4 : 0);
        double theta = blade_pages_angle * pi + a;
        auto at = [&](double r) { return rt::Vec2{c.x + r * std::cos(theta), c.y - r * std::sin(theta)}; };
        page->shield = step_ == ShamanStep::super_spell;
        rt::Vec2 target;
        if (i == angry_page) {
            // A hunter first waits out its count at radius 80, then heads for the hero, or for her
            // own centre if there is none. It loses the shield that the other pages have during
            // the spell, so touching the hero destroys it.
            if (angry_page_wait != 0) {
                --angry_page_wait;
                target = at(hunt_radius);
            } else {
                target = h ? h->centre() : c;
                page->set_speed(o_e_at_bladepage::hunting_speed);
            }
            page->shield = false;
            page->blend = true;
        } else {
            target = at(angry_level == wide_circle ? wide_radius : tight_radius);
            page->blend = false;
        }
        page->xx = target.x;
        page->yy = target.y;
    }
}

// A hero straight above or below counts as near at any distance, one level with her only within
// 64. With dx 5 and dy 100 he is near; with dx 100 and dy 5 he is not.
bool o_boss1shaman::hero_near() const {
    o_hero* h = hero_here();
    if (!h) return false;
    double d = rt::point_distance(position(), h->position());
    double dx = std::abs(h->x - x), dy = std::abs(h->y - y);
    return d < near_distance || dx < near_line || (dy < near_line && d < near_line_distance);
}

// hp_old is her hp at the last idle pass, so a difference means she was hurt since. With the hero
// near, a calm shamaness runs only if hurt; an angry one runs, or teleports if hurt. In the other
// cases she stays idle here and takes a plan below.
void o_boss1shaman::idle() {
    bool angry_now = angry_level != 0;
    if (hero_near()) {
        if (hp != hp_old)
            step_ = angry_now ? ShamanStep::teleport : ShamanStep::run;
        else if (angry_now)
            step_ = ShamanStep::run;
    }
    t0.start(state_frames);
    if (step_ == ShamanStep::idle) {
        // Below four pages, making one comes before any plan. Otherwise the table gives a new page
        // 1 chance in 5 and each walk 2 in 5.
        if (blade_pages_count < few_pages) {
            step_ = ShamanStep::spawn_page;
            if (angry_now) t0.start(angry_page_frames);
        } else {
            static constexpr std::array<ShamanStep, 5> plans{ShamanStep::spawn_page, ShamanStep::walk_half,
                                                             ShamanStep::walk, ShamanStep::walk_half,
                                                             ShamanStep::walk};
            step_ = plans[static_cast<std::size_t>(dice().below(5))];
        }
    }
    // Overrides the state chosen above. Each angry pass adds 1, so this follows 31 of them, or
    // comes at once when struck sets the count.
    if (super_spell_count == rescue_count) {
        super_spell_count = rescue_count + 1;
        step_ = ShamanStep::wait_when_player_not_centered;
        shield = true;
        t0.stop();
    } else if (angry_now) {
        ++super_spell_count;
    }
    hp_old = hp;
}

void o_boss1shaman::run() {
    set_direction(turn_to_player() - 180);
    dir = facing_of(direction());
    set_speed(run_speed);
    if (angry_level != 0 && (x < border_low || x > border_high || y < border_low || y > border_high))
        step_ = ShamanStep::teleport;
}

// Refills slots 0 to 3 only, and restarts t0 so that the stun gets its full 70 rather than what
// idle left.
void o_boss1shaman::teleport() {
    scr_refill_pages(4);
    scr_teleport();
    step_ = ShamanStep::stun;
    t0.start(stun_frames);
}

void o_boss1shaman::new_page(int slot) {
    blade_pages[static_cast<std::size_t>(slot)] = create<o_e_at_bladepage>(x + 8, y + 8);
}

void o_boss1shaman::spawn_page() {
    for (int i = 0; i < page_slots; ++i)
        if (!blade_pages[static_cast<std::size_t>(i)]) {
            new_page(i);
            break;
        }
    step_ = ShamanStep::stay;
}

void o_boss1shaman::scr_refill_pages(int n) {
    for (int i = 0; i < n; ++i)
        if (!blade_pages[static_cast<std::size_t>(i)]) new_page(i);
}

void o_boss1shaman::wander(double spd) {
    if (dice().one_in(wander_chance)) {
        set_direction(dice().between(0, 7) * 45.0);
        dir = facing_of(direction());
    }
    set_speed(spd);
}

// She jumps to the middle only when the hero is more than 32 away from it. Until then she walks to
// the nearest corner, in headings rounded to 45 degrees, and waits there.
void o_boss1shaman::wait_in_corner() {
    o_hero* h = hero_here();
    if (h && rt::point_distance(h->position(), room_middle) > centred) {
        scr_refill_pages(page_slots);
        step_ = ShamanStep::teleport_in_center;
        return;
    }
    rt::Vec2 c = centre();
    corner_x = c.x <= 96 ? 40 : 144;
    corner_y = c.y <= 96 ? 40 : 144;
    rt::Vec2 corner{corner_x, corner_y};
    if (rt::point_distance(position(), corner) > at_corner) {
        set_motion(std::round(rt::point_direction(position(), corner) / 45.0) * 45.0, walk_speed);
        dir = facing_of(direction());
        return;
    }
    // The count moves only while she stands in the corner. It arrives as 32, so the first hunt
    // comes 308 steps later. One page hunts while the count is 0 to 170, none from 171 until 340
    // starts the next hunt.
    if (angry_page == no_hunter && super_spell_count >= hunt_every) {
        scr_refill_pages(page_slots);
        super_spell_count = 0;
        angry_page = dice().between(0, page_slots - 1);
        angry_page_wait = 0;
    }
    if (super_spell_count > hunt_length) angry_page = no_hunter;
    ++super_spell_count;
    set_speed(0);
}

void o_boss1shaman::teleport_in_center() {
    move_to(room_middle);
    set_speed(0);
    // Starts at 1 because 0 would pass the % tests in super_spell and set off a beat on the first
    // step.
    super_spell_count = 1;
    angry_page = no_hunter;
    step_ = ShamanStep::super_spell;
}

// Pins her to the middle on every step and changes the circle at each multiple of 180: 180 refills
// the pages and goes wide, 360 goes tight, and so on up to 2520. The count of 2521 drops the
// shield and returns her to idle.
void o_boss1shaman::super_spell() {
    set_motion(270, 0);
    dir = 3;
    move_to(room_middle);
    if (super_spell_count % spell_beat == 0) {
        bool any_page = false;
        for (auto& p : blade_pages) any_page = any_page || p;
        // any_page guards the draw below, which would never end with all slots empty. A hunter
        // lasts one beat at most: if one is set, the next beat clears it, and a new one can come
        // at the beat after.
        if (dice().below(3) < 2 && any_page && angry_page == no_hunter) {
            angry_page_wait = hunt_wait;
            do angry_page = dice().between(0, page_slots - 1);
            while (!blade_pages[static_cast<std::size_t>(angry_page)]);
        } else {
            angry_page = no_hunter;
        }
    }
    if (super_spell_count % (2 * spell_beat) == 0) {
        angry_level = 1;
    } else if (super_spell_count % spell_beat == 0) {
        scr_refill_pages(page_slots);
        angry_level = wide_circle;
    }
    if (++super_spell_count > spell_length) {
        super_spell_count = 0;
        shield = false;
        step_ = ShamanStep::idle;
        angry_level = 1;
        angry_page = no_hunter;
    }
}

// Picks a spot in the quarter opposite the hero: a centre x of 60 draws from 97 to 151, one of 120
// from 32 to 95. It draws again until the spot is more than 64 from him. Without a hero she does
// not move.
void o_boss1shaman::scr_teleport() {
    o_hero* h = hero_here();
    if (!h) return;
    rt::Vec2 hc = h->centre();
    auto range = [&](bool hero_low) { return hero_low ? std::pair{97, 151} : std::pair{32, 95}; };
    auto [x_low, x_high] = range(hc.x <= 96);
    auto [y_low, y_high] = range(hc.y <= 96);
    rt::Vec2 to;
    do
        to = {static_cast<double>(dice().between(x_low, x_high)),
              static_cast<double>(dice().between(y_low, y_high))};
    while (rt::point_distance(to, h->position()) <= far_from_hero);
    move_to(to);
}

// While shield is set, the attack is destroyed and her hp stays as it is. The first blow that
// leaves her at 1 hp or less puts her at 1 and the count at 31, so the next idle pass starts the
// corner wait; last_cust keeps this from happening twice.
void o_boss1shaman::struck(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
    if (shield) {
        attack.destroy();
        return;
    }
    take_hero_hit(attack, attack_dmg, gauntlet, push);
    if (hp <= 1 && last_cust == 1) {
        hp = 1;
        last_cust = 0;
        super_spell_count = rescue_count;
        // Her next idle pass comes at once, so that she is shielded before her blink ends and
        // the rescue cannot be undone by the next blow.
        step_ = ShamanStep::idle;
    }
}

void o_boss1shaman::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
    if (!globals().debug) return;
    // Her geometry, for tuning: the room box, the corners, the hero's height against hers, the
    // distances her choices turn on, and her counters.
    const rt::Colour colour = painter.colour;
    const rt::Font font = painter.font;
    const rt::HAlign halign = painter.halign;
    const rt::VAlign valign = painter.valign;
    painter.colour = rt::white;
    painter.font = globals().sprite_font;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    painter.rect(32, 32, 160, 160, true);
    for (double cx : {40.0, 144.0})
        for (double cy : {40.0, 144.0}) painter.rect(cx - 1, cy - 1, cx + 1, cy + 1);
    if (o_hero* h = hero_here()) {
        painter.line(x, y, x, h->y);
        painter.halign = rt::HAlign::right;
        painter.text(x - 2, (y + h->y) / 2, std::to_string(std::lround(std::abs(h->y - y))));
        painter.halign = rt::HAlign::left;
    }
    for (double radius : {far_from_hero, near_distance, centred}) painter.circle(x + 8, y + 8, radius);
    painter.text(0, 12, std::string(step_name(step_)) + " HP " + std::to_string(std::lround(hp)));
    painter.text(0, 24,
                 "ANGRY " + std::to_string(angry_level) + " SPELL " + std::to_string(super_spell_count));
    painter.text(0, 36,
                 "PAGES " + std::to_string(blade_pages_count) + " HUNT " + std::to_string(angry_page) + " " +
                     std::to_string(angry_page_wait));
    // The painter comes in by reference, so without this the white colour, font and alignment
    // would carry over to later drawing.
    painter.colour = colour;
    painter.font = font;
    painter.halign = halign;
    painter.valign = valign;
}

// ---- Blade pages ----------------------------------------------------------------------------

void o_e_at_bladepage::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_shamanesse_page_1;
    image_speed = page_animation;
    dmg = 1;
    flash.start(page_flash);
}

void o_e_at_bladepage::step() {
    if (!find<o_boss1shaman>()) {
        destroy();
        return;
    }
    // A page keeps hunting speed after its hunt until it reaches its target and stops; the next
    // step then sets it to 1. Stopping within one step's length keeps it from jumping back and
    // forth over the target.
    double reach = speed() == hunting_speed ? hunting_speed : 1;
    if (speed() != hunting_speed) set_speed(page_speed);
    if (std::abs(x - xx) + std::abs(y - yy) >= reach) {
        set_direction(rt::point_direction(position(), {xx, yy}));
        depth = static_cast<int>(-y);
    } else {
        set_speed(0);
    }
}

// Restarts its own timer, so it runs for the page's whole life and turns a former hunter white
// again once blend is off.
void o_e_at_bladepage::flash_step() {
    if (blend)
        image_blend = image_blend == rt::red ? rt::white : rt::red;
    else
        image_blend = rt::white;
    flash.start(page_flash);
}

void o_e_at_bladepage::on_animation_end() {
    sprite = sprite == s_shamanesse_page_1 ? s_shamanesse_page_2 : s_shamanesse_page_1;
}

void o_e_at_bladepage::on_hero(o_hero&) {
    if (!shield) destroy();
}

void o_e_at_bladepage::on_destroy() {
    create<o_e_at_bladepage_die>(x, y);
}

void o_e_at_bladepage_die::on_create() {
    sprite = s_e_at_bladepage_die;
    image_speed = remains_animation;
    set_hspeed(remains_speed);
    sway.start(remains_turn);
}

// Reversing every 10 at speed 0.5 sways the remains about 5 each way, one lower at each turn.
void o_e_at_bladepage_die::turn() {
    set_hspeed(-hspeed());
    y += 1;
    sway.start(remains_turn);
}

}  // namespace hk
