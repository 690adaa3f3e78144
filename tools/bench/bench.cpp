// The game's benchmarks, on the headless platform with the real data. Run build/tools/bench; the
// figures the README quotes come from a release build on an otherwise idle machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "app/program.hpp"
#include "castle/model/generation.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/globals.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless.hpp"

namespace {

using Clock = std::chrono::steady_clock;

platform::Setup bench_setup(const std::filesystem::path& save_dir) {
    platform::Setup setup;
    std::filesystem::path beside = platform::program_folder().parent_path() / "game";
    setup.data_dir = std::filesystem::is_directory(beside) ? beside : platform::program_folder();
    setup.save_dir = save_dir;
    setup.date = rt::Date{2001, 3, 14};
    setup.clock_seed = 7;
    return setup;
}

/// The whole game without a window, as the driver runs it.
class Game {
  public:
    explicit Game(const std::filesystem::path& save_dir)
        : headless_(hk::game_sprites(), bench_setup(save_dir)),
          world_(hk::game_sprites(), headless_.devices()),
          program_(hk::make_program(world_, hk::LaunchOptions{})) {
        program_->start();
    }
    ~Game() { program_->shut_down(); }

    void frame() {
        headless_.before_frame(world_);
        world_.run_frame(input);
        headless_.after_frame(world_);
        input.next_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Plays from the first start into a run of a class through the menus, as a player would:
    /// a language, the title, the class, and the start sequence.
    hk::o_game& start_run(int hero_class) {
        until("r_language");
        press(rt::vk::enter);
        until("r_title");
        frames(90);
        press(rt::vk::enter);
        press(rt::vk::enter);
        for (int c = 1; c < hero_class; ++c) press(rt::vk::right);
        press(rt::vk::enter);
        frames(400);
        hk::o_game* run = world_.find<hk::o_game>();
        if (program_->scene_name() != "r_game" || !run) throw std::runtime_error("the run did not start");
        return *run;
    }
    rt::World& world() { return world_; }
    rt::InputSnapshot input;

  private:
    void until(std::string_view scene) {
        for (int n = 0; program_->scene_name() != scene; ++n) {
            if (n == 20000) throw std::runtime_error(std::string(scene) + " did not come");
            frame();
        }
    }
    void press(int key) {
        input.keys.press(static_cast<std::size_t>(key));
        input.last_key = key;
        frame();
        input.keys.release(static_cast<std::size_t>(key));
        frame();
    }

    platform::HeadlessPlatform headless_;
    rt::World world_;
    std::unique_ptr<hk::Program> program_;
};

void hold(rt::InputSnapshot& input, int key, bool down) {
    if (down)
        input.keys.press(static_cast<std::size_t>(key));
    else
        input.keys.release(static_cast<std::size_t>(key));
}

std::filesystem::path scratch_folder() {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "harrowkeep2-bench";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

/// One castle from its seed: the level grids, the rooms' numbers, the doors.
void castle_generation(benchmark::State& state) {
    std::uint64_t seed = 0;
    for (auto _ : state) {
        rt::Dice dice;
        hk::Castle castle = hk::generate_castle(seed++ % 1000, dice, hk::GenerationOptions{});
        benchmark::DoNotOptimize(castle);
    }
}
BENCHMARK(castle_generation);

/// From nothing to the first frame drawn: platform, data, program and one frame.
void start_to_first_frame(benchmark::State& state) {
    std::filesystem::path save = scratch_folder();
    for (auto _ : state) {
        Game game(save);
        game.frame();
        benchmark::DoNotOptimize(game.world().draw_list());
    }
    state.SetLabel("data loaded from build/game");
}
BENCHMARK(start_to_first_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

/// A frame of a late, crowded room: ten enemies of twelve kinds, coins on the floor, and the hero
/// (in god mode, so that the room stays a fight) turning and attacking among them. Enemies that die
/// are replaced outside the timing, so that every frame counts a crowd.
void crowded_room_frame(benchmark::State& state) {
    Game game(scratch_folder());
    hk::o_game& run = game.start_run(1);
    static_cast<hk::Globals*>(game.world().context())->godmode = 1;
    run.progress = 8;
    const int kinds[] = {hk::objnum::goblin,   hk::objnum::ghost,      hk::objnum::lich,
                         hk::objnum::mummy,    hk::objnum::harpy,      hk::objnum::centaur,
                         hk::objnum::spider,   hk::objnum::lamia,      hk::objnum::golem,
                         hk::objnum::minotaur, hk::objnum::salamander, hk::objnum::reanimator};
    constexpr int crowd = 10;
    int made = 0;
    auto fill = [&] {
        for (int n = game.world().count<hk::o_enemy>(); n < crowd; ++n, ++made) {
            const int kind = kinds[static_cast<std::size_t>(made) % std::size(kinds)];
            hk::create_numbered(game.world(), kind, 48 + 16 * (made % 5), 48 + 48 * ((made / 5) % 2));
        }
    };
    fill();
    for (int n = 0; n < 6; ++n) hk::create_numbered(game.world(), hk::objnum::coins, 40 + 20 * n, 140);
    const int facings[] = {rt::vk::right, rt::vk::up, rt::vk::left, rt::vk::down};
    int frame = 0;
    for (auto _ : state) {
        const int facing = facings[(frame / 20) % 4];
        for (int key : facings) hold(game.input, key, key == facing && frame % 20 < 2);
        hold(game.input, 'Z', frame % 12 == 0);
        game.frame();
        ++frame;
        if (game.world().count<hk::o_enemy>() < crowd) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    state.counters["enemies_made"] = made;
    state.counters["instances"] = game.world().count<rt::Instance>();
}
BENCHMARK(crowded_room_frame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

/// A frame just after a fallen hero's death: hundreds of coins of its rewards scattered over the
/// room with a few enemies still about; the argument is the number of instances (500 after a
/// rich boss), so that a frame's cost can be seen to grow in line with it.
void boss_rewards_frame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    Game game(scratch_folder());
    game.start_run(1);
    rt::World& world = game.world();
    const int kinds[] = {hk::objnum::goblin, hk::objnum::lich, hk::objnum::spider, hk::objnum::golem};
    for (int n = 0; n < 8; ++n) hk::create_numbered(world, kinds[n % 4], 40 + 12 * n, 40);
    int coins = 0;
    while (world.count<rt::Instance>() < crowd) {
        hk::enemy_drop_money(world, {40.0 + (coins * 7) % 100, 60.0 + (coins * 13) % 80}, 47);
        ++coins;
    }
    for (auto _ : state) {
        game.frame();
        // Coins are picked up and enemies die; the crowd is kept at its size.
        while (world.count<rt::Instance>() < crowd) hk::enemy_drop_money(world, {100, 100}, 1);
    }
    state.counters["instances"] = world.count<rt::Instance>();
}
BENCHMARK(boss_rewards_frame)->Unit(benchmark::kMicrosecond)->Arg(250)->Arg(500)->Arg(1000);

/// A whole run's worth of frames, walking from room to room, dying and starting again; the
/// counters are the slowest frame and the slowest of those that make no new run (a new run
/// builds every room of its castle once, in the frame that leaves the class select).
void whole_run_worst_frame(benchmark::State& state) {
    for (auto _ : state) {
        Game game(scratch_folder());
        game.start_run(2);
        Clock::duration worst{}, worst_in_play{};
        int runs_made = 0;
        const int doors[] = {rt::vk::right, rt::vk::down, rt::vk::left, rt::vk::up};
        for (int frame = 0; frame < 36000; ++frame) {
            const int heading = doors[(frame / 240) % 4];
            for (int key : doors) hold(game.input, key, key == heading);
            hold(game.input, 'Z', frame % 20 == 0);
            const hk::o_game* run_before = game.world().find<hk::o_game>();
            auto begin = Clock::now();
            game.frame();
            const Clock::duration took = Clock::now() - begin;
            worst = std::max(worst, took);
            const hk::o_game* run_after = game.world().find<hk::o_game>();
            if (run_after && run_after != run_before)
                ++runs_made;
            else
                worst_in_play = std::max(worst_in_play, took);
        }
        auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
        state.counters["worst_frame_us"] = us(worst);
        state.counters["worst_without_new_run_us"] = us(worst_in_play);
        state.counters["runs_made"] = runs_made;
    }
}
BENCHMARK(whole_run_worst_frame)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Making a run: generation and the check pass that builds all 216 rooms once.
void run_creation(benchmark::State& state) {
    Game game(scratch_folder());
    game.start_run(1);
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (rt::Instance* i : game.world().all_instances())
            if (!i->persistent && &i->kind() != &hk::o_floor::kind_info()) i->destroy();
        game.frame();
        static_cast<hk::Globals*>(game.world().context())->seed = seed++ % 1024;
        state.ResumeTiming();
        benchmark::DoNotOptimize(&game.world().create<hk::o_game>(0, 0));
    }
}
BENCHMARK(run_creation)->Unit(benchmark::kMillisecond);

/// One room change, over every room of a castle in turn; what it removed is swept by the frame
/// that follows, outside the timing.
void room_change(benchmark::State& state) {
    Game game(scratch_folder());
    hk::o_game& run = game.start_run(1);
    run.progress = 8;
    std::size_t step = 0;
    for (auto _ : state) {
        const hk::Cell c = hk::check_pass_order()[step++ % hk::castle_size];
        run.zz = c.floor;
        run.xx = c.column + 1;
        run.yy = c.row + 1;
        run.new_room_side = hk::EntrySide::centre;
        run.room_change();
        state.PauseTiming();
        game.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(room_change)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
