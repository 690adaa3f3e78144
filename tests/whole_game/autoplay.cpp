// The autoplayer: plays the real game headless from a first start, with each of the six classes,
// acting only through the input devices (the driver's keys and touches). It reads the game's
// state to decide what to press: the scene, the castle's doors, where the hero stands. On the
// character screen it enters the screen's own unlock sequence and the god-mode chord.
// It prints how far each run got; it fails when a step it can take is not taken.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "castle/run.hpp"
#include "drive.hpp"
#include "enemies/enemy.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/globals.hpp"
#include "foundation/object.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double room_centre_x = 96, room_centre_y = 96;  // of the 192×192 room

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

/// The pause menu's save and exit; then the program ends (Escape on the story or the title).
void save_and_exit(Player& p, const fs::path& save) {
    hk::o_game* game = p.world().find<hk::o_game>();
    hk::o_hero* hero = p.world().find<hk::o_hero>();
    auto menu = [&] {
        for (const rt::Instance* i : p.world().all_instances())
            if (i->alive() && i->kind().name == std::string_view("o_ingame_menu")) return true;
        return false;
    };
    if (std::getenv("HK_AUTOPLAY_TRACE"))
        std::fprintf(stderr, "autoplay: before the pause: can_pause %d menu %d\n",
                     game ? game->can_pause : -1, menu());
    p.run("down Escape");
    p.wait(1);
    if (std::getenv("HK_AUTOPLAY_TRACE"))
        std::fprintf(stderr, "autoplay: pause asked: can_pause %d menu %d\n", game ? game->can_pause : -1,
                     menu());
    p.run("up Escape");
    p.wait(60);  // the menu takes no choice at first
    if (std::getenv("HK_AUTOPLAY_TRACE"))
        std::fprintf(stderr, "autoplay: paused: can_pause %d menu %d\n", game ? game->can_pause : -1, menu());
    p.key("Z");
    for (int n = 0; n < 40 && p.scene() == "r_game"; ++n) p.wait(10);
    if (std::getenv("HK_AUTOPLAY_TRACE"))
        std::fprintf(stderr, "autoplay: after save and exit: %s, menu %d\n", p.scene().c_str(), menu());
    for (int n = 0; n < 30 && !fs::exists(save / "asyncsavegroup" / "save.ini"); ++n) p.wait(10);
    if (!fs::exists(save / "asyncsavegroup" / "save.ini"))
        throw Failure{
            fmt::format("save and exit wrote no run save (can_pause {}, gameover {}, hero {}, "
                        "no_controls {})",
                        game ? game->can_pause : -1, game ? game->gameover : -1,
                        hero && hero->visible ? "shown" : "hidden", hero ? hero->no_controls : -1)};
    for (int n = 0; n < 20 && !p.ended(); ++n) {
        p.key("Escape");
        p.wait(10);
    }
    if (!p.ended()) throw Failure{"the program did not end from " + p.scene()};
}

