/*
 * Parses the command line into a Launch, opens the window, builds the world and the program over
 * it, and steps them frame by frame. Each stage needs the one before it: the world takes the
 * window's devices, and the factory takes that world and the parsed options. The loop stops when
 * the world is ending or a poll returns false, and both ways out pass through the program's
 * shut_down and the flush of the save groups.
 */
#include "app/launch.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <stdexcept>

#include "platform/desktop/window.hpp"

namespace hk {

void add_launch_options(CLI::App& cli, Launch& launch) {
    cli.add_option("--system", launch.game.system, "The system the game believes it runs on")
        ->check(CLI::IsMember({"windows", "ps4", "vita", "uwp", "other"}))
        ->default_val("windows");
    cli.add_option("--config", launch.game.config, "The build configuration, for instance \"Ads\"");
    // The "{false}" is the value stored when the flag is given, so --no-touch-layout turns
    // touch_layout off and leaving it out keeps true.
    cli.add_flag("--no-touch-layout{false}", launch.game.touch_layout,
                 "Leave out the layout made for touch screens")
        ->default_val(true);
    cli.add_option("--save-dir", launch.platform.save_dir,
                   "Where saves and settings go (default: the user's data folder, Harrowkeep2)");
}

int run_desktop(int argc, char** argv, const ProgramFactory& make, const rt::SpriteTable& sprites) {
    CLI::App cli{"Harrowkeep 2", "harrowkeep2"};
    Launch launch;
    add_launch_options(cli, launch);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit prints what fits the case and gives 0 for help,
        // nonzero for a real error.
        return cli.exit(e);
    }
    // argv[0] is the program itself, so a bare start has argc 1 and counts as no parameters.
    launch.game.with_parameters = argc > 1;

    // Declared before the world and the program, so it is destroyed after them; the world works on
    // its devices.
    std::unique_ptr<platform::DesktopPlatform> desktop;
    try {
        desktop = std::make_unique<platform::DesktopPlatform>(sprites, launch.platform);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "harrowkeep2: %s\n", e.what());
        return 1;
    }
    rt::World world(sprites, desktop->devices());
    std::unique_ptr<Program> program = make(world, launch.game);
    desktop->on_screenshot([&program] { program->screenshot_requested(); });
    program->start();

    rt::InputSnapshot input;
    while (!world.ending()) {
        if (!desktop->poll(input)) break;
        desktop->before_frame(world);
        // A modal message box holds the game: the last frame stands under it, and only the sound
        // goes on.
        if (!world.dialogs().holding())
            world.run_frame(input);
        else
            world.audio().update();
        desktop->present(world);
        input.next_frame();
        // Read afresh each frame because the game may change it: o_game::draw sets 999 in debug
        // mode.
        desktop->pace(world.frame_rate);
        world.measured_rate = desktop->measured_rate();
    }
    program->shut_down();
    world.save_groups().flush();
    return 0;
}

}  // namespace hk
