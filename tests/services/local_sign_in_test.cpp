/*
 * Runs the start and sign-in scenes against the local sign-in service, once with a user present
 * from the beginning and once without. Each test puts the service into the shared services object
 * before the start scene runs, then steps frames and takes arrival at r_init as the end of the
 * wait.
 */
#include "platform/services/local_sign_in.hpp"

#include <gtest/gtest.h>

#include "foundation/boot.hpp"
#include "foundation/scenes.hpp"
#include "foundation/storage.hpp"
#include "game_fixture.hpp"

namespace hk {
namespace {

class LocalSignInWait : public testing::GameFixture {
  protected:
    LocalSignInWait() {
        globals.system = System::uwp;
        globals.services = &services;
        globals.fonts.sheets = {rt::Sprite{0}, rt::Sprite{0}};
        globals.debug_output = [](std::string_view) {};
        world.add_scene(r_start, place_r_start);
        world.add_scene(r_xbox, place_r_xbox);
    }
    Services services;
};

TEST_F(LocalSignInWait, AUserSignedInAtStartPassesTheWait) {
    platform::LocalSignIn sign_in(world, true);
    services.sign_in = &sign_in;
    world.start_scene(r_start);
    ASSERT_TRUE(run_until([&] { return world.scene() == r_init; }, 10));
    EXPECT_EQ(globals.user_id, platform::LocalSignIn::local_user);
    EXPECT_EQ(sign_in.bound_user(), platform::LocalSignIn::local_user);
}

TEST_F(LocalSignInWait, OtherwiseFaceOneOpensThePickerWhichSignsIn) {
    platform::LocalSignIn sign_in(world, false);
    services.sign_in = &sign_in;
    world.start_scene(r_start);
    // With nobody signed in, the start scene must have moved on to r_xbox within these twenty
    // frames; the button is pressed only there.
    run_frames(20);
    EXPECT_EQ(world.scene(), r_xbox);
    input.gamepads[0].buttons.press(0);
    // The frame between press and release lets the scene see the button held.
    run_frames(1);
    input.gamepads[0].buttons.release(0);
    ASSERT_TRUE(run_until([&] { return world.scene() == r_init; }, 10));
    EXPECT_TRUE(sign_in.signed_in(platform::LocalSignIn::local_user));

    sign_in.sign_out();
    run_frames(1);
    EXPECT_EQ(sign_in.bound_user(), -1);
    sign_in.request_suspend();
    run_frames(1);
    EXPECT_FALSE(sign_in.suspending());
}

}  // namespace
}  // namespace hk