/// A restarted program: CONTINUE on the title carries on the saved run.
void continue_run(Player& p, const fs::path& save) {
    for (int n = 0; n < 40 && p.scene() != "r_title"; ++n) {
        p.key("Enter");
        p.wait(18);
    }
    p.key("Enter");  // PRESS START
    p.wait(20);
    p.key("Enter");  // CONTINUE, where the menu starts while a run is saved
    for (int n = 0; n < 60 && p.scene() != "r_game"; ++n) p.wait(10);
    if (p.scene() != "r_game") throw Failure{"CONTINUE did not lead into the run (at " + p.scene() + ")"};
    p.wait(60);
    if (fs::exists(save / "asyncsavegroup" / "save.ini")) throw Failure{"the continued run left its save"};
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
            if (key(here) != room_) {
                room_ = key(here);
                room_frames_ = 0;
                given_up_.clear();
            }
            seen_.insert(key(here));
            progress.rooms = static_cast<int>(seen_.size());
            progress.floor = std::max(progress.floor, here.floor);
            progress.fragments = 0;
            for (hk::Fragment f : game->blade) progress.fragments += f == hk::Fragment::none ? 0 : 1;
            progress.jewels = 0;
            for (int j : game->artefact) progress.jewels += j != 0 ? 1 : 0;
            std::optional<hk::Side> way = next_side(*game, here);
            // A doorway that leads nowhere for long (a closed gate, a puzzle) is given up.
            if (way && ++room_frames_ > stuck_limit) {
                blocked_.insert(key(here) * 10 + static_cast<int>(*way));
                room_frames_ = 0;
                continue;
            }
            if (const char* shots = std::getenv("HK_AUTOPLAY_SHOTS"); shots && p_.world().frame() % 300 < 6)
                p_.run(fmt::format("shot {}/autoplay-{}.png", shots, p_.world().frame()));
            if (std::getenv("HK_AUTOPLAY_KINDS") && p_.world().frame() % 1000 < 4) {
                std::map<std::string, int> kinds;
                for (const rt::Instance* i : p_.world().all_instances())
                    if (i->alive()) kinds[std::string(i->kind().name)] += 1;
                for (auto& [k, n] : kinds) std::fprintf(stderr, " %s:%d", k.c_str(), n);
                std::fprintf(stderr, "\n");
            }
            if (std::getenv("HK_AUTOPLAY_TRACE"))
                std::fprintf(stderr, "autoplay: frame %llu room %d,%d,%d doors %s hero (%.0f, %.0f) way %d\n",
                             static_cast<unsigned long long>(p_.world().frame()), here.floor, here.column,
                             here.row, game->castle.level_doors[here].c_str(), hero->x, hero->y,
                             way ? static_cast<int>(*way) : 0);
            if (hk::o_enemy* foe = nearest_enemy(*hero)) {
                spent += fight(*foe, *hero);
                continue;
            }
            if (const rt::Instance* thing = something_to_take(*game, *hero)) {
                spent += take(*thing, *hero);
                continue;
            }
            spent += walk(way, *hero);
        }
        if (p_.scene() != "r_game") progress.end = p_.scene();
        return progress;
    }

  private:
    static int key(hk::Cell c) { return c.floor * 100 + c.column * 10 + c.row; }

    bool open(const hk::o_game& game, hk::Cell c, hk::Side side) const {
        if (blocked_.count(key(c) * 10 + static_cast<int>(side))) return false;
        // A doorway is only a way when the room beyond has its side open too.
        auto side_open = [&](hk::Cell at, hk::Side s) {
            const std::string& doors = game.castle.level_doors[at];
            std::size_t i = hk::door_index(s);
            return i < doors.size() && doors[i] == '1';
        };
        return side_open(c, side) && side_open(hk::neighbour(c, side), hk::opposite(side));
    }

    /// The first side of a shortest way to a room that is a goal.
    template <typename Goal>
    std::optional<hk::Side> way_to(const hk::o_game& game, hk::Cell from, Goal goal) {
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
                if (goal(n)) return first[key(n)];
                queue.push_back(n);
            }
        }
        return std::nullopt;
    }

    static bool up_ladder(const hk::o_game& game, hk::Cell c) {
        const std::string& l = game.castle.level_ladder[c];
        return l.size() >= 2 && l != "0" && l[1] == '1';
    }
    static bool holds_artefact(const hk::o_game& game, hk::Cell c) {
        const std::string& a = game.castle.level_artefact[c];
        return !a.empty() && a != "0";
    }

    /// Where to go next: a room of this floor that still holds an artefact, else the floor's
    /// ladder up once the floor's artefacts are taken, else a room not yet seen.
    std::optional<hk::Side> next_side(const hk::o_game& game, hk::Cell from) {
        if (auto w = way_to(game, from, [&](hk::Cell c) { return holds_artefact(game, c); })) return w;
        if (auto w = way_to(game, from, [&](hk::Cell c) { return up_ladder(game, c); })) return w;
        return way_to(game, from, [&](hk::Cell c) { return !seen_.count(key(c)); });
    }

    /// Something in the room to walk onto: an artefact, a jewel, gold, a potion, or the ladder up
    /// once the floor holds no more artefacts.
    const rt::Instance* something_to_take(const hk::o_game& game, const hk::o_hero& hero) {
        const rt::Instance* best = nullptr;
        double best_d = 1e9;
        auto consider = [&](const rt::Instance& i) {
            if (!i.alive() || i.x < 0 || i.x > 192 || i.y < 0 || i.y > 192) return;
            if (given_up_.count(&i)) return;
            double d = std::hypot(i.x - hero.x, i.y - hero.y);
            if (d < best_d) {
                best_d = d;
                best = &i;
            }
        };
        for (auto& i : p_.world().each<hk::o_artefact>()) consider(i);
        for (auto& i : p_.world().each<hk::o_gem>()) consider(i);
        for (auto& i : p_.world().each<hk::o_money>()) consider(i);
        for (auto& i : p_.world().each<hk::o_potion_health>()) consider(i);
        for (auto& i : p_.world().each<hk::o_potion_mana>()) consider(i);
        if (!best && !floor_has_artefacts(game))
            for (auto& l : p_.world().each<hk::o_ladder>())
                if (l.enabled && l.dir == 1) consider(l);
        return best;
    }

    bool floor_has_artefacts(const hk::o_game& game) {
        for (int c = 0; c < hk::castle_width; ++c)
            for (int r = 0; r < hk::castle_height; ++r)
                if (holds_artefact(game, {game.zz, c, r})) return true;
        return false;
    }

    /// Walks onto the thing and works it with "c"; the frames spent.
    int take(const rt::Instance& thing, hk::o_hero& hero) {
        std::vector<std::string> keys;
        double dx = thing.x - hero.x, dy = thing.y - hero.y;
        if (std::hypot(dx, dy) > 3) {
            if (auto aim = plan(hero, thing.x, thing.y)) {
                dx = aim->first - hero.x;
                dy = aim->second - hero.y;
            }
            if (dx > 0.5) keys.push_back("Right");
            if (dx < -0.5) keys.push_back("Left");
            if (dy > 0.5) keys.push_back("Down");
            if (dy < -0.5) keys.push_back("Up");
        }
        if (tick_++ % 2 == 0) keys.push_back("C");
        if (&thing != taking_) {
            taking_ = &thing;
            taking_frames_ = 0;
        }
        if (++taking_frames_ > stuck_limit) given_up_.insert(&thing);
        for (const std::string& k : keys) p_.run("down " + k);
        p_.wait(2);
        for (const std::string& k : keys) p_.run("up " + k);
        return 2;
    }

    hk::o_enemy* nearest_enemy(const hk::o_hero& hero) {
        hk::o_enemy* best = nullptr;
        double best_d = 1e9;
        for (hk::o_enemy& e : p_.world().each<hk::o_enemy>()) {
            if (!e.alive() || e.x < -16 || e.x > 200 || e.y < -16 || e.y > 200) continue;
            if (given_up_.count(&e)) continue;
            double d = std::hypot(e.x - hero.x, e.y - hero.y);
            if (d < best_d) {
                best_d = d;
                best = &e;
            }
        }
        return best;
    }

    /// Goes up to the enemy and strikes it, turned towards it; the frames spent.
    int fight(const hk::o_enemy& foe, hk::o_hero& hero) {
        // A foe that the hero cannot hurt for long is left alone (god mode keeps him alive).
        if (&foe != taking_) {
            taking_ = &foe;
            taking_frames_ = 0;
        }
        if (++taking_frames_ > fight_limit) given_up_.insert(&foe);
        double dx = foe.x - hero.x, dy = foe.y - hero.y;
        std::vector<std::string> keys;
        if (std::hypot(dx, dy) > 18) {
            auto aim = plan(hero, foe.x, foe.y);
            if (aim) {
                dx = aim->first - hero.x;
                dy = aim->second - hero.y;
            }
            if (dx > 1) keys.push_back("Right");
            if (dx < -1) keys.push_back("Left");
            if (dy > 1) keys.push_back("Down");
            if (dy < -1) keys.push_back("Up");
        } else {
            keys.push_back(std::abs(dx) > std::abs(dy) ? (dx > 0 ? "Right" : "Left")
                                                       : (dy > 0 ? "Down" : "Up"));
            if (tick_++ % 2 == 0) keys.push_back("Z");
        }
        for (const std::string& k : keys) p_.run("down " + k);
        p_.wait(4);
        for (const std::string& k : keys) p_.run("up " + k);
        return 4;
    }

    /// Where the hero goes through the doorway of a side.
    static std::pair<double, double> doorway(hk::Side side) {
        switch (side) {
            case hk::Side::down:
                return {room_centre_x - 8, 200};
            case hk::Side::up:
                return {room_centre_x - 8, -24};
            case hk::Side::left:
                return {-24, room_centre_y - 8};
            default:
                return {200, room_centre_y - 8};
        }
    }

    /// A way on a grid of `step` px from the hero to the target, round what blocks him: the
    /// first point of it a few steps on, or nothing when there is no way.
    std::optional<std::pair<double, double>> plan(hk::o_hero& hero, double tx, double ty) {
        constexpr double step = 4;
        constexpr int low = -8, high = 56;  // grid cells from -32 px to 224 px
        auto cell_of = [&](double v) { return static_cast<int>(std::lround(v / step)); };
        auto index = [&](int cx, int cy) { return (cx - low) * (high - low + 1) + (cy - low); };
        const int sx = cell_of(hero.x), sy = cell_of(hero.y), gx = cell_of(tx), gy = cell_of(ty);
        std::vector<int> from(static_cast<std::size_t>((high - low + 1) * (high - low + 1)), -1);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        if (sx < low || sx > high || sy < low || sy > high) return std::nullopt;
        from[static_cast<std::size_t>(index(sx, sy))] = index(sx, sy);
        std::optional<std::pair<int, int>> reached;
        while (!queue.empty() && !reached) {
            auto [cx, cy] = queue.front();
            queue.pop_front();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = cx + dx, ny = cy + dy;
                if (nx < low || nx > high || ny < low || ny > high) continue;
                int& f = from[static_cast<std::size_t>(index(nx, ny))];
                if (f >= 0 || !hero.place_free(nx * step, ny * step)) continue;
                f = index(cx, cy);
                if (std::abs(nx - gx) <= 1 && std::abs(ny - gy) <= 1) {
                    reached = std::pair{nx, ny};
                    break;
                }
                queue.push_back({nx, ny});
            }
        }
        if (!reached) return std::nullopt;
        // Back from the goal to a point three steps from the start.
        std::vector<int> path{index(reached->first, reached->second)};
        while (path.back() != index(sx, sy)) path.push_back(from[static_cast<std::size_t>(path.back())]);
        int aim = path[path.size() > 4 ? path.size() - 4 : 0];
        return std::pair{(aim / (high - low + 1) + low) * step, (aim % (high - low + 1) + low) * step};
    }

    /// Steers towards the doorway of a side (or wanders when there is none); the frames spent.
    int walk(std::optional<hk::Side> side, hk::o_hero& hero) {
        std::vector<std::string> keys;
        std::optional<std::pair<double, double>> aim;
        if (side) {
            auto [tx, ty] = doorway(*side);
            aim = plan(hero, tx, ty);
        }
        if (aim) {
            double dx = aim->first - hero.x, dy = aim->second - hero.y;
            if (dx > 1) keys.push_back("Right");
            if (dx < -1) keys.push_back("Left");
            if (dy > 1) keys.push_back("Down");
            if (dy < -1) keys.push_back("Up");
        } else {
            const char* any[] = {"Left", "Right", "Up", "Down"};
            keys.push_back(any[(tick_++ / 8) % 4]);
        }
        if (tick_++ % 4 == 0) keys.push_back("Z");  // attack whatever is near
        for (const std::string& k : keys) p_.run("down " + k);
        p_.wait(4);
        for (const std::string& k : keys) p_.run("up " + k);
        return 4;
    }

    static constexpr int stuck_limit = 150;  // walking steps of 4 frames
    static constexpr int fight_limit = 200;  // fighting steps of 4 frames

    Player& p_;
    std::set<int> seen_, blocked_;
    int room_ = -1, room_frames_ = 0;
    std::set<const rt::Instance*> given_up_;
    const rt::Instance* taking_ = nullptr;
    int taking_frames_ = 0;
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
            Progress got;
            if (hero_class == classes.front()) {
                // This run is saved half-way, the program ended and started again, and the run
                // continued.
                got = Explorer(p).play(frames / 2);
                save_and_exit(p, work);
                Player again(work, game_folder, 99);
                continue_run(again, work);
                std::printf("autoplay: class %d saved after %d rooms and continued\n", hero_class, got.rooms);
                got = Explorer(again).play(frames / 2);
            } else {
                got = Explorer(p).play(frames);
            }
            std::printf("autoplay: class %d: %d rooms seen, highest floor %d, %d fragments, %d jewels, %s\n",
                        hero_class, got.rooms, got.floor, got.fragments, got.jewels, got.end.c_str());
        } catch (const Failure& f) {
            ++failed;
            std::printf("autoplay: class %d: %s\n", hero_class, f.what.c_str());
        }
    }
    return failed ? 1 : 0;
}
