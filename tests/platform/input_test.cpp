/*
 * Feeds hand-made SDL events to the input mapper and checks the snapshot that the game would read,
 * without opening a window. The fixture's helpers fill in an event and pass it on together with a
 * frame placement, which tests set by hand to stand for different windows. Between events,
 * next_frame starts a new frame: press marks go while held states last. The final test sends no
 * events and checks where the frame sits in outputs of various sizes and how it is scaled.
 */
#include "platform/input.hpp"
#include "platform/renderer.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

class Input : public ::testing::Test {
  protected:
    // The event starts zeroed, so fields a test does not set, such as the modifiers, are the same
    // each time.
    void key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        mapper.handle(e, input, placement);
    }
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        mapper.handle(e, input, placement);
    }
    // Position stays at zero, since the tests look only at which pointer a finger gets.
    void finger(Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        mapper.handle(e, input, placement);
    }

    InputMapper mapper;
    rt::InputSnapshot input;
    FramePlacement placement;
};

TEST_F(Input, LetterKeysGoByTheirPlaceSoTheyWorkOnAnyLayout) {
    // The key where a Latin layout has Q, on a Russian layout.
    key(SDL_KEYDOWN, SDL_SCANCODE_Q, 0x439);
    // The symbol sent is not a Latin letter, so 'Q' can only have come from the scancode.
    EXPECT_TRUE(input.key_held('Q'));
    EXPECT_EQ(input.last_key, 'Q');
    // Keys that the controls screen names have their codes.
    const std::pair<SDL_Scancode, int> named[] = {
        {SDL_SCANCODE_KP_ENTER, rt::vk::enter},
        {SDL_SCANCODE_RCTRL, rt::vk::control},
        {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_LGUI, 91},
        {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_F12, rt::vk::f12},
        {SDL_SCANCODE_GRAVE, 192},
    };
    for (auto [code, vk] : named) {
        SDL_Keysym sym{};
        sym.scancode = code;
        // The symbol is left at zero here, so these codes too must come from the scancode alone.
        EXPECT_EQ(virtual_key(sym), vk) << SDL_GetScancodeName(code);
    }
}

TEST_F(Input, ATapWithinAFrameCountsAndARepeatIsNoNewPress) {
    key(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z);
    key(SDL_KEYUP, SDL_SCANCODE_Z, SDLK_z);
    // Both marks outlive the key's release within the frame. A game that looked only at the held
    // state would miss so short a tap.
    EXPECT_TRUE(input.key_pressed('Z'));
    EXPECT_TRUE(input.key_released('Z'));
    EXPECT_FALSE(input.key_held('Z'));
    input.next_frame();
    key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x);
    input.next_frame();
    // The key went down a frame earlier, and a repeat must not bring back the press mark that
    // next_frame took away.
    key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, true);
    EXPECT_TRUE(input.key_held('X'));
    EXPECT_FALSE(input.key_pressed('X'));
}

TEST_F(Input, LosingFocusLetsGoOfEverything) {
    key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // Moves past the frame of the presses, so that the releases seen below belong to the loss of
    // focus.
    input.next_frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper.handle(e, input, placement);
    EXPECT_FALSE(input.key_held('W'));
    EXPECT_TRUE(input.key_released('W'));
    EXPECT_FALSE(input.pointers[0].held);
    EXPECT_TRUE(input.pointers[0].released);
}

TEST_F(Input, TheMouseIsPointerZeroInOverlayCoordinates) {
    // A 1280×720 window on a screen of two pixels per point: the frame is letterboxed
    // to 2560×1440 output pixels, then scaled to 960×540.
    placement.frame = {0, 0, 2560, 1440};
    placement.pixels_per_point = 2;
    // Window points become output pixels, 640 × 2 = 1280 and 360 × 2 = 720, and then frame
    // coordinates: 1280 × 960 / 2560 = 480 and 720 × 540 / 1440 = 270.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    EXPECT_TRUE(input.pointers[0].pressed);
    EXPECT_DOUBLE_EQ(input.pointers[0].x, 480);
    EXPECT_DOUBLE_EQ(input.pointers[0].y, 270);
    // Pillarboxed: 160 output pixels of black on either side.
    placement = FramePlacement{};
    placement.frame = {160, 0, 960, 540};
    // The picture starts at output pixel 160 and is shown at its own size, so x is 160 - 160 = 0
    // and y stays 540, the bottom edge.
    mouse(SDL_MOUSEBUTTONUP, 160, 540);
    EXPECT_DOUBLE_EQ(input.pointers[0].x, 0);
    EXPECT_DOUBLE_EQ(input.pointers[0].y, 540);
    EXPECT_TRUE(input.pointers[0].released);
}

