// Random input soak: boots the real game headless, many times over, each time with another system,
// configuration, set of mutators, language, date and save, and feeds it seeded random keys,
// gamepad and touches. It checks that nothing crashes or hangs, that the hero is never frozen for
// good or outside the castle, and that no instance count grows without end. A failure leaves the
// commands that repeat it, for build/tools/drive, and prints how to run them.

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drive.hpp"
#include "foundation/ini.hpp"
#include "hero/hero.hpp"
#include "platform/files.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
// Defined only when the compiler has __has_feature and reports the address sanitizer; main then
// registers print_repro as the sanitizer's death callback. In other builds neither the header nor
// the call is compiled.
#define HK_HAVE_SANITIZER_CALLBACK 1
#endif
#endif

namespace fs = std::filesystem;

namespace {

// The limits of the checks.
constexpr int instance_limit = 4000;  // more alive at once is a count that grows without end
// Counted in world frames and compared with a strict greater-than: a hero who last moved at frame
// 1000 is reported from frame 37001 on.
constexpr int frozen_limit = 36000;   // ten minutes of play with the hero not moving once
// With the room size below, the hero may stand at x from -48 to 304 and y from -48 to 272, both
// ends included.
constexpr double castle_margin = 48;  // how far past the 256×224 room the hero may stand
constexpr double room_width = 256, room_height = 224;
// The watchdog measures this from the last finished command, so starting a new driver between two
// commands falls under the same limit.
constexpr int hang_seconds = 60;  // one command taking longer is a hang

// Scenarios are drawn from these tables by index, so adding, removing or reordering entries
// changes what a given seed stands for.
const char* const systems[] = {"windows", "ps4", "vita", "uwp", "other"};
const char* const configs[] = {"", "Ads", "Win10 ID@XBOX"};
// These strings are written unchanged as the keys of the [Mutators] section, so the spelling is
// part of the data.
const char* const mutators[] = {"Crazy Rooms", "Broken Portals", "Glitch Exits",     "Square Movements",
                                "No Water",    "Labirint",       "Dexterity Emblems"};

/// What one run starts from: the launch options and the save area's files.
struct Scenario {
    std::uint64_t seed = 0;
    std::string system, config, date, language;
    bool touch_layout = true;
    bool late_game = false;
    std::vector<std::string> mutators_on;
    std::uint64_t clock_seed = 0;

