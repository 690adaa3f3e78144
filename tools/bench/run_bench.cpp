// Making a run (generation and the check pass over all 216 rooms) and changing rooms, with the
// shipped room plans loaded.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "assets/plan_names.hpp"
#include "assets/sprites.hpp"
#include "castle/model/plans.hpp"
#include "castle/run.hpp"
#include "fakes.hpp"
#include "foundation/controls.hpp"
#include "hero/walls.hpp"

namespace {

using namespace hk;

// The fakes are declared before the world, which is built from their devices, so they also outlive
// it. The constructor loads the room plans with the world's own dice and leaves two instances
// standing, the controls and the floor, which clear_run spares.
struct Bench {
    testing::FakeDevices fakes;
    Globals globals;
    rt::World world{sprite_table(), fakes.devices()};

    Bench() {
        fakes.world = &world;
        world.set_context(&globals);
        auto read = [](const std::string& path) -> std::optional<std::string> {
            std::ifstream in(std::string(HK_ASSETS_DIR) + "/" + path, std::ios::binary);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        RoomPlans plans = load_room_plans(
            assets::pattern_db(), assets::terrain_db(), {}, read, [](const std::string&) {}, world.dice());
        globals.pattern = plans.pattern;
        globals.terrain = plans.terrain;
        world.create<o_controls>(0, 0);
        world.create<o_floor>(0, 0);
    }
    // Brings the world back to the controls and the floor, so that the next run does not start
    // among the instances of the last one. The frame run afterwards sweeps what was destroyed.
    void clear_run() {
        for (rt::Instance* i : world.all_instances())
            if (!world.family(o_controls::kind_info()).empty() && &i->kind() != &o_controls::kind_info() &&
                &i->kind() != &o_floor::kind_info())
                i->destroy();
        world.run_frame({});
    }
};

void BM_CreateRun(benchmark::State& state) {
    Bench bench;
    int seed = 0;
    for (auto _ : state) {
        // Seeds go round from 0 to 1023, so iteration 1024 uses seed 0 again.
        bench.globals.seed = seed++ % 1024;
        benchmark::DoNotOptimize(&bench.world.create<o_game>(0, 0));
        // Clearing up is kept off the clock, or its cost would count as part of making a run.
        state.PauseTiming();
        bench.clear_run();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateRun)->Unit(benchmark::kMillisecond);

void BM_RoomChange(benchmark::State& state) {
    Bench bench;
    bench.globals.seed = 123;
    o_game& game = bench.world.create<o_game>(0, 0);
    int step = 0;
    for (auto _ : state) {
        // Walks the cells in the order of the check pass and starts over after castle_size steps.
        // A cell's column and row are one less than the game's xx and yy: column 0 becomes xx 1.
        const Cell c = check_pass_order()[static_cast<std::size_t>(step++ % castle_size)];
        game.zz = c.floor;
        game.xx = c.column + 1;
        game.yy = c.row + 1;
        game.new_room_side = EntrySide::centre;
        game.room_change();
        // What the change removed is swept at the end of the frame, as in play.
        state.PauseTiming();
        bench.world.run_frame({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomChange)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Times generation alone, with no world or game around it; one dice object serves all iterations.
void BM_GenerateCastle(benchmark::State& state) {
    rt::Dice dice;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        hk::Castle castle = hk::generate_castle(seed++ % 1024, dice, {113, 115, true});
        benchmark::DoNotOptimize(castle);
    }
}
BENCHMARK(BM_GenerateCastle)->Unit(benchmark::kMillisecond);

}  // namespace
