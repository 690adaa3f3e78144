// The demo, headless, driven from standard input.
#include "demo_program.hpp"
#include "drive.hpp"

int main(int argc, char** argv) {
    return hk::run_drive(argc, argv, demo::make, demo::sprites());
}