    // The part of the scenario that goes on the drive command line. Language, mutators and the
    // late-game state are left out because they travel in the save files. It has to agree with the
    // Setup and LaunchOptions filled in soak_run, or a repeated run starts from other conditions.
    // The config is quoted since a value such as "Win10 ID@XBOX" holds a space, and an empty one
    // is left off.
    std::string drive_options() const {
        std::string o = fmt::format("--system {} --date {} --clock-seed {}", system, date, clock_seed);
        if (!config.empty()) o += fmt::format(" --config '{}'", config);
        if (!touch_layout) o += " --no-touch-layout";
        return o;
    }
    // Stays on one line, because soak_run writes it after "# " as the heading of each command
    // file.
    std::string describe() const {
        std::string m;
        for (const std::string& name : mutators_on) m += (m.empty() ? "" : ", ") + name;
        return fmt::format("system {}, config \"{}\", {}, language {}, date {}, {}, mutators [{}]", system,
                           config, touch_layout ? "touch layout" : "no touch layout", language, date,
                           late_game ? "late-game save" : "first start", m);
    }
};

// Takes the text before "=" on each line of Locale.ini as a language name, skipping section
// headings and lines without "=". The result is never empty, which make_scenario relies on: it
// takes a remainder by the size of this list.
std::vector<std::string> languages(const fs::path& game_folder) {
    std::vector<std::string> names;
    if (auto text = platform::read_whole(game_folder / "Locale.ini")) {
        for (std::size_t at = 0; at < text->size();) {
            std::size_t end = text->find('\n', at);
            // A last line without a newline still counts: end becomes the text's size, and at then
            // passes it and ends the loop.
            if (end == std::string::npos) end = text->size();
            std::string line = text->substr(at, end - at);
            std::size_t eq = line.find('=');
            if (eq != std::string::npos && line[0] != '[') names.push_back(line.substr(0, eq));
            at = end + 1;
        }
    }
    if (names.empty()) names.push_back("English");
    return names;
}

// Draws everything from one generator seeded by the run's seed. Each draw shifts the ones after
// it, so a new pick placed in the middle changes the rest of the scenario for existing seeds.
Scenario make_scenario(std::uint64_t seed, const std::vector<std::string>& language_names) {
    std::mt19937_64 dice(seed * 0x9E3779B97F4A7C15ull + 1);
    // Gives 0 to n - 1; n must not be 0.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(dice() % n); };
    Scenario s;
    s.seed = seed;
    s.system = systems[pick(std::size(systems))];
    s.config = configs[pick(std::size(configs))];
    s.touch_layout = pick(3) != 0;
    // One run in three draws from the list, and that draw may itself give English.
    s.language = pick(3) == 0 ? language_names[pick(language_names.size())] : "English";
    // A quarter of the runs fall in the Halloween days, one in eight on 31 October itself.
    switch (pick(8)) {
        case 0:
            s.date = "2026-10-31";
            break;
        case 1:
            s.date = fmt::format("2026-{}", pick(2) ? "10-27" : "11-02");
            break;
        default:
            // Months 1 to 9 and days 1 to 28, so each date exists in its month and none falls near
            // the Halloween cases above.
            s.date = fmt::format("2026-{:02}-{:02}", 1 + pick(9), 1 + pick(28));
    }
    s.late_game = pick(2) == 0;
    for (const char* m : mutators)
        if (pick(4) == 0) s.mutators_on.push_back(m);
    s.clock_seed = dice() % 100000;
    return s;
}

/// The save area the run starts with.
void write_save_area(const Scenario& s, const fs::path& folder) {
    fs::create_directories(folder / "asyncsavegroup");
    std::string settings = fmt::format("[Game]\nRuns={}\nWins={}\nLanguage={}\n", s.late_game ? 40 : 0,
                                       s.late_game ? 12 : 0, s.language);
    settings += "[Mutators]\n";
    for (const char* m : mutators) {
        // Each mutator gets a line, 1 or 0, so the file states the whole set and not just those
        // switched on.
        bool on = std::find(s.mutators_on.begin(), s.mutators_on.end(), m) != s.mutators_on.end();
        settings += fmt::format("{}={}\n", m, on ? 1 : 0);
    }
    platform::write_whole(folder / "asyncsavegroup" / "settings.ini", settings);
    if (s.late_game)
        platform::write_whole(folder / "asyncsavegroup" / "progress.ini",
                              "[progress]\nhero1=1\nhero2=1\nhero3=1\n");
}

/// The random player: mostly the game's own keys, held for a while, now and then a gamepad or a
/// finger, and once in a while anything at all.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : dice_(seed) {}