TEST_F(Input, TheMousesOtherButtonsAreKeptApartFromTheLeftOneAndMoveThePointer) {
    placement.frame = {160, 0, 960, 540};
    struct Case {
        Uint8 button;
        // A reference, so that each case sees the snapshot as it changes after the table was
        // built.
        const rt::ButtonStates<2>& states;
        std::size_t n;
    };
    for (const Case& c : {Case{SDL_BUTTON_RIGHT, input.mouse_other, 0},
                          {SDL_BUTTON_MIDDLE, input.mouse_other, 1},
                          {SDL_BUTTON_X1, input.mouse_side, 0},
                          {SDL_BUTTON_X2, input.mouse_side, 1}}) {
        SCOPED_TRACE(int{c.button});
        // With the picture 160 pixels in, x becomes 260 - 160 = 100, and the release at 300 gives
        // 140. The height differs for each button, so a position left over from the case before
        // cannot pass.
        mouse(SDL_MOUSEBUTTONDOWN, 260, 30 + c.button, c.button);
        EXPECT_TRUE(c.states.pressed[c.n] && c.states.held[c.n]);
        EXPECT_DOUBLE_EQ(input.pointers[0].x, 100);
        EXPECT_DOUBLE_EQ(input.pointers[0].y, 30 + c.button);
        EXPECT_FALSE(input.pointers[0].held || input.pointers[0].pressed);
        input.next_frame();
        mouse(SDL_MOUSEBUTTONUP, 300, 40, c.button);
        EXPECT_TRUE(c.states.released[c.n]);
        EXPECT_FALSE(c.states.held[c.n]);
        EXPECT_DOUBLE_EQ(input.pointers[0].x, 140);
        EXPECT_FALSE(input.pointers[0].released);
        input.next_frame();
    }
    mouse(SDL_MOUSEBUTTONDOWN, 300, 40, SDL_BUTTON_RIGHT);
    input.release_all();
    EXPECT_TRUE(input.mouse_other.released[0]);
    EXPECT_FALSE(input.mouse_other.held[0]);
}

TEST_F(Input, FingersTakeTheLowestFreePointersUpToFive) {
    // Six fingers for five pointers: the sixth gets none and must not push out another.
    for (SDL_FingerID id : {11, 22, 33, 44, 55, 66}) finger(SDL_FINGERDOWN, id);
    for (const rt::Pointer& p : input.pointers) EXPECT_TRUE(p.held);
    finger(SDL_FINGERUP, 22);
    EXPECT_FALSE(input.pointers[1].held);
    EXPECT_TRUE(input.pointers[1].released);
    finger(SDL_FINGERUP, 66);  // the sixth finger never had a pointer
    EXPECT_TRUE(input.pointers[0].held && input.pointers[4].held);
    // Pointer 1 is the only free one, so the new finger takes it rather than a place after the
    // rest.
    finger(SDL_FINGERDOWN, 77);
    EXPECT_TRUE(input.pointers[1].held);
}

}  // namespace
}  // namespace platform

TEST(FramePlacement, TheWholeFrameStandsCentredAndPixelForPixelWhereItIsAWholeMultiple) {
    struct Case {
        int output_w, output_h;
        SDL_Rect shown;
        SDL_ScaleMode mode;
    };
    // The smaller of the two ratios to 960×540 decides. For 1280×1024 they are 1.33 and 1.90,
    // which gives 1280×720 and leaves 304 rows, 152 of them above. 2560×1080 fits exactly twice,
    // so it keeps sharp pixels, with 640 spare columns split into 320 a side. Half size is no
    // whole multiple and is smoothed.
    for (const Case& c : {Case{960, 540, {0, 0, 960, 540}, SDL_ScaleModeNearest},
                          {1920, 1080, {0, 0, 1920, 1080}, SDL_ScaleModeNearest},
                          {3840, 2160, {0, 0, 3840, 2160}, SDL_ScaleModeNearest},
                          {2560, 1080, {320, 0, 1920, 1080}, SDL_ScaleModeNearest},
                          {1920, 1200, {0, 60, 1920, 1080}, SDL_ScaleModeNearest},
                          {1280, 720, {0, 0, 1280, 720}, SDL_ScaleModeLinear},
                          {1280, 1024, {0, 152, 1280, 720}, SDL_ScaleModeLinear},
                          {1366, 768, {0, 0, 1366, 768}, SDL_ScaleModeLinear},
                          {480, 270, {0, 0, 480, 270}, SDL_ScaleModeLinear}}) {
        SCOPED_TRACE(testing::Message() << c.output_w << "x" << c.output_h);
        SDL_Rect shown = platform::letterbox(c.output_w, c.output_h);
        EXPECT_EQ(shown.x, c.shown.x);
        EXPECT_EQ(shown.y, c.shown.y);
        EXPECT_EQ(shown.w, c.shown.w);
        EXPECT_EQ(shown.h, c.shown.h);
        EXPECT_EQ(platform::frame_scale_mode(shown), c.mode);
    }
}
