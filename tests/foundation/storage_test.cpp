/*
 * Drives the store frame by frame against fake files, dialogs and sign-in, and checks both its
 * public state and the bytes it leaves behind. A request has a fixed order: claim with
 * async_ini_clear_operations, queue the keys, then start a save or a load. The next frame sends
 * the request and the one after takes the reply, which is why many tests run two frames. A save
 * frees the store on its reply, while a load keeps it claimed until the caller sets free. The
 * later tests boot from the first scene and cover the wait for a signed-in console user.
 */
#include "foundation/storage.hpp"

#include <gtest/gtest.h>

#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/settings.hpp"
#include "start_fixture.hpp"

namespace hk {
namespace {

using namespace std::string_literals;

// The storage alone: its scene change leads to an empty boot scene.
class Storage : public testing::GameFixture {
  protected:
    Storage() {
        globals.debug_output = [this](std::string_view line) { debug_lines.emplace_back(line); };
        globals.fonts.sheets = {rt::Sprite{0}, rt::Sprite{0}};
    }
    // The system has to be set before the store is created, because creation already picks the
    // confirm and cancel buttons from it.
    obj_load_save& make(System system = System::windows) {
        globals.system = system;
        obj_load_save& made = world.create<obj_load_save>(0, 0);
        run_frames(1);
        return made;
    }
    std::string file(std::string_view name) {
        return fakes.files.read(save_group_path(name)).value_or("<none>");
    }
    std::vector<std::string> debug_lines;
};

TEST_F(Storage, AClaimDuringASaveIsRefusedAndALaterOneSavesItsKeysIntact) {
    obj_load_save& store = make();
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("progress", "hero1", 1);
    store.async_ini_start_saving("progress.ini");

    // The claim counts from the moment it is granted: saving is still false here, yet a second
    // claim is refused.
    EXPECT_FALSE(store.async_ini_clear_operations());
    EXPECT_EQ(store.ini_file_operations, 1);  // the refused claim left the queue alone
    run_frames(1);                            // the storage starts the save
    EXPECT_TRUE(store.saving);
    EXPECT_FALSE(store.async_ini_clear_operations());
    run_frames(1);  // the reply
    EXPECT_FALSE(store.saving);
    EXPECT_EQ(file("progress.ini"), "[progress]\nhero1=1\n");

    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("Game", "Mode", "PAL");
    store.async_ini_add_operation("Game", "Runs", 2);
    store.async_ini_start_saving("settings.ini");
    run_frames(2);
    EXPECT_TRUE(store.free);
    // The new claim emptied the queue, so hero1 from the first save does not turn up here, and
    // both Game keys share one section heading.
    EXPECT_EQ(file("settings.ini"), "[Game]\nMode=PAL\nRuns=2\n");
    EXPECT_EQ(file("progress.ini"), "[progress]\nhero1=1\n");
}

// finish_before_exit has to write without another frame, both for a save already started and for a
// settings save that was refused earlier and is still waiting.
TEST_F(Storage, ASaveAskedForJustBeforeTheEndIsStillWritten) {
    obj_load_save& store = make();
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("progress", "hero2", 1);
    store.async_ini_start_saving("progress.ini");
    // The program ends before the storage's next step.
    store.finish_before_exit();
    EXPECT_EQ(file("progress.ini"), "[progress]\nhero2=1\n");

    // A settings save held back while the storage was busy, and the load that kept it busy
    // released in the last frame.
    run_frames(2);
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_start_loading("progress.ini");
    globals.settings.game_mode = "PAL";
    // Refused, since the load holds the store. Its reply arrives within the next two frames, but
    // the claim lasts until free is set by hand, and no frame runs between that and the exit call.
    async_settings_save(world);
    run_frames(2);
    store.free = true;
    store.finish_before_exit();
    EXPECT_NE(file("settings.ini").find("Mode=PAL"), std::string::npos) << file("settings.ini");
}

// A save replaces the whole file instead of merging into it: old=1 is gone although no operation
// touched it.
TEST_F(Storage, AnEmptyQueueSavesAFileWithNoKeys) {
    obj_load_save& store = make();
    fakes.files.save_area[save_group_path("achievements.ini")] = "[a]\nold=1\n";
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_start_saving("achievements.ini");
    run_frames(2);
    EXPECT_EQ(file("achievements.ini"), "");
    EXPECT_TRUE(store.free);
}

TEST_F(Storage, ALoadGivesTheDefaultsForExactlyTheMissingKeysAndWaitsForItsRelease) {
    obj_load_save& store = make();
    fakes.files.save_area[save_group_path("settings.ini")] = "[Game]\nRuns=7\n[Video]\nZoom=3\n";
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("Game", "Runs", 0);
    store.async_ini_add_operation("Game", "Mode", "NTSC");
    store.async_ini_add_operation("Video", "Zoom", 2);
    store.async_ini_add_operation("Mutators", "Labirint", 1);
    store.async_ini_start_loading("settings.ini");
    run_frames(1);
    EXPECT_TRUE(store.loading);
    run_frames(1);
    EXPECT_FALSE(store.loading);
    // Results follow the order of the queue, not of the file. Runs and Zoom come from the file as
    // 7 and 3; Mode lacks its key and Labirint its whole section, so they take the queued NTSC and
    // 1.
    EXPECT_EQ(store.ini_file_result, (std::vector<std::string>{"7", "NTSC", "3", "1"}));
    EXPECT_EQ(store.ini_file_operations, 0);
    // The claim outlasts the reply so that the caller can read ini_file_result before another
    // request replaces it.
    EXPECT_FALSE(store.async_ini_clear_operations());  // not released yet
    store.free = true;
    EXPECT_TRUE(store.async_ini_clear_operations());
}

// The file exists and is readable, so the single "-1" comes from the empty queue and not from a
// failed load.
TEST_F(Storage, ALoadOfAnEmptyQueueAnswersMinusOne) {
    obj_load_save& store = make();
    fakes.files.save_area[save_group_path("save.ini")] = "[save]\nseed=1\n";
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_start_loading("save.ini");
    run_frames(2);
    EXPECT_EQ(store.ini_file_result, (std::vector<std::string>{"-1"}));
}

TEST_F(Storage, AFailedSaveShowsErrorOnceAndFreesTheStorage) {
    obj_load_save& store = make();
    fakes.save_groups.fail = true;
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("progress", "hero1", 1);
    store.async_ini_start_saving("progress.ini");
    // Two frames bring the failure; the third shows that the dialog is not raised again.
    run_frames(3);
    EXPECT_EQ(fakes.dialogs.shown, (std::vector<std::string>{"error"}));
    EXPECT_EQ(fakes.dialogs.shown_modal, fakes.dialogs.shown);  // the game stands still under it
    EXPECT_EQ(debug_lines, (std::vector<std::string>{"out of space on device"}));
    EXPECT_FALSE(store.saving);
    EXPECT_TRUE(store.free);
    // A failure drops the queue too, so the retry below writes hero2 without the lost hero1.
    EXPECT_EQ(store.ini_file_operations, 0);

    fakes.save_groups.fail = false;
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("progress", "hero2", 1);
    store.async_ini_start_saving("progress.ini");
    run_frames(2);
    EXPECT_EQ(file("progress.ini"), "[progress]\nhero2=1\n");
}

TEST_F(Storage, AFailedLoadGivesTheQueuedDefaultsAndStaysClaimed) {
    obj_load_save& store = make();
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("progress", "hero1", 0);
    store.async_ini_add_operation("progress", "hero2", 0);
    store.async_ini_start_loading("progress.ini");  // there is no such file
    run_frames(2);
    EXPECT_EQ(fakes.dialogs.shown, (std::vector<std::string>{"error"}));
    EXPECT_EQ(fakes.dialogs.shown_modal, fakes.dialogs.shown);
    EXPECT_EQ(debug_lines, (std::vector<std::string>{"slot contained corrupt data"}));
    EXPECT_FALSE(store.loading);
    EXPECT_EQ(store.ini_file_result, (std::vector<std::string>{"0", "0"}));
    // As after a good load, the caller has to release the store, so both outcomes can share one
    // path.
    EXPECT_FALSE(store.free);
}

TEST_F(Storage, AGarbledOrCutOffFileLoadsWhatItCanAndDefaultsTheRest) {
    obj_load_save& store = make();
    // The s suffix keeps the bytes after the embedded zero; as a plain C string the text would end
    // at "[Vol". That heading is never closed, so Music falls back to 100, while Runs, which
    // stands before the damage, still reads 4.
    fakes.files.save_area[save_group_path("settings.ini")] = "[Game]\nRuns=4\n[Vol\0\xff\xfe"s;
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("Game", "Runs", 0);
    store.async_ini_add_operation("Volume", "Music", 100);
    store.async_ini_start_loading("settings.ini");
    run_frames(2);
    EXPECT_EQ(store.ini_file_result, (std::vector<std::string>{"4", "100"}));
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

TEST_F(Storage, RepliesToOtherRequestsAreNotTaken) {
    obj_load_save& store = make();
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_start_saving("progress.ini");
    // The request number is read after this frame because the save is sent during it.
    run_frames(1);
    // The first reply has the right type but a foreign number, the second the right number but the
    // wrong type. Taking either as a failed save would show the error dialog.
    world.post_reply({rt::ReplyType::storage, store.save_request + 100, -1, 1001});
    world.post_reply({rt::ReplyType::dialog, store.save_request, -1, 1001});
    run_frames(1);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    EXPECT_TRUE(store.free);  // its own reply came too
}

// The two button codes swap in one case alone: ps4 with an assignment of 0. A missing assignment
// is not the same as 0, and the other systems keep the usual order even when 0 is reported.
TEST_F(Storage, TheConfirmButtonFollowsTheSystem) {
    struct Case {
        System system;
        std::optional<double> assignment;
        int enter, cancel;
    };
    for (auto [system, assignment, enter, cancel] :
         {Case{System::ps4, 0.0, 32770, 32769}, Case{System::ps4, std::nullopt, 32769, 32770},
          Case{System::ps4, 1.0, 32769, 32770}, Case{System::windows, 0.0, 32769, 32770},
          Case{System::vita, 0.0, 32769, 32770}, Case{System::uwp, 0.0, 32769, 32770}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(system) << " " << assignment.value_or(-1));
        // Without this reset the 0 of the first case would leak into the second, which needs the
        // value to be absent.
        globals = Globals{};
        fakes.machine.values.clear();
        if (assignment) fakes.machine.values["enter_button_assign"] = *assignment;
        globals.system = system;
        // No frame is run: creating the store is enough to set the buttons.
        world.create<obj_load_save>(0, 0).destroy();
        EXPECT_EQ(globals.enter_button, enter);
        EXPECT_EQ(globals.cancel_button, cancel);
        // Whether a value was reported is recorded on every system listed, including those that
        // ignore it for the buttons.
        EXPECT_EQ(globals.has_button_to_use, assignment.has_value());
        if (assignment) {
            EXPECT_EQ(globals.buttonToUse, *assignment);
        }
    }
}

// ---- The console sign-in ------------------------------------------------------------------------

class FakeSignIn final : public SignIn {
  public:
    int user = 7;
    bool in = false;
    int pickers = 0;
    // Keeps each bound user in call order; -1 stands for no user.
    std::vector<int> bound;
    bool suspend_asked = false, suspend_allowed = false;
    int first_user() const override { return user; }
    bool signed_in(int u) const override { return in && u == user; }
    void show_account_picker() override { ++pickers; }
    void bind_save_data(int u) override { bound.push_back(u); }
    bool suspending() const override { return suspend_asked; }
    void allow_suspend() override { suspend_allowed = true; }
};

class SignInWait : public testing::StartFixture {
  protected:
    // Only the address is taken here, so it does not matter that services is constructed after the
    // base class; it is ready before a test body runs.
    SignInWait() { globals.services = &services; }
    // Press and release fall in separate frames so that the game sees both edges.
    void release_face1() {
        input.gamepads[0].buttons.press(rt::gp::face1 - rt::gp::first_button);
        run_frames(1);
        input.gamepads[0].buttons.release(rt::gp::face1 - rt::gp::first_button);
        run_frames(1);
    }
    // The event is only queued; it takes effect in a following frame.
    void sign_in_event(std::string_view event) {
        world.post_reply({rt::ReplyType::system, -1, 0, 0, std::string(event)});
    }
    bool caption_shown() {
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text && c.layer == rt::Layer::overlay &&
                c.text.text == "CONNECTING TO XBOX LIVE..." && c.text.position == rt::Vec2{32, 4})
                return true;
        return false;
    }
    FakeSignIn sign_in;
    Services services{&sign_in};
};

TEST_F(SignInWait, TheBootWaitsForASignedInUser) {
    start(System::uwp);
    // Thirty frames without an event show that the wait does not end by itself in that time.
    run_frames(30);
    EXPECT_EQ(world.scene(), r_xbox);
    EXPECT_TRUE(caption_shown());

    release_face1();
    EXPECT_EQ(sign_in.pickers, 1);
    EXPECT_EQ(globals.user_id, 7);

    sign_in_event(event_user_sign_in_failed);
    run_frames(10);
    EXPECT_EQ(world.scene(), r_xbox);
    // A failed sign-in binds the save data to no user and leaves the boot waiting, so a later
    // success can still go on.
    EXPECT_EQ(sign_in.bound, (std::vector<int>{-1}));

    // The state is changed before the event is posted, so a handler that asks signed_in gets true.
    sign_in.in = true;
    sign_in_event(event_user_signed_in);
    run_frames(3);
    EXPECT_EQ(world.scene(), r_init);
    EXPECT_EQ(sign_in.bound, (std::vector<int>{-1, 7}));
    EXPECT_FALSE(caption_shown());

    release_face1();  // outside the wait the button does nothing
    EXPECT_EQ(sign_in.pickers, 1);
}

TEST_F(SignInWait, ASignedInUserNeedsNoPickerAndTheSystemMaySuspend) {
    sign_in.in = true;
    start(System::uwp);
    run_frames(2);
    release_face1();
    EXPECT_EQ(sign_in.pickers, 0);
    sign_in.suspend_asked = true;
    run_frames(1);
    EXPECT_TRUE(sign_in.suspend_allowed);
    sign_in_event(event_user_signed_out);
    run_frames(1);
    // User 7 was signed in from the start yet never bound: without a signed-in event the boot
    // stays in this scene.
    EXPECT_EQ(sign_in.bound, (std::vector<int>{-1}));
    EXPECT_EQ(world.scene(), r_xbox);
}

TEST_F(SignInWait, OtherSystemsGoStraightToTheBoot) {
    for (System system : {System::windows, System::ps4, System::vita, System::other}) {
        // The store outlives a scene change, so the one from the previous pass is removed before
        // the first scene is placed again.
        if (obj_load_save* old = world.find<obj_load_save>()) old->destroy();
        globals.system = system;
        world.start_scene(r_start);
        run_frames(1);
        EXPECT_EQ(world.scene(), r_init);
    }
}

}  // namespace
}  // namespace hk