    // Returns one small batch of driver commands. The roll of 0 to 99 gives 30% menu keys, 25%
    // held directions, 10% pad buttons, 7% stick axes, 8% touches, 3% answers, 2% arbitrary key
    // codes and 15% plain waits. What goes down within a batch is released at its end, so keys and
    // fingers do not stay held from one batch to the next.
    std::vector<std::string> next() {
        std::vector<std::string> out;
        int roll = below(100);
        if (roll < 30) {
            // Repeated entries in menu_keys act as weights: Enter has three places of twelve, so
            // it comes up a quarter of the time.
            out.push_back("key " + std::string(menu_keys[below(std::size(menu_keys))]));
        } else if (roll < 55) {
            // Hold a direction (and maybe an attack) for a while.
            std::string k = move_keys[below(std::size(move_keys))];
            out.push_back("down " + k);
            std::string also;
            if (below(2)) {
                also = action_keys[below(std::size(action_keys))];
                out.push_back("down " + also);
            }
            out.push_back(fmt::format("wait {}", 1 + below(90)));
            out.push_back("up " + k);
            if (!also.empty()) out.push_back("up " + also);
        } else if (roll < 65) {
            out.push_back(fmt::format("pad {}", pad_buttons[below(std::size(pad_buttons))]));
        } else if (roll < 72) {
            const char* axes[] = {"lh", "lv", "rh", "rv"};
            const char* values[] = {"-1", "1", "0", "0.3", "-0.6"};
            // Unlike a key, an axis gets no release in its batch; a later roll has to pick the
            // value 0 for it.
            out.push_back(fmt::format("axis {} {}", axes[below(4)], values[below(std::size(values))]));
        } else if (roll < 80) {
            out.push_back(fmt::format("touch {} {}", below(960), below(540)));
            out.push_back(fmt::format("wait {}", 1 + below(20)));
            // Two times in three the finger gets a second position before it lifts, which makes a
            // drag.
            if (below(3)) out.push_back(fmt::format("touch {} {}", below(960), below(540)));
            out.push_back("lift");
        } else if (roll < 83) {
            out.push_back(below(2) ? "answer yes" : "answer no");
        } else if (roll < 85) {
            int code = 1 + below(255);
            // A code the game does not accept leaves the batch empty. soak_run then runs no
            // command, counts no frames and asks for the next batch.
            if (rt::InputSnapshot::valid_key(code)) out.push_back(fmt::format("key {}", code));
        } else {
            out.push_back(fmt::format("wait {}", 1 + below(60)));
        }
        return out;
    }

  private:
    int below(std::size_t n) { return static_cast<int>(dice_() % n); }

    static constexpr const char* menu_keys[] = {"Enter", "Enter", "Enter", "Z",    "Z",     "X",
                                                "C",     "Up",    "Down",  "Left", "Right", "Escape"};
    static constexpr const char* move_keys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S"};
    static constexpr const char* action_keys[] = {"Z", "X", "C", "Enter", "Escape"};
    static constexpr const char* pad_buttons[] = {
        "face1",    "face2",    "face3",     "face4",      "start",      "select",   "pad_up",
        "pad_down", "pad_left", "pad_right", "shoulder_l", "shoulder_r", "trigger_l"};
    std::mt19937_64 dice_;
};

// What a crash or a hang prints: set before each run, written out by the signal handlers.
std::string repro_message;
// Raised after each command that returns. The watchdog looks only at whether the value has
// changed, so relaxed ordering is enough.
std::atomic<std::uint64_t> commands_done{0};

// Called from signal handlers, so it makes one raw write of a message built beforehand and neither
// formats nor allocates. Anything added here has to keep to that.
void print_repro() {
    ssize_t ignored = ::write(2, repro_message.data(), repro_message.size());
    (void)ignored;
}

