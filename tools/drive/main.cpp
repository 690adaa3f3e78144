// The game, headless, driven from standard input.
#include "drive.hpp"

int main(int argc, char** argv) {
    return hk::run_drive(argc, argv, hk::make_program, hk::game_sprites());
}
