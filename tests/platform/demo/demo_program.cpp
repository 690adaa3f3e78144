/*
 * Gives the platform something to run: a hero that turns input into movement, sound, dialogs,
 * saves and scene changes, and a hud that shows what came of them. make builds the program, whose
 * constructor loads the fonts and the beep into one shared record, hangs it on the world and
 * registers both scenes; start then enters the title. The hero only asks for dialogs and storage:
 * the answers arrive in the hud's on_reply, which keeps the latest as text for its overlay.
 */
#include "demo_program.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <string>

namespace demo {

namespace {

constexpr rt::Sprite s_block{0}, s_glyphs{1};
constexpr rt::Scene r_demo_title{0}, r_demo_room{1};

// The last two numbers are how many images a sprite has and where they start in frames: s_glyphs
// has 2 from 2, so frames[2] and frames[3]. The order must match the numbers in s_block and
// s_glyphs.
constexpr std::array<rt::SpriteDef, 2> sprite_defs{{
    {"s_block", 16, 16, 8, 8, {0, 0, 15, 15}, 2, 0},
    {"s_glyphs", 16, 16, 0, 0, {0, 0, 15, 15}, 2, 2},
}};
constexpr std::array<rt::Frame, 4> frames{{{0, 0, 0}, {0, 16, 0}, {0, 32, 0}, {0, 48, 0}}};
constexpr std::array<std::string_view, 1> pages{"Graphics/atlas.png"};
constexpr std::array<bool, 1> on_demand{false};
const rt::SpriteTable table{sprite_defs, frames, pages, on_demand};

/// What the demo shares between its instances.
struct Shared {
    rt::Font big, glyphs;
    rt::SoundId beep;
    std::string last_answer;
};
// The cast is unchecked, so the world's context must already point at a Shared; DemoProgram's
// constructor sets it before it registers a scene.
Shared& shared(rt::World& w) {
    return *static_cast<Shared*>(w.context());
}

class o_demo_marker final : public rt::Kind<o_demo_marker, rt::Instance> {
  public:
    void on_create() override { visible = true; }
    void draw(rt::Painter&) override {}
    // Names s_block here and leaves the sprite field unset, so the driver's state reports a marker
    // with an empty sprite.
    void draw_overlay(rt::Painter& p) override { p.sprite_ext(s_block, 1, x, y, 2, 2, 0, rt::white, 1); }
};

class o_demo_hero final : public rt::Kind<o_demo_hero, rt::Instance> {
  public:
    void on_create() override {
        sprite = s_block;
        image_speed = 0;
    }
    void step() override {
        const rt::InputSnapshot& in = world().input();
        const rt::Gamepad& pad = in.gamepads[0];
        if (in.key_held(rt::vk::left)) x -= 2;
        if (in.key_held(rt::vk::right) || pad.held(rt::gp::pad_right)) x += 2;
        if (in.key_held(rt::vk::up)) y -= 2;
        if (in.key_held(rt::vk::down)) y += 2;
        x += pad.axis(rt::gp::axis_lh) * 2;
        if (in.key_pressed(rt::vk::space) || pad.pressed(rt::gp::face1))
            world().audio().play(shared(world()).beep, false, 1, 1);
        if (in.key_pressed('M')) world().dialogs().message("Hello — 你好 — नमस्ते");
        if (in.key_pressed('E')) world().dialogs().modal_message("The cellar is flooded");
        if (in.key_pressed('Q')) world().dialogs().question("Leave the castle?");
        if (in.key_pressed('T')) world().dialogs().prompt_text("Your name", "Ada");
        if (in.key_pressed('N')) world().dialogs().prompt_number("How many floors?", 6);
        if (in.key_pressed('O')) world().dialogs().open_file("Saves|*.txt");
        // The position goes out as text, such as "148 112". Loading does not move the hero; the
        // text only comes back for the hud to show.
        if (in.key_pressed('S')) world().save_groups().save("Demo", "hero.txt", fmt::format("{} {}", x, y));
        if (in.key_pressed('L')) world().save_groups().load("Demo", "hero.txt");
        if (in.key_pressed(rt::vk::enter))
            world().goto_scene(world().scene() == r_demo_title ? r_demo_room : r_demo_title);
        if (in.key_pressed(rt::vk::escape)) world().end_program();
        const rt::Pointer& mouse = in.pointers[0];
        if (mouse.pressed) world().create<o_demo_marker>(mouse.x, mouse.y);
        image_index = in.keys.held.any() ? 1 : 0;
    }
};

class o_demo_hud final : public rt::Kind<o_demo_hud, rt::Instance> {
  public:
    // r_demo_room creates only a hero, so the hud has to outlive the change of scene to be there.
    void on_create() override { persistent = true; }
    void on_reply(const rt::Reply& r) override {
        std::string& a = shared(world()).last_answer;
        // With status 0, empty text is taken for a finished save and other text for a load.
        if (r.type == rt::ReplyType::storage)
            a = r.status == 0 ? (r.text.empty() ? "saved" : "loaded " + r.text) : "save failed";
        if (r.type == rt::ReplyType::dialog) a = fmt::format("answered {} {} {}", r.status, r.text, r.value);
    }
    void draw(rt::Painter& p) override {
        // The room's floor and a frame around the view.
        p.colour = rt::Colour{40, 30, 60};
        p.rect(0, 200, 255, 223);
        p.colour = rt::white;
        p.rect(0, 0, 255, 223, true);
    }
    void draw_overlay(rt::Painter& p) override {
        Shared& s = shared(world());
        // Made on first use and again whenever the surface is gone. The target must be reset
        // before the badge is drawn below, or it would be drawn onto itself.
        if (!p.surface_exists(badge)) {
            badge = p.surface_create(32, 32);
            p.surface_set_target(badge);
            p.clear(rt::Colour{0, 0, 255}, 1);
            p.surface_reset_target();
        }
        p.surface(badge, 900, 20);
        p.font = s.big;
        p.colour = rt::white;
        p.halign = rt::HAlign::left;
        p.text(20, 20, "Harrowkeep 2 — 城堡");
        p.text(20, 60, world().scene() == r_demo_title ? "r_demo_title" : "r_demo_room");
        if (!s.last_answer.empty()) p.text(20, 100, s.last_answer);
        p.font = s.glyphs;
        p.colour = rt::white;
        // In the sprite font A is image 0 and B image 1, so this shows images 0, 1, 1, 0 of
        // s_glyphs.
        p.text(20, 480, "ABBA");
    }
    rt::Surface badge;
};

class DemoProgram final : public hk::Program {
  public:
    explicit DemoProgram(rt::World& world) : world_(world) {
        // This address is good only while the program stays where it is; make puts it on the heap
        // and hands out only a pointer.
        world_.set_context(&shared_);
        shared_.big = world_.painter().add_font(rt::TrueTypeFont{0, 24, 28});
        rt::SpriteFont glyphs{s_glyphs, {{U'A', 0}, {U'B', 1}}, -1, 16, 16};
        shared_.glyphs = world_.painter().add_font(glyphs);
        shared_.beep = world_.audio().load("Audio\\beep.ogg");
        world_.add_scene(r_demo_title, [](rt::World& w) {
            w.create<o_demo_hud>(0, 0);
            w.create<o_demo_hero>(128, 112);
        });
        world_.add_scene(r_demo_room, [](rt::World& w) { w.create<o_demo_hero>(40, 40); });
    }
    void start() override { world_.start_scene(r_demo_title); }
    bool spawn(std::string_view kind, double x, double y) override {
        if (kind == "o_demo_marker") return world_.create<o_demo_marker>(x, y), true;
        if (kind == "o_demo_hero") return world_.create<o_demo_hero>(x, y), true;
        return false;
    }
    void shut_down() override {
        world_.save_groups().save("Demo", "ended.txt", "the demo ended");
        // The driver's answers go to standard output, so the count goes to the error stream.
        std::fprintf(stderr, "frames run: %llu\n", static_cast<unsigned long long>(world_.frame()));
    }
    std::string scene_name() const override {
        return world_.scene() == r_demo_title ? "r_demo_title" : "r_demo_room";
    }

  private:
    rt::World& world_;
    Shared shared_;
};

}  // namespace

const rt::SpriteTable& sprites() {
    return table;
}
std::unique_ptr<hk::Program> make(rt::World& world, const hk::LaunchOptions&) {
    return std::make_unique<DemoProgram>(world);
}

}  // namespace demo
