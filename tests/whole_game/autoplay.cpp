// The autoplayer: plays the real game headless from a first start, with each of the six classes,
// acting only through the input devices (the driver's keys and touches). It reads the game's
// state to decide what to press: the scene, the castle's doors, where the hero stands. On the
// character screen it enters the screen's own unlock sequence and the god-mode chord.
// It prints how far each run got; it fails when a step it can take is not taken.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "castle/run.hpp"
#include "drive.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/globals.hpp"
#include "foundation/object.hpp"
#include "hero/hero.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double room_centre_x = 128, room_centre_y = 112;

struct Failure {
    std::string what;
};

/// One program life and the player's hands on it.
class Player {
  public:
    Player(const fs::path& save, const fs::path& game_folder, std::uint64_t clock_seed) {
        setup_.save_dir = save;
        setup_.data_dir = game_folder;
        setup_.date = rt::Date{2026, 5, 5};
        setup_.clock_seed = clock_seed;
        driver_ =
            std::make_unique<hk::Driver>(hk::game_sprites(), setup_, hk::make_program, hk::LaunchOptions{});
    }
    ~Player() {
        if (driver_) driver_->finish();
    }

    void run(const std::string& command) {
        try {
            driver_->run(command);
        } catch (const hk::BadCommand& bad) {
            throw Failure{"the driver refused \"" + command + "\": " + bad.message};
        }
    }
    void wait(int frames) { run(fmt::format("wait {}", frames)); }
    void key(const std::string& k) { run("key " + k); }
    void touch(double x, double y) {
        run(fmt::format("touch {} {}", x, y));
        wait(1);
        run("lift");
        wait(1);
    }

    std::string scene() { return driver_->program().scene_name(); }
    rt::World& world() { return driver_->world(); }
    hk::Globals& globals() { return *static_cast<hk::Globals*>(world().context()); }
    bool ended() { return driver_->ended(); }

    /// Presses `k` every few frames until the scene is `wanted`.
    void press_until(const std::string& k, const std::string& wanted, int tries = 60) {
        for (int n = 0; n < tries && scene() != wanted; ++n) {
            key(k);
            wait(18);
        }
        if (scene() != wanted)
            throw Failure{fmt::format("pressing {} did not lead to {} (at {})", k, wanted, scene())};
    }

    /// Taps the kit button of this kind on the screen.
    template <typename Button>
    void tap_button() {
        Button* b = world().find<Button>();
        if (!b) throw Failure{"no on-screen button to tap"};
        touch(b->x + 8, b->y + 8);
    }

  private:
    platform::Setup setup_;
    std::unique_ptr<hk::Driver> driver_;
};

/// From the program's start to the character screen.
void reach_character_select(Player& p) {
    for (int n = 0; n < 80 && p.scene() != "r_select"; ++n) {
        p.key("Enter");
        p.wait(18);
    }
    if (p.scene() != "r_select") throw Failure{"the character screen did not come (at " + p.scene() + ")"};
    p.wait(20);
}

/// The character screen: the unlock sequence R D L U R R D L on its buttons, the class, and the
/// god-mode chord (left, start, c and a held) that also starts the run.
void choose_class(Player& p, int hero_class, bool god_mode) {
    hk::Globals& g = p.globals();
    if (g.character_unlocked != std::array<int, 3>{1, 1, 1}) {
        using namespace hk;
        p.tap_button<oButtonMenuRight>();
        p.tap_button<oButtonSeedDown>();
        p.tap_button<oButtonMenuLeft>();
        p.tap_button<oButtonSeedUp>();
        p.tap_button<oButtonMenuRight>();
        p.tap_button<oButtonMenuRight>();
        p.tap_button<oButtonSeedDown>();
        p.tap_button<oButtonMenuLeft>();
        if (g.character_unlocked != std::array<int, 3>{1, 1, 1})
            throw Failure{"the unlock sequence did not unlock the classes"};
    }
    // The class, one step to the right of the wanted one: the chord's left brings it back.
    int target = god_mode ? hero_class % 6 + 1 : hero_class;
    for (int n = 0; n < 12 && g.class_selected != target; ++n) p.key("Right");
    if (g.class_selected != target) throw Failure{fmt::format("class {} could not be chosen", target)};
    if (god_mode) {
        p.run("down Left");
        p.wait(1);
        p.run("down C");
        p.wait(1);
        p.run("down Z");
        p.run("down Enter");
        p.wait(3);
        for (const char* k : {"Left", "C", "Z", "Enter"}) p.run(fmt::format("up {}", k));
        if (g.godmode != 1) throw Failure{"the god-mode chord did not turn god mode on"};
    } else {
        p.key("Enter");
    }
    for (int n = 0; n < 60 && p.scene() != "r_game"; ++n) p.wait(5);
    if (p.scene() != "r_game") throw Failure{"the run did not start"};
    if (g.class_selected != hero_class) throw Failure{fmt::format("the run has class {}", g.class_selected)};
}

/// What one run reached.
struct Progress {
    int rooms = 0, floor = 1, fragments = 0, jewels = 0;
    std::string end = "running";
};