// Prints how to repeat the run, then restores the default action and raises the signal again, so
// the process still dies of the original signal and its parent sees that.
extern "C" void on_fatal_signal(int signal) {
    print_repro();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Added up over the runs of the whole soak, for the closing report; it decides no failure.
struct Totals {
    std::uint64_t frames = 0, runs = 0, restarts = 0;
    std::map<std::string, std::uint64_t> scenes;  // frames run in each scene
    int most_instances = 0;
};

/// The checks made between commands, over one life of the program.
class Watcher {
  public:
    /// What failed, or an empty string.
    std::string check(hk::Driver& driver, Totals& totals, std::uint64_t frames_run) {
        rt::World& world = driver.world();
        std::string scene = driver.program().scene_name();
        // The whole batch is credited to the scene it ended in, even if the scene changed on the
        // way.
        totals.scenes[scene] += frames_run;
        int alive = 0;
        for (const rt::Instance* i : world.all_instances()) alive += i->alive() ? 1 : 0;
        totals.most_instances = std::max(totals.most_instances, alive);
        if (alive > instance_limit) return fmt::format("{} instances alive in {}", alive, scene);

        hk::o_hero* hero = world.find<hk::o_hero>();
        if (scene != "r_game" || !hero) {
            // Leaving r_game, or having no hero, forgets the last position. The frozen count
            // starts afresh when a hero is next seen, so time in menus does not count as standing
            // still.
            hero_seen_ = false;
            return {};
        }
        if (hero->x < -castle_margin || hero->x > room_width + castle_margin || hero->y < -castle_margin ||
            hero->y > room_height + castle_margin)
            return fmt::format("the hero stands outside the castle at ({}, {})", hero->x, hero->y);
        // An exact comparison: a change of either coordinate, however small, counts as a move and
        // restarts the count.
        if (!hero_seen_ || hero->x != last_x_ || hero->y != last_y_) {
            still_since_ = world.frame();
            last_x_ = hero->x;
            last_y_ = hero->y;
        } else if (world.frame() - still_since_ > frozen_limit) {
            return fmt::format("the hero has not moved for {} frames at ({}, {})",
                               world.frame() - still_since_, hero->x, hero->y);
        }
        hero_seen_ = true;
        return {};
    }

  private:
    double last_x_ = 0, last_y_ = 0;
    std::uint64_t still_since_ = 0;
    bool hero_seen_ = false;
};

/// One run: the program started over the scenario's save area, and started again over the same
/// area each time it ends, until the frames are run. An empty string when every check held,
/// else what failed.
std::string soak_run(const Scenario& s, std::uint64_t frames, const fs::path& game_folder,
                     const fs::path& repro, Totals& totals) {
    fs::remove_all(repro);
    write_save_area(s, repro / "start");
    // The game writes into "save" while "start" stays as it was written, since the repeat commands
    // begin by copying "start".
    fs::copy(repro / "start", repro / "save", fs::copy_options::recursive);

    platform::Setup setup;
    setup.save_dir = repro / "save";
    setup.data_dir = game_folder;
    setup.date = rt::Date{std::stoi(s.date.substr(0, 4)), std::stoi(s.date.substr(5, 2)),
                          std::stoi(s.date.substr(8, 2))};
    setup.clock_seed = s.clock_seed;
    hk::LaunchOptions options;
    options.system = s.system;
    options.config = s.config;
    options.touch_layout = s.touch_layout;

    RandomPlayer player(s.seed);
    std::string failure;
    std::uint64_t run = 0;
    // Grows by one drive command for each life. They must be run in order over the same folder,
    // because a later life starts from the saves the earlier ones left.
    std::string repeat =
        fmt::format("  rm -rf /tmp/hk-repro && cp -r {} /tmp/hk-repro\n", (repro / "start").string());
    // The player and the frame count live outside this loop, so a restart continues the random
    // stream and the budget; the driver, the watcher and the command file are new for each life.
    for (int life = 1; failure.empty() && run < frames; ++life) {
        fs::path commands = repro / fmt::format("commands-{}.drive", life);
        std::ofstream script(commands);
        script << "# " << s.describe() << ", start " << life << "\n";
        script.flush();
        repeat += fmt::format("  build/tools/drive {} --save-dir /tmp/hk-repro < {}\n", s.drive_options(),
                              commands.string());
        // Set before the driver is built, so a crash during the boot already prints the right
        // commands.
        repro_message =
            fmt::format("\nsoak: run {} failed ({}).\nTo repeat it:\n{}", s.seed, s.describe(), repeat);

        hk::Driver driver(hk::game_sprites(), setup, hk::make_program, options);
        rt::World& world = driver.world();
        Watcher watcher;
        while (failure.empty() && run < frames && !driver.ended()) {
            const std::uint64_t before = world.frame();
            for (const std::string& command : player.next()) {
                script << command << "\n";
                // Each command reaches the file before it runs, so after a crash or a hang the
                // last line is the command that caused it.
                script.flush();
                try {
                    driver.run(command);
                } catch (const hk::BadCommand& bad) {
                    failure = "the driver refused \"" + command + "\": " + bad.message;
                    break;
                }
                commands_done.fetch_add(1, std::memory_order_relaxed);
                // The rest of the batch is dropped once the program has ended; the next life
                // begins with a new batch.
                if (driver.ended()) break;
            }
            // Counts the frames the world really ran. The budget is tested between batches, so a
            // run may go a little past it: at 2990 of 3000, a batch with a wait of 60 still runs
            // whole.
            run += world.frame() - before;
            if (failure.empty()) failure = watcher.check(driver, totals, world.frame() - before);
        }
        driver.finish();
        if (driver.ended()) totals.restarts += 1;
    }
    totals.frames += run;
    totals.runs += 1;
    // Only a failed run keeps its folder, with the start files and the command files its message
    // refers to.
    if (failure.empty()) fs::remove_all(repro);
    return failure;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Feeds the game random input across systems, configurations, mutators, languages and dates",
                 "whole_game_soak"};
    std::uint64_t seed = 1, runs = 6, frames = 3000;
    std::string game_folder = HK_GAME_FOLDER, repro_folder = (fs::temp_directory_path() / "hk-soak").string();
    bool long_run = false;
    cli.add_option("--seed", seed, "The first run's seed (default 1)");
    cli.add_option("--runs", runs, "How many runs (default 6)");
    cli.add_option("--frames", frames, "Frames per run (default 3000)");
    cli.add_flag("--long", long_run, "The long soak: 400 runs of 25,000 frames (ten million frames)");
    cli.add_option("--data-dir", game_folder, "The game's folder");
    cli.add_option("--repro-dir", repro_folder, "Where a failed run leaves what repeats it");
    CLI11_PARSE(cli, argc, argv);
    // Overrides --runs and --frames even when they are given too.
    if (long_run) {
        runs = 400;
        frames = 25000;
    }

    // Installed before the first run, so that each scenario is covered.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) ::signal(sig, on_fatal_signal);
#ifdef HK_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(print_repro);
#endif
    // The watchdog: a command that does not return in time is a hang.
    std::atomic<bool> done{false};
    // Polls five times a second and compares the command count with the last one seen. It ends the
    // process itself, with exit code 3 and no destructors, because the main thread is stuck in the
    // command and cannot be unwound.
    std::thread watchdog([&] {
        std::uint64_t seen = commands_done.load();
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::uint64_t now = commands_done.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(hang_seconds)) {
                std::fprintf(stderr, "soak: a command has run for %d s: a hang\n", hang_seconds);
                print_repro();
                std::_Exit(3);
            }
        }
    });

    const std::vector<std::string> language_names = languages(game_folder);
    Totals totals;
    int failed = 0;
    auto began = std::chrono::steady_clock::now();
    for (std::uint64_t n = 0; n < runs; ++n) {
        // Run n uses seed + n, so --seed 5 --runs 3 covers seeds 5, 6 and 7, and a single run can
        // be had again with its own seed and --runs 1.
        Scenario s = make_scenario(seed + n, language_names);
        std::string failure =
            soak_run(s, frames, game_folder, fs::path(repro_folder) / fmt::format("run-{}", s.seed), totals);
        if (!failure.empty()) {
            ++failed;
            // repro_message still belongs to the run that just failed; the next soak_run replaces
            // it. The soak goes on after a failure, so one pass can report several.
            std::fprintf(stderr, "soak: %s%s", failure.c_str(), repro_message.c_str());
        }
    }
    // Must come before the join, which otherwise would not return. The watchdog notices at its
    // next poll, and it has to finish while done, which it holds by reference, still exists.
    done = true;
    watchdog.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "soak: %llu runs (%llu restarts after the game ended), %llu frames in %.1f s, %d failed; at most "
        "%d instances alive\n",
        static_cast<unsigned long long>(totals.runs), static_cast<unsigned long long>(totals.restarts),
        static_cast<unsigned long long>(totals.frames), seconds, failed, totals.most_instances);
    std::printf("soak: frames by scene:");
    for (const auto& [scene, count] : totals.scenes)
        std::printf(" %s %llu", scene.c_str(), static_cast<unsigned long long>(count));
    std::printf("\n");
    // 1 tells of failed checks; a hang has already left through the watchdog with 3, and a crash
    // by its signal.
    return failed ? 1 : 0;
}
