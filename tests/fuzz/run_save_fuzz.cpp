// Any bytes as the run save, read by a continued run that then builds its room: a damaged save
// is refused and kept aside, a sound one gives a playable room; neither crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/run_save.hpp"
#include "fakes.hpp"
#include "foundation/controls.hpp"
#include "foundation/globals.hpp"
#include "foundation/scenes.hpp"
#include "foundation/storage.hpp"
#include "hero/walls.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hk;
    testing::FakeDevices fakes;
    Globals globals;
    rt::World world(sprite_table(), fakes.devices());
    fakes.world = &world;
    world.set_context(&globals);
    world.add_scene(r_title, [](rt::World&) {});
    globals.locale.assign(200, "");
    rt::InputSnapshot input;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.run_frame(input);
            input.next_frame();
        }
    };
    world.create<obj_load_save>(0, 0);
    frames(1);

    fakes.files.save_area[save_group_path(run_save_file)] =
        std::string(reinterpret_cast<const char*>(data), size);
    globals.game_loaded = true;
    world.create<o_controls>(0, 0);
    world.create<o_floor>(0, 0);
    world.create<o_game>(0, 0);
    frames(3);
    return 0;
}
