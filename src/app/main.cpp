// Harrowkeep 2.
#include "app/launch.hpp"

// Hands the game's own factory and sprites to the shared loop.
int main(int argc, char** argv) {
    return hk::run_desktop(argc, argv, hk::make_program, hk::game_sprites());
}
