// The demo in a window.
#include "app/launch.hpp"
#include "demo_program.hpp"

int main(int argc, char** argv) {
    return hk::run_desktop(argc, argv, demo::make, demo::sprites());
}