/// Walks the hero from room to room: breadth first over the open doors of the floor, to the
/// nearest room not yet seen; the hero is steered with the arrow keys, attacking as it goes.
class Explorer {
  public:
    explicit Explorer(Player& p) : p_(p) {}

    /// Plays until the frame budget is spent or the run ends.
    Progress play(int frames) {
        Progress progress;
        int spent = 0;
        while (spent < frames && p_.scene() == "r_game") {
            hk::o_game* game = p_.world().find<hk::o_game>();
            hk::o_hero* hero = p_.world().find<hk::o_hero>();
            if (!game || !hero || !hero->visible) {
                p_.wait(10);
                spent += 10;
                continue;
            }
            hk::Cell here = game->cell();
            seen_.insert(key(here));
            progress.rooms = static_cast<int>(seen_.size());
            progress.floor = std::max(progress.floor, here.floor);
            std::optional<hk::Side> way = next_side(*game, here);
            spent += walk(way, *hero);
        }
        if (p_.scene() != "r_game") progress.end = p_.scene();
        return progress;
    }

  private:
    static int key(hk::Cell c) { return c.floor * 100 + c.column * 10 + c.row; }

    bool open(const hk::o_game& game, hk::Cell c, hk::Side side) const {
        const std::string& doors = game.castle.level_doors[c];
        std::size_t i = hk::door_index(side);
        return i < doors.size() && doors[i] == '1';
    }

    /// The first side of a shortest way to a room not yet seen.
    std::optional<hk::Side> next_side(const hk::o_game& game, hk::Cell from) {
        std::map<int, hk::Side> first;
        std::deque<hk::Cell> queue{from};
        std::set<int> reached{key(from)};
        while (!queue.empty()) {
            hk::Cell c = queue.front();
            queue.pop_front();
            for (hk::Side side : hk::all_sides) {
                if (!open(game, c, side)) continue;
                hk::Cell n = hk::neighbour(c, side);
                if (!reached.insert(key(n)).second) continue;
                first[key(n)] = c == from ? side : first[key(c)];
                if (!seen_.count(key(n))) return first[key(n)];
                queue.push_back(n);
            }
        }
        return std::nullopt;
    }

    /// Steers towards the doorway of a side (or wanders when there is none); the frames spent.
    int walk(std::optional<hk::Side> side, const hk::o_hero& hero) {
        double tx = room_centre_x, ty = room_centre_y;
        if (side == hk::Side::down) ty = 260;
        if (side == hk::Side::up) ty = -40;
        if (side == hk::Side::left) tx = -40;
        if (side == hk::Side::right) tx = 300;
        // Line up with the doorway first, then go through it.
        double dx = tx - hero.x, dy = ty - hero.y;
        std::vector<std::string> keys;
        if (side == hk::Side::up || side == hk::Side::down) {
            if (std::abs(room_centre_x - 8 - hero.x) > 3)
                keys.push_back(room_centre_x - 8 > hero.x ? "Right" : "Left");
            else
                keys.push_back(dy > 0 ? "Down" : "Up");
        } else if (side) {
            if (std::abs(room_centre_y - 8 - hero.y) > 3)
                keys.push_back(room_centre_y - 8 > hero.y ? "Down" : "Up");
            else
                keys.push_back(dx > 0 ? "Right" : "Left");
        } else {
            const char* any[] = {"Left", "Right", "Up", "Down"};
            keys.push_back(any[(tick_++) % 4]);
        }
        if (tick_++ % 3 == 0) keys.push_back("Z");  // attack whatever is near
        for (const std::string& k : keys) p_.run("down " + k);
        p_.wait(6);
        for (const std::string& k : keys) p_.run("up " + k);
        return 6;
    }

    Player& p_;
    std::set<int> seen_;
    unsigned tick_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays the game from a first start with each of the six classes", "whole_game_autoplay"};
    std::string game_folder = HK_GAME_FOLDER, work = (fs::temp_directory_path() / "hk-autoplay").string();
    int frames = 20000;
    std::vector<int> classes{1, 2, 3, 4, 5, 6};
    cli.add_option("--frames", frames, "Frames of play per class (default 20000)");
    cli.add_option("--classes", classes, "The classes to play (default all six)");
    cli.add_option("--data-dir", game_folder, "The game's folder");
    cli.add_option("--work", work, "The save area's folder");
    CLI11_PARSE(cli, argc, argv);

    fs::remove_all(work);
    fs::create_directories(work);
    int failed = 0;
    for (int hero_class : classes) {
        try {
            Player p(work, game_folder, 11 + static_cast<std::uint64_t>(hero_class));
            reach_character_select(p);
            choose_class(p, hero_class, true);
            Explorer explorer(p);
            Progress got = explorer.play(frames);
            std::printf("autoplay: class %d: %d rooms seen, floor %d reached, %s\n", hero_class, got.rooms,
                        got.floor, got.end.c_str());
        } catch (const Failure& f) {
            ++failed;
            std::printf("autoplay: class %d: %s\n", hero_class, f.what.c_str());
        }
    }
    return failed ? 1 : 0;
}
