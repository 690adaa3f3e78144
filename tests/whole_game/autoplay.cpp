// The autoplayer: plays the real game headless from a first start to the kill report, with each
// of the six classes, acting only through the input devices (the driver's keys and touches). It
// reads the game's state to decide what to press: the scene, the castle's grids, where the hero
// and the things of the room stand. On the character screen it enters the screen's own unlock
// sequence and the god-mode chord. It routes over the doors, ladders and portals to the rooms of
// the fragments and jewels, then to the fallen hero, then to the villain, and prints per run where
// its frames went and what it gave up; it fails when a run does not reach the kill report.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "castle/run.hpp"
#include "drive.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/enemy.hpp"
#include "enemies/ranged/ranged.hpp"
#include "enemies/villain/villain.hpp"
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

/// From the program's start to the character screen. The screen draws the castle's seed from
/// the frame it opens on, so `delay` frames of waiting first choose another castle.
void reach_character_select(Player& p, int delay) {
    p.wait(delay);
    for (int n = 0; n < 80 && p.scene() != "r_character_select"; ++n) {
        p.key("Enter");
        p.wait(18);
    }
    if (p.scene() != "r_character_select")
        throw Failure{"the character screen did not come (at " + p.scene() + ")"};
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

/// God mode lasts for one program life: a restarted program gets it back on the character screen,
/// whose three seed and class buttons pressed at once turn it on without starting a run; Escape
/// goes back to the title.
void god_mode_again(Player& p) {
    for (int n = 0; n < 40 && p.scene() != "r_title"; ++n) {
        p.key("Enter");
        p.wait(18);
    }
    p.key("Enter");  // PRESS START
    p.wait(20);
    p.key("Up");  // from CONTINUE to BEGIN
    p.wait(2);
    p.key("Enter");
    for (int n = 0; n < 40 && p.scene() != "r_character_select"; ++n) p.wait(5);
    if (p.scene() != "r_character_select")
        throw Failure{"BEGIN did not lead to the character screen (at " + p.scene() + ")"};
    p.wait(20);
    using namespace hk;
    oButtonSeedUp* up = p.world().find<oButtonSeedUp>();
    oButtonSeedDown* down = p.world().find<oButtonSeedDown>();
    oButtonMenuLeft* left = p.world().find<oButtonMenuLeft>();
    if (!up || !down || !left) throw Failure{"the character screen has not its seed and class buttons"};
    p.run(fmt::format("touch {} {} 0", up->x + 8, up->y + 8));
    p.run(fmt::format("touch {} {} 1", down->x + 8, down->y + 8));
    p.run(fmt::format("touch {} {} 2", left->x + 8, left->y + 8));
    p.wait(1);
    for (int n = 0; n < 3; ++n) p.run(fmt::format("lift {}", n));
    p.wait(1);
    if (p.globals().godmode != 1) throw Failure{"the three buttons at once did not turn god mode on"};
    p.press_until("Escape", "r_title");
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

/// What one run reached, and where its frames went.
struct Progress {
    int frames = 0;        // frames of play
    int room_changes = 0;  // rooms entered
    int fragments = 0, jewels = 0, highest_floor = 1;
    bool fallen_hero_beaten = false;
    int fallen_hero = -1;  // which one the run's boss room holds
    bool villain_released = false, villain_beaten = false;
    std::string end = "running";
    // Frames spent walking, fighting, taking things, and held (no controls, a cut scene).
    int walking = 0, fighting = 0, taking = 0, held = 0;
    std::map<std::string, int> given_up;  // what was given up, and how often
    std::vector<std::string> milestones;
};

/// The hero's top-left corner that puts his centre on `p`.
rt::Vec2 stand_on(rt::Vec2 p) {
    return {p.x - 8, p.y - 8};
}

/// Plays one run through the input devices: it routes over the castle's doors, ladders and
/// portals to the rooms that hold the fragments and jewels, then to the fallen hero, then to the
/// villain, and fights what stands in the way.
class Explorer {
  public:
    explicit Explorer(Player& p) : p_(&p) {}
    /// Goes on with another program life (after a restart and CONTINUE).
    void attach(Player& p) {
        p_ = &p;
        taking_ = foe_ = nullptr;
        given_up_.clear();
        fought_.clear();
    }

    /// Plays until the kill report, the frame budget is spent, or `stop` says so.
    template <typename Stop>
    void play(int frames, Progress& progress, Stop stop) {
        int spent = 0;
        while (spent < frames && !stop()) {
            std::string scene = p_->scene();
            if (scene == "r_report") {
                progress.end = scene;
                p_->wait(60);
                return;
            }
            if (scene == "r_ending" || scene == "r_credits") {
                // The ending cannot be hurried; the credits scroll faster while "a" is held.
                if (progress.end != scene) note(progress, scene);
                progress.end = scene;
                p_->run("down Z");
                p_->wait(30);
                p_->run("up Z");
                p_->wait(2);
                spent += 32;
                progress.frames += 32;
                progress.held += 32;
                continue;
            }
            if (scene != "r_game") {
                progress.end = scene;
                return;
            }
            hk::o_game* game = p_->world().find<hk::o_game>();
            hk::o_hero* hero = p_->world().find<hk::o_hero>();
            if (!game || !hero) {
                p_->wait(10);
                spent += 10;
                continue;
            }
            read_progress(*game, progress);
            hk::Cell here = game->cell();
            if (key(here) != room_) {
                if (room_ >= 0) ++progress.room_changes;
                blocked_.erase(room_ * 10 + 7);  // an artefact given up is tried again on a later visit
                room_ = key(here);
                room_steps_ = 0;
                given_up_.clear();
                fought_.clear();
                foe_ = taking_ = nullptr;  // a new room's things may reuse the old ones' memory
            }
            if (!hero->visible || hero->no_controls != 0 || hero->hp <= 0) {
                // A cut scene, a waking boss, a happy pose: "c" ends the pose sooner.
                p_->key("C");
                p_->wait(3);
                spent += 4;
                progress.held += 4;
                progress.frames += 4;
                continue;
            }
            trace(*game, *hero);
            int used = step(*game, *hero, progress);
            spent += used;
            progress.frames += used;
        }
    }

  private:
    using Side = hk::Side;

    /// One way out of a room: a doorway, its portal or its ladder.
    struct Edge {
        enum Kind { door, portal, ladder } kind = door;
        Side side = Side::down;
    };

    static int key(hk::Cell c) { return c.floor * 100 + c.column * 10 + c.row; }

    void note(Progress& progress, const std::string& what) {
        progress.milestones.push_back(fmt::format("{} at frame {}", what, progress.frames));
    }

    void read_progress(const hk::o_game& game, Progress& progress) {
        int fragments = 0, jewels = 0;
        for (hk::Fragment f : game.blade) fragments += f >= hk::Fragment::true_one ? 1 : 0;
        for (int j : game.artefact) jewels += j != 0 ? 1 : 0;
        if (fragments > progress.fragments || jewels > progress.jewels)
            note(progress, fmt::format("{} fragments and {} jewels", fragments, jewels));
        // The villain takes the sword at the end: the most held is what counts.
        progress.fragments = std::max(progress.fragments, fragments);
        progress.jewels = std::max(progress.jewels, jewels);
        progress.highest_floor = std::max(progress.highest_floor, game.zz);
        hk::Cell boss = game.castle.fallen_hero_boss();
        progress.fallen_hero = (boss.column + 1 + boss.row + 1 + boss.floor) % 3;
        if (!progress.fallen_hero_beaten && game.castle.level_boss[boss] == 0) {
            progress.fallen_hero_beaten = true;
            note(progress, "the fallen hero beaten");
        }
        if (!progress.villain_released && game.vornak_unleashed) {
            progress.villain_released = true;
            note(progress, "the villain released");
        }
    }

    void trace(const hk::o_game& game, const hk::o_hero& hero) {
        if (!std::getenv("HK_AUTOPLAY_TRACE")) return;
        hk::Cell here = game.cell();
        std::fprintf(stderr,
                     "autoplay: frame %llu room %d,%d,%d doors %s portal %s hero (%.0f, %.0f) goal %s\n",
                     static_cast<unsigned long long>(p_->world().frame()), here.floor, here.column, here.row,
                     game.castle.level_doors[here].c_str(), game.castle.level_portal[here].c_str(), hero.x,
                     hero.y, goal_.c_str());
        if (const char* shots = std::getenv("HK_AUTOPLAY_SHOTS"); shots && p_->world().frame() % 300 < 4)
            p_->run(fmt::format("shot {}/autoplay-{}.png", shots, p_->world().frame()));
    }

    static bool whole(const hk::o_game& game) {
        for (int j : game.artefact)
            if (j == 0) return false;
        for (hk::Fragment f : game.blade)
            if (f != hk::Fragment::assembled) return false;
        return true;
    }

    static bool wanted_artefact(const hk::o_game& game, hk::Cell c) {
        const std::string& a = game.castle.level_artefact[c];
        if (a.size() < 3) return false;
        int type = hk::artefact_type(a[0]);
        return type >= 1 && type <= 10;
    }

    /// The room a floor's ladder leads to, or nothing.
    static std::optional<hk::Cell> ladder_target(const hk::o_game& game, hk::Cell c) {
        const std::string& l = game.castle.level_ladder[c];
        if (l.size() < 2) return std::nullopt;
        hk::Cell t = c;
        t.floor += l[1] == '1' ? 1 : -1;
        if (t.floor > hk::castle_floors) t.floor = 1;
        if (t.floor < 1) t.floor = hk::castle_floors;
        return t;
    }

    std::optional<hk::Cell> portal_target(const hk::o_game& game, hk::Cell c) const {
        const std::string& t = game.castle.level_portal[c];
        if (t.size() < 3) return std::nullopt;
        if (whole(game)) return game.castle.final_boss();
        // The hero arrives where he stood, on the portal's spot: a portal in the room beyond
        // carries him on at once.
        hk::Cell to{t[2] - '0', t[0] - '1', t[1] - '1'};
        for (int hops = 0; hops < 8; ++hops) {
            const std::string& on = game.castle.level_portal[to];
            if (on.size() < 3) break;
            to = hk::Cell{on[2] - '0', on[0] - '1', on[1] - '1'};
        }
        return to;
    }

    bool door_open(const hk::o_game& game, hk::Cell c, Side side) const {
        auto side_open = [&](hk::Cell at, Side s) {
            const std::string& doors = game.castle.level_doors[at];
            std::size_t i = hk::door_index(s);
            return i < doors.size() && doors[i] == '1';
        };
        return side_open(c, side) && side_open(hk::neighbour(c, side), hk::opposite(side));
    }

    /// What giving up a way out costs it: doors stay usable at a price (a labyrinth floor may
    /// have no other way), a feature that is not there is never tried again.
    int penalty(hk::Cell c, int what) const {
        auto it = blocked_.find(key(c) * 10 + what);
        return it == blocked_.end() ? 0 : it->second;
    }
    bool blocked(hk::Cell c, int what) const { return penalty(c, what) >= never; }

    /// The first edge of a cheapest way from `from` to a room that is a goal (Dijkstra over the
    /// doors, portals and ladders of the whole castle).
    template <typename Goal>
    std::optional<Edge> route(const hk::o_game& game, hk::Cell from, Goal goal, hk::Cell avoid) {
        using Item = std::pair<int, int>;  // cost, room key
        std::map<int, int> cost{{key(from), 0}};
        std::map<int, Edge> first;
        std::map<int, hk::Cell> cells{{key(from), from}};
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        queue.push({0, key(from)});
        while (!queue.empty()) {
            // Named apart, because a lambda below takes them in.
            const int d = queue.top().first;
            const int k = queue.top().second;
            queue.pop();
            if (d != cost[k]) continue;
            hk::Cell c = cells[k];
            if (k != key(from) && goal(c)) return first[k];
            if (k != key(from) && c == avoid) continue;
            auto relax = [&](hk::Cell n, int step, Edge e) {
                int nd = d + step;
                auto it = cost.find(key(n));
                if (it != cost.end() && it->second <= nd) return;
                cost[key(n)] = nd;
                cells[key(n)] = n;
                first[key(n)] = k == key(from) ? e : first[k];
                queue.push({nd, key(n)});
            };
            for (Side side : hk::all_sides)
                if (door_open(game, c, side) && !blocked(c, static_cast<int>(side)))
                    relax(hk::neighbour(c, side), 2 + penalty(c, static_cast<int>(side)), {Edge::door, side});
            if (auto t = portal_target(game, c); t && !blocked(c, 5))
                relax(*t, 2 + penalty(c, 5), {Edge::portal});
            if (auto t = ladder_target(game, c); t && !blocked(c, 6)) {
                bool open = game.castle.level_cleared[c] == 1 || game.artefact[4] != 0;
                relax(*t, (open ? 3 : 6) + penalty(c, 6), {Edge::ladder});
            }
        }
        if (std::getenv("HK_AUTOPLAY_TRACE")) {
            std::fprintf(stderr, "autoplay: no way from %d,%d,%d; %zu rooms reached; wanted:", from.floor,
                         from.column, from.row, cost.size());
            for (int z = 1; z <= hk::castle_floors; ++z)
                for (int c = 0; c < hk::castle_width; ++c)
                    for (int r = 0; r < hk::castle_height; ++r)
                        if (goal(hk::Cell{z, c, r})) std::fprintf(stderr, " %d,%d,%d", z, c, r);
            std::fprintf(stderr, "\n");
        }
        return std::nullopt;
    }

    /// What the run wants next, and the first edge of the way there; nothing when the goal is
    /// this room.
    std::optional<Edge> next_edge(const hk::o_game& game, hk::Cell here) {
        hk::Cell boss = game.castle.fallen_hero_boss();
        bool boss_left = game.castle.level_boss[boss] == 1;
        if (!whole(game)) {
            goal_ = "artefacts";
            auto wanted = [&](hk::Cell c) {
                return wanted_artefact(game, c) && (c != here || penalty(c, 7) == 0);
            };
            if (wanted(here)) return std::nullopt;
            if (auto e = route(game, here, wanted, boss)) return e;
            // Nothing else to take: out and back in.
            return route(
                game, here, [&](hk::Cell c) { return c != here; }, boss);
        }
        if (boss_left) {
            goal_ = "fallen hero";
            if (here == boss) return std::nullopt;
            return route(
                game, here, [&](hk::Cell c) { return c == boss; }, boss);
        }
        goal_ = "villain";
        hk::Cell villain = game.castle.final_boss();
        if (here == villain) return std::nullopt;
        return route(
            game, here, [&](hk::Cell c) { return c == villain; }, boss);
    }

    /// One decision and the frames it spent.
    int step(hk::o_game& game, hk::o_hero& hero, Progress& progress) {
        rt::World& w = p_->world();
        hk::Cell here = game.cell();
        ++room_steps_;
        // The villain's room, once he is out: wrap round its edges, then fight the second phase.
        bool fallen_left = game.castle.level_boss[game.castle.fallen_hero_boss()] == 1;
        // (The villain takes the sword in the end: once he is out, the room is his.)
        if (here == game.castle.final_boss() && ((whole(game) && !fallen_left) || game.vornak_unleashed))
            return villain_room(game, hero, progress);
        if (hk::o_boss_super* boss = w.find<hk::o_boss_super>()) {
            // The shamaness under her shield waits in a corner for as long as the hero stays near
            // the room's middle: he keeps away until her spell is over.
            if (hk::o_boss1shaman* shaman = w.find<hk::o_boss1shaman>();
                shaman && shaman->step_ == hk::ShamanStep::wait_when_player_not_centered)
                return dodge(hero, progress);
            return fight(*boss, hero, progress);
        }

        std::optional<Edge> edge = next_edge(game, here);
        if (!edge) {
            // The goal is this room.
            if (goal_ == "artefacts") {
                for (hk::o_artefact& a : w.each<hk::o_artefact>())
                    if (a.alive() && a.x < 200 && a.type <= 10 && !given_up_.count(&a))
                        return take(a, hero, progress, "an artefact out of reach");
                // Placed nowhere, or out of reach: the room is left for a while.
                if (std::getenv("HK_AUTOPLAY_TRACE")) {
                    std::fprintf(stderr, "autoplay: the grid names \"%s\";",
                                 game.castle.level_artefact[here].c_str());
                    for (hk::o_artefact& a : w.each<hk::o_artefact>())
                        std::fprintf(stderr, " artefact %d at (%.0f, %.0f)", a.type, a.x, a.y);
                    std::fprintf(stderr, "\n");
                }
                give_up(progress, here, 7, "an artefact out of reach or not there", false);
                return walk_somewhere(hero, progress);
            }
            if (goal_ == "fallen hero") {
                if (hk::o_boss1* statue = w.find<hk::o_boss1>())
                    return go_to(hero, stand_on(statue->box_centre()), progress.walking, {}, true);
                give_up(progress, here, 8, "a boss room without its statue");
                return walk_somewhere(hero, progress);
            }
        }
        if (room_steps_ > room_limit) {
            // Whatever holds the hero here for this long: that way out is given up.
            give_up(progress, here, edge ? edge_code(*edge) : 9,
                    fmt::format("stuck in a room on the way by {}", edge ? edge_name(*edge) : "nothing"),
                    false);
            room_steps_ = 0;
            return walk_somewhere(hero, progress);
        }
        // A foe at the hero's side holds him up: it is fought first, and after long in one room
        // every foe is.
        if (hk::o_enemy* foe = nearest_enemy(hero)) {
            double d = std::hypot(foe->box_centre().x - hero.box_centre().x,
                                  foe->box_centre().y - hero.box_centre().y);
            if (d < 32 || room_steps_ > room_limit / 2) return fight(*foe, hero, progress);
        }
        switch (edge->kind) {
            case Edge::door:
                return go_to(hero, doorway(edge->side), progress.walking, avoid_boxes(), false);
            case Edge::portal:
                for (hk::o_portal& portal : w.each<hk::o_portal>())
                    if (portal.alive()) return use(portal, hero, progress, {});
                give_up(progress, here, 5, "a portal that is not there");
                return walk_somewhere(hero, progress);
            case Edge::ladder:
                for (hk::o_ladder& ladder : w.each<hk::o_ladder>()) {
                    if (!ladder.alive()) continue;
                    if (ladder.enabled) return use(ladder, hero, progress, avoid_boxes());
                    // Closed until the room holds no enemy.
                    if (hk::o_enemy* foe = nearest_enemy(hero)) return fight(*foe, hero, progress);
                    p_->wait(4);
                    progress.held += 4;
                    return 4;
                }
                give_up(progress, here, 6, "a ladder that is not there");
                return walk_somewhere(hero, progress);
        }
        return walk_somewhere(hero, progress);
    }

    static int edge_code(const Edge& e) {
        return e.kind == Edge::door ? static_cast<int>(e.side) : e.kind == Edge::portal ? 5 : 6;
    }
    static std::string edge_name(const Edge& e) {
        if (e.kind == Edge::portal) return "its portal";
        if (e.kind == Edge::ladder) return "its ladder";
        static const char* names[] = {"", "the bottom door", "the left door", "the right door",
                                      "the top door"};
        return names[static_cast<int>(e.side)];
    }

    void give_up(Progress& progress, hk::Cell c, int what, const std::string& why, bool for_good = true) {
        int& p = blocked_[key(c) * 10 + what];
        p = for_good ? never : p + 20;
        progress.given_up[why] += 1;
        if (std::getenv("HK_AUTOPLAY_TRACE"))
            std::fprintf(stderr, "autoplay: gave up in %d,%d,%d: %s\n", c.floor, c.column, c.row,
                         why.c_str());
    }

    /// The villain's room with the whole sword and the five jewels.
    int villain_room(hk::o_game& game, hk::o_hero& hero, Progress& progress) {
        rt::World& w = p_->world();
        if (hk::o_fb_phase2* second = w.find<hk::o_fb_phase2>()) {
            if (second->active != 0 && second->x > -1000) return fight(*second, hero, progress);
            return dodge(hero, progress);
        }
        if (hk::o_fb_phase1* first = w.find<hk::o_fb_phase1>()) return fight(*first, hero, progress);
        if (game.vornak_bossfight != 0) {
            // The doorways wrap round the room: six wraps break the map. Each wrap lands the
            // hero beside the opposite exit, so he turns round and goes straight back.
            if (game.tp_cnt >= 6) return dodge(hero, progress);
            if (std::abs(hero.y - 88) > 1) return go_to(hero, {hero.x, 88}, progress.walking, {}, false);
            return hold({hero.x > 88 ? "Right" : "Left"}, 4, progress.walking);
        }
        if (hk::o_fb_portal* portal = w.find<hk::o_fb_portal>()) {
            if (game.vornak_unleashed) return dodge(hero, progress);
            return use(*portal, hero, progress, {});
        }
        return dodge(hero, progress);
    }

    /// Stands about while the fight has no foe to strike, away from the room's middle.
    int dodge(hk::o_hero& hero, Progress& progress) {
        return go_to(hero, {88, 128}, progress.held, {}, false);
    }

    hk::o_enemy* nearest_enemy(const hk::o_hero& hero) {
        // A reanimator raises every foe that falls, and a perfect ghost falls as two: it goes
        // first.
        for (hk::o_e_reanimator& r : p_->world().each<hk::o_e_reanimator>())
            if (r.alive() && r.active() && r.x > -16 && r.x < 200 && !given_up_.count(&r)) return &r;
        hk::o_enemy* best = nullptr;
        double best_d = 1e9;
        for (hk::o_enemy& e : p_->world().each<hk::o_enemy>()) {
            if (!e.alive() || !e.active() || e.x < -16 || e.x > 200 || e.y < -16 || e.y > 200) continue;
            if (given_up_.count(&e)) continue;
            if (&e == foe_) return &e;  // the foe being fought, until it falls
            double d = std::hypot(e.x - hero.x, e.y - hero.y);
            if (d < best_d) {
                best_d = d;
                best = &e;
            }
        }
        return best;
    }

    /// The distance each class strikes from: its weapon's reach.
    int reach(const hk::o_hero& hero) const {
        switch (static_cast<hk::HeroClass>(hero.hero_class)) {
            case hk::HeroClass::guardsman:
                return 18;
            case hk::HeroClass::huntress:
            case hk::HeroClass::cardinal:
                return 40;
            case hk::HeroClass::champion:
                return 24;
            case hk::HeroClass::bandit:
                return 12;
            default:
                return 0;  // the shamaness's pages circle her; she walks into the foe
        }
    }

    /// Goes to a place in line with the foe at the class's reach, faces it and strikes.
    int fight(hk::o_enemy& foe, hk::o_hero& hero, Progress& progress) {
        foe_ = &foe;
        // A foe that the hero cannot hurt for long is left alone (god mode keeps him alive);
        // bosses never are.
        if (++fought_[&foe] > fight_limit && foe.boss == 0) {
            given_up_.insert(&foe);
            progress.given_up["a foe that would not die"] += 1;
        }
        rt::Vec2 f = foe.box_centre(), h = hero.box_centre();
        int r = reach(hero);
        if (std::getenv("HK_AUTOPLAY_TRACE"))
            std::fprintf(
                stderr,
                "autoplay:   fight %s at (%.0f, %.0f) hp %.1f hit %d; hero centre (%.0f, %.0f) dir %d\n",
                std::string(foe.kind().name).c_str(), f.x, f.y, foe.hp, foe.hit, h.x, h.y, hero.dir);
        if (r == 0) {
            // Pages out, straight at it.
            p_->run("down Z");
            int used = go_to(hero, stand_on(f), progress.fighting, avoid_boxes(), false);
            return used;
        }
        // The nearer of the four places in line with it, where the hero fits.
        std::optional<rt::Vec2> spot;
        double best = 1e9;
        for (rt::Vec2 d : {rt::Vec2{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            rt::Vec2 s{f.x + d.x * (r + 8), f.y + d.y * (r + 8)};
            rt::Vec2 at = stand_on(s);
            if (at.x < 24 || at.x > 152 || at.y < 24 || at.y > 152 || !hero.place_free(at.x, at.y)) continue;
            double dist = std::hypot(s.x - h.x, s.y - h.y);
            if (dist < best) {
                best = dist;
                spot = s;
            }
        }
        double dx = f.x - h.x, dy = f.y - h.y;
        double gap = std::hypot(dx, dy);
        bool in_line =
            ((std::abs(dy) < 6 && std::abs(dx) < r + 20) || (std::abs(dx) < 6 && std::abs(dy) < r + 20)) &&
            gap >= std::min(r, 12);  // not on top of it: a shot starts past it
        if (!in_line && spot) return go_to(hero, stand_on(*spot), progress.fighting, avoid_boxes(), false);
        if (!in_line) return go_to(hero, stand_on(f), progress.fighting, avoid_boxes(), false);
        std::string face =
            std::abs(dx) > std::abs(dy) ? (dx > 0 ? "Right" : "Left") : (dy > 0 ? "Down" : "Up");
        p_->key(face);  // one frame held turns him
        int used = 2;
        if (hero.hero_class == static_cast<int>(hk::HeroClass::huntress)) {
            // The bow is drawn while "a" is held and shoots when it is let go.
            p_->run("down Z");
            p_->wait(16);
            p_->run("up Z");
            p_->wait(1);
            used += 17;
        } else {
            p_->key("Z");
            p_->wait(3);
            used += 4;
        }
        progress.fighting += used;
        return used;
    }

    /// Walks onto a room feature and works it with "c".
    template <typename Feature>
    int use(Feature& feature, hk::o_hero& hero, Progress& progress, std::vector<rt::Box> avoid) {
        rt::Vec2 at = stand_on(feature.box_centre());
        if (std::hypot(at.x - hero.x, at.y - hero.y) <= 2) {
            p_->key("C");
            p_->wait(3);
            progress.walking += 4;
            return 4;
        }
        return go_to(hero, at, progress.walking, std::move(avoid), true);
    }

    /// Walks onto a thing to pick it up; given up when it stays out of reach.
    int take(const rt::Instance& thing, hk::o_hero& hero, Progress& progress, const std::string& why) {
        if (&thing != taking_) {
            taking_ = &thing;
            taking_steps_ = 0;
        }
        if (++taking_steps_ > room_limit) {
            given_up_.insert(&thing);
            progress.given_up[why] += 1;
        }
        return go_to(hero, stand_on(thing.box_centre()), progress.taking, avoid_boxes(), false);
    }

    /// What the hero should not walk over on his way: the portal (it would carry him off) and
    /// the false fragments. The fallen hero's statue wakes when he comes near.
    std::vector<rt::Box> avoid_boxes() {
        std::vector<rt::Box> boxes;
        auto grow = [](rt::Box b, double by) {
            return rt::Box{b.left - by, b.top - by, b.right + by, b.bottom + by};
        };
        for (hk::o_portal& p : p_->world().each<hk::o_portal>())
            if (p.alive()) boxes.push_back(grow(p.box(), 12));
        for (hk::o_fake_artefact& f : p_->world().each<hk::o_fake_artefact>())
            if (f.alive()) boxes.push_back(grow(f.box(), 1));
        for (hk::o_boss1& b : p_->world().each<hk::o_boss1>())
            if (b.alive()) boxes.push_back(grow(b.box(), 20));
        return boxes;
    }

    /// Holds the keys for some frames; the frames spent, added to `counter`.
    int hold(std::vector<std::string> keys, int frames, int& counter) {
        for (const std::string& k : keys) p_->run("down " + k);
        p_->wait(frames);
        for (const std::string& k : keys) p_->run("up " + k);
        counter += frames;
        return frames;
    }

    /// Steers one short stretch towards the hero position `at` (his top-left corner) round what
    /// blocks him; `press_c` works whatever he reaches.
    int go_to(hk::o_hero& hero, rt::Vec2 at, int& counter, std::vector<rt::Box> avoid, bool press_c) {
        std::optional<rt::Vec2> aim = plan(hero, at, avoid);
        if (!aim && !avoid.empty()) aim = plan(hero, at, {});
        if (std::getenv("HK_AUTOPLAY_TRACE"))
            std::fprintf(stderr, "autoplay:   to (%.0f, %.0f) aim %s stoned %d spd %.2f free %d\n", at.x,
                         at.y, aim ? fmt::format("({:.0f}, {:.0f})", aim->x, aim->y).c_str() : "none",
                         hero.stoned, hero.spd, hero.place_free(hero.x, hero.y));
        // Each axis is held for as long as it takes to get there, at most four frames.
        std::vector<std::pair<std::string, int>> keys;
        auto frames_for = [&](double d) {
            return std::clamp(static_cast<int>(std::lround(std::abs(d) / hero.spd)), 1, 4);
        };
        bool still = std::abs(hero.x - last_x_) < 0.01 && std::abs(hero.y - last_y_) < 0.01;
        stuck_steps_ = still ? stuck_steps_ + 1 : 0;
        if (stuck_steps_ == 8 && std::getenv("HK_AUTOPLAY_TRACE") && aim) {
            rt::Vec2 d{aim->x > hero.x + 0.1   ? 2.0
                       : aim->x < hero.x - 0.1 ? -2.0
                                               : 0,
                       aim->y > hero.y + 0.1   ? 2.0
                       : aim->y < hero.y - 0.1 ? -2.0
                                               : 0};
            rt::Box b = hero.box_at(hero.x + d.x, hero.y + d.y);
            std::fprintf(stderr, "autoplay:   stuck; hero box (%.1f %.1f %.1f %.1f) meets:", b.left, b.top,
                         b.right, b.bottom);
            for (rt::Instance* i : p_->world().all_instances())
                if (i->alive() && i != &hero && i->box().overlaps(b))
                    std::fprintf(stderr, " %s(%.0f,%.0f)%s", std::string(i->kind().name).c_str(), i->x, i->y,
                                 i->solid ? "solid" : "");
            std::fprintf(stderr, "\n");
        }
        last_x_ = hero.x;
        last_y_ = hero.y;
        if (aim && stuck_steps_ < 8) {
            double dx = aim->x - hero.x, dy = aim->y - hero.y;
            if (dx > 0.01) keys.push_back({"Right", frames_for(dx)});
            if (dx < -0.01) keys.push_back({"Left", frames_for(dx)});
            if (dy > 0.01) keys.push_back({"Down", frames_for(dy)});
            if (dy < -0.01) keys.push_back({"Up", frames_for(dy)});
        } else {
            // No way, or no way that moves him: a few steps about.
            const char* any[] = {"Left", "Down", "Right", "Up"};
            keys.push_back({any[(tick_ / 3) % 4], 4});
            if (stuck_steps_ > 14) stuck_steps_ = 0;
        }
        ++tick_;
        // "c" only at the thing to work: pressed on the way it would work a ladder he stands on.
        if (press_c && tick_ % 2 == 0 && std::hypot(at.x - hero.x, at.y - hero.y) < 8)
            keys.push_back({"C", 1});
        for (const auto& k : keys) p_->run("down " + k.first);
        for (int f = 1; f <= 4; ++f) {
            p_->wait(1);
            for (const auto& k : keys)
                if (k.second == f) p_->run("up " + k.first);
        }
        counter += 4;
        return 4;
    }

    int walk_somewhere(hk::o_hero& hero, Progress& progress) {
        return go_to(hero, {88, 88}, progress.walking, {}, false);
    }

    /// Where the hero goes through the doorway of a side.
    static rt::Vec2 doorway(Side side) {
        switch (side) {
            case Side::down:
                return {room_centre_x - 8, 200};
            case Side::up:
                return {room_centre_x - 8, -24};
            case Side::left:
                return {-24, room_centre_y - 8};
            default:
                return {200, room_centre_y - 8};
        }
    }

    /// A way on a grid of 4 px from the hero to the target, round what blocks him and the boxes
    /// to avoid: the first point of it a few steps on, or nothing when there is no way.
    std::optional<rt::Vec2> plan(hk::o_hero& hero, rt::Vec2 target, const std::vector<rt::Box>& avoid) {
        constexpr double step = 4;
        constexpr int low = -8, high = 56;  // grid cells from -32 px to 224 px
        constexpr int side = high - low + 1;
        auto cell_of = [&](double v) { return static_cast<int>(std::lround(v / step)); };
        auto index = [&](int cx, int cy) { return (cx - low) * side + (cy - low); };
        const int sx = cell_of(hero.x), sy = cell_of(hero.y), gx = cell_of(target.x), gy = cell_of(target.y);
        if (sx < low || sx > high || sy < low || sy > high) return std::nullopt;
        if (std::abs(sx - gx) <= 1 && std::abs(sy - gy) <= 1) return target;
        std::vector<int> from(static_cast<std::size_t>(side * side), -1);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        from[static_cast<std::size_t>(index(sx, sy))] = index(sx, sy);
        std::optional<std::pair<int, int>> reached;
        // Outside the walls only on the target's own side: the way round the outside of the room
        // is no way.
        auto beyond = [](rt::Vec2 q) {
            return rt::Vec2{q.x < 8 ? -1.0 : q.x > 168 ? 1.0 : 0, q.y < 8 ? -1.0 : q.y > 168 ? 1.0 : 0};
        };
        const rt::Vec2 goal_side = beyond(target);
        auto free = [&](int cx, int cy) {
            double px = cx * step, py = cy * step;
            rt::Vec2 out = beyond({px, py});
            if ((out.x != 0 && out.x != goal_side.x) || (out.y != 0 && out.y != goal_side.y)) return false;
            if (!hero.place_free(px, py)) return false;
            rt::Box b = hero.box_at(px, py);
            for (const rt::Box& a : avoid)
                if (a.overlaps(b)) return false;
            return true;
        };
        while (!queue.empty() && !reached) {
            auto [cx, cy] = queue.front();
            queue.pop_front();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = cx + dx, ny = cy + dy;
                if (nx < low || nx > high || ny < low || ny > high) continue;
                int& f = from[static_cast<std::size_t>(index(nx, ny))];
                if (f >= 0 || !free(nx, ny)) continue;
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
        // A hero held up at a corner aims at the next point only, so as not to cut it.
        std::size_t ahead = stuck_steps_ >= 2 ? 1 : 3;
        if (path.size() <= ahead + 1) return target;
        int aim = path[path.size() - 1 - ahead];
        return rt::Vec2{(aim / side + low) * step, (aim % side + low) * step};
    }

    static constexpr int room_limit = 400;   // steps in one room before its way out is given up
    static constexpr int fight_limit = 300;  // steps at one foe

    Player* p_;
    static constexpr int never = 1000000;
    std::map<int, int> blocked_;
    int room_ = -1, room_steps_ = 0;
    std::set<const rt::Instance*> given_up_;
    const rt::Instance* taking_ = nullptr;
    const rt::Instance* foe_ = nullptr;
    int taking_steps_ = 0;
    std::map<const rt::Instance*, int> fought_;  // steps spent at each foe of the room
    unsigned tick_ = 0;
    double last_x_ = 0, last_y_ = 0;
    int stuck_steps_ = 0;
    std::string goal_;
};

}  // namespace

namespace {

void report(int hero_class, const Progress& got) {
    std::printf(
        "autoplay: class %d: %s after %d frames, %d rooms entered (%d frames a room), floor %d at most, "
        "%d fragments, %d jewels, fallen hero %d %s, villain %s\n",
        hero_class, got.end.c_str(), got.frames, got.room_changes,
        got.room_changes ? got.frames / got.room_changes : 0, got.highest_floor, got.fragments, got.jewels,
        got.fallen_hero, got.fallen_hero_beaten ? "beaten" : "not beaten",
        got.end == "r_report" || got.end == "r_ending" || got.end == "r_credits"
            ? "beaten"
            : (got.villain_released ? "released" : "not reached"));
    std::printf("autoplay: class %d: frames walking %d, fighting %d, taking %d, held %d\n", hero_class,
                got.walking, got.fighting, got.taking, got.held);
    for (const std::string& m : got.milestones)
        std::printf("autoplay: class %d:   %s\n", hero_class, m.c_str());
    for (const auto& [why, n] : got.given_up)
        std::printf("autoplay: class %d:   gave up %d times: %s\n", hero_class, n, why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays the game from a first start to the kill report with each of the six classes",
                 "whole_game_autoplay"};
    std::string game_folder = HK_GAME_FOLDER, work = (fs::temp_directory_path() / "hk-autoplay").string();
    int frames = 60000, save_class = 1;
    std::vector<int> classes{1, 2, 3, 4, 5, 6}, fallen, delays;
    std::vector<std::uint64_t> clock_seeds;
    cli.add_option("--frames", frames, "Frames of play per class at most (default 60000)");
    cli.add_option("--classes", classes, "The classes to play (default all six)");
    cli.add_option("--clock-seeds", clock_seeds,
                   "The clock's number for each class's program (default 11 + class)");
    cli.add_option("--fallen", fallen,
                   "For each class, the fallen hero its run must beat (0 champion, 1 bandit, 2 shamaness)");
    cli.add_option("--delays", delays, "For each class, frames waited at the start, which choose its castle");
    cli.add_option("--save-class", save_class,
                   "The class whose run is saved, restarted and continued (default 1)");
    cli.add_option("--data-dir", game_folder, "The game's folder");
    cli.add_option("--work", work, "The save area's folder");
    CLI11_PARSE(cli, argc, argv);

    fs::remove_all(work);
    fs::create_directories(work);
    int failed = 0;
    std::set<int> fallen_beaten;
    for (std::size_t n = 0; n < classes.size(); ++n) {
        int hero_class = classes[n];
        std::uint64_t clock_seed =
            n < clock_seeds.size() ? clock_seeds[n] : 11 + static_cast<std::uint64_t>(hero_class);
        Progress got;
        try {
            // Each class starts from a first start of its own.
            const fs::path save = fs::path(work) / fmt::format("class-{}", hero_class);
            fs::create_directories(save);
            auto p = std::make_unique<Player>(save, game_folder, clock_seed);
            reach_character_select(*p, n < delays.size() ? delays[n] : 0);
            choose_class(*p, hero_class, true);
            Explorer explorer(*p);
            if (hero_class == save_class) {
                // This run is saved on the way, the program ended and started again, and the run
                // continued.
                explorer.play(frames, got, [&] { return got.fragments + got.jewels >= 3; });
                if (got.end != "running") throw Failure{"the run ended before it was saved"};
                save_and_exit(*p, save);
                p = std::make_unique<Player>(save, game_folder, clock_seed + 1000);
                god_mode_again(*p);
                continue_run(*p, save);
                std::printf("autoplay: class %d saved after %d frames and continued\n", hero_class,
                            got.frames);
                explorer.attach(*p);
            }
            explorer.play(frames - got.frames, got, [] { return false; });
            report(hero_class, got);
            if (got.end != "r_report") throw Failure{"the run did not reach the kill report"};
            if (!got.fallen_hero_beaten) throw Failure{"the fallen hero was not beaten"};
            if (n < fallen.size() && got.fallen_hero != fallen[n])
                throw Failure{fmt::format("the run's fallen hero is {}, not {}", got.fallen_hero, fallen[n])};
            fallen_beaten.insert(got.fallen_hero);
        } catch (const Failure& f) {
            ++failed;
            std::printf("autoplay: class %d: %s\n", hero_class, f.what.c_str());
        }
    }
    if (classes.size() == 6 && !failed && fallen_beaten.size() != 3) {
        ++failed;
        std::printf("autoplay: the six runs beat only %zu of the three fallen heroes\n",
                    fallen_beaten.size());
    }
    return failed ? 1 : 0;
}
