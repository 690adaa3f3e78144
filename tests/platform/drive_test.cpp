/*
 * Runs the demo's headless driver as a child process and checks what it answers, saves and draws.
 * The fixture makes a fresh game folder for each test; drive writes the commands to a file there,
 * starts the child with its three standard streams on files, waits for it to end and returns its
 * exit status, output lines and errors. The tests count on one answer line per command, in order,
 * so a command added in the middle of a script shifts the indices after it.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 when the child could not be started; 128 stands for an end by a signal.
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// A file that is missing or cannot be opened reads as an empty string, so it turns up as a failed
// comparison in the test.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Drive : public ::testing::Test {
  protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    void SetUp() override { folder = make_demo_folder("hk_drive_" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove_all(folder); }

    /// Runs the driver over the demo with these options and commands.
    Outcome drive(std::vector<std::string> options, const std::string& commands) {
        fs::path in = folder / "commands.txt", out = folder / "out.txt", err = folder / "err.txt";
        // The temporary stream closes at the end of this statement, so the commands are in the
        // file before the child opens it.
        std::ofstream(in) << commands;
        std::vector<std::string> args{HK_DEMO_DRIVE, "--data-dir", folder.string()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // These pointers lead into the strings held by args, so args must be complete by now and
        // stay unchanged until the child is started.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
        // Truncating matters when one test drives twice: a shorter second output would otherwise
        // end in lines of the first.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        Outcome run;
        if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        posix_spawn_file_actions_destroy(&files);
        std::istringstream lines(slurp(out));
        for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
        run.errors = slurp(err);
        return run;
    }

    fs::path folder;
};

}  // namespace

TEST_F(Drive, AnswersEveryCommandAndReportsWhatHappened) {
    Outcome run = drive({"--save-dir", (folder / "save").string()},
                        "state\n"
                        "down Right\nwait 10\nup Right\n"
                        "key 32\n"         // space: a beep
                        "key M\n"          // a message box, answered at once
                        "key S\nwait 3\n"  // a save, answered a few frames later
                        "touch 480 270\nwait 1\nlift\n"
                        "spawn o_demo_marker 10 20\n"
                        "state\n"
                        "state\n"
                        "key Enter\nuntil r_demo_room\nstate\n"
                        "shot " +
                            (folder / "room.png").string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 18u);
    EXPECT_EQ(
        run.lines[0],
        R"({"scene":"r_demo_title","frame":0,"instances":[{"kind":"o_demo_hud","x":0,"y":0,"sprite":"","visible":true},)"
        R"({"kind":"o_demo_hero","x":128,"y":112,"sprite":"s_block","visible":true}],"texts":[],"sounds":[],"dialogs":[]})");
    EXPECT_EQ(run.lines[1], "ok 0");
    // Answers carry the frame count: pressing a key down took no frame, waiting 10 took ten.
    EXPECT_EQ(run.lines[2], "ok 10");
    const std::string& after = run.lines[12];
    // Ten frames with Right held, at 2 pixels each: 128 + 20 = 148.
    EXPECT_NE(after.find(R"("kind":"o_demo_hero","x":148,"y":112)"), std::string::npos) << after;
    EXPECT_NE(after.find(R"({"kind":"o_demo_marker","x":480,"y":270,"sprite":"","visible":true})"),
              std::string::npos);
    EXPECT_NE(after.find(R"({"kind":"o_demo_marker","x":10,"y":20,)"), std::string::npos);
    EXPECT_NE(after.find(R"("texts":["Harrowkeep 2 — 城堡","r_demo_title","saved","ABBA"])"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find(R"("sounds":["beep"],"dialogs":["Hello — 你好 — नमस्ते"]})"), std::string::npos)
        << after;
    EXPECT_NE(run.lines[13].find(R"("sounds":[],"dialogs":[]})"), std::string::npos);  // since the last state
    EXPECT_NE(run.lines[16].find(R"("scene":"r_demo_room")"), std::string::npos);
    std::string png = slurp(folder / "room.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A PNG holds its width and height from byte 16 on, as big-endian four-byte numbers: 0x03c0 is
    // 960 and 0x021c is 540. The length 8 is spelled out because the string would otherwise end at
    // its first zero byte.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\xc0\0\0\x02\x1c", 8));  // 960 × 540
    // The end of input ends the program in the ordinary way: its last save is written.
    EXPECT_EQ(slurp(folder / "save/Demo/ended.txt"), "the demo ended");
    EXPECT_EQ(slurp(folder / "save/Demo/hero.txt"), "148 112");
}

TEST_F(Drive, TheSameOptionsAndCommandsGiveTheSameResult) {
    // Right stays down through the save, and the hero's step moves before it saves: seven waited
    // frames and the frame of S make 8 moves of 2, so 128 becomes the 144 expected below.
    std::string commands = "down Right\nwait 7\nkey S\nkey L\nwait 5\ntouch 100 100\nwait 2\nstate\nshot " +
                           (folder / "same.png").string() + "\n";
    Outcome first = drive({"--date", "2024-02-29", "--clock-seed", "7"}, commands);
    // Read before the second run, which writes its picture to the same path.
    std::string first_png = slurp(folder / "same.png");
    Outcome second = drive({"--date", "2024-02-29", "--clock-seed", "7"}, commands);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first_png, slurp(folder / "same.png"));
    ASSERT_GE(first.lines.size(), 2u);
    // The shot is answered last, so the state is the line before it.
    const std::string& state = first.lines[first.lines.size() - 2];
    EXPECT_NE(state.find("loaded 144 112"), std::string::npos) << state;
}

TEST_F(Drive, AModalMessageBoxHoldsTheGameUntilItIsAnswered) {
    Outcome run = drive({},
                        "key E\n"  // the box comes in the first of the key's two frames
                        "wait 30\ndown Right\nwait 10\nup Right\nkey Enter\nstate\n"
                        "answer yes\nwait 10\nstate\n"
                        "answer yes\nkey E\nwait 2\nstate\n");  // answered before it comes
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 14u);
    // Neither the frames waited nor the keys move the game while the box stands.
    for (int n : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(run.lines[static_cast<std::size_t>(n)], "ok 1") << n;
    const std::string& held = run.lines[6];
    EXPECT_NE(held.find(R"("scene":"r_demo_title","frame":1,)"), std::string::npos) << held;
    EXPECT_NE(held.find(R"("kind":"o_demo_hero","x":128,"y":112)"), std::string::npos) << held;
    EXPECT_NE(held.find(R"("dialogs":["The cellar is flooded"])"), std::string::npos) << held;
    // Answering takes no frame, so the ten waited next count from 1 to 11.
    EXPECT_EQ(run.lines[7], "ok 1");
    EXPECT_EQ(run.lines[8], "ok 11");
    // Still the title: the Enter pressed while the box stood was dropped, not kept until the
    // answer.
    EXPECT_NE(run.lines[9].find(R"("scene":"r_demo_title","frame":11,)"), std::string::npos) << run.lines[9];
    EXPECT_NE(run.lines[9].find("answered 1"), std::string::npos) << run.lines[9];
    // The key takes two frames, 11 to 13, and the wait runs on to 15: a box answered beforehand
    // holds nothing up, yet the last state still lists it.
    EXPECT_EQ(run.lines[11], "ok 13");
    EXPECT_EQ(run.lines[12], "ok 15");
    EXPECT_NE(run.lines[13].find(R"("dialogs":["The cellar is flooded"])"), std::string::npos)
        << run.lines[13];
}

TEST_F(Drive, ABadCommandOrOptionEndsItWithAMessage) {
    struct Case {
        std::vector<std::string> options;
        std::string commands, message;
    };
    for (const Case& c : std::vector<Case>{
             {{}, "wait 2\njump 3\nwait 1\n", "line 2: unknown command: jump"},
             {{}, "key a\n", "not a key: a"},
             {{}, "wait many\n", "not a number: many"},
             {{}, "spawn o_dragon 1 2\n", "no kind is called o_dragon"},
             {{}, "touch 1 2 9\n", "no pointer 9"},
             {{}, "lift 1 2\n", "lift takes at most 1 argument"},
             {{}, "until r_nowhere\n", "r_nowhere did not come in 20000 frames"},
             {{}, "key E\nuntil r_demo_room\n", "a message box holds the game before r_demo_room"},
             {{"--system", "amiga"}, "", "--system"},
             {{"--date", "2024-13-01"}, "", "YYYY-MM-DD"},
             {{"--bogus"}, "", "--bogus"},
         }) {
        SCOPED_TRACE(c.commands + c.message);
        Outcome run = drive(c.options, c.commands);
        // A child that never started also gives a status other than 0, so it is the message that
        // proves the case.
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    Outcome help = drive({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    std::string all;
    // Joined into one text, so the check does not depend on which line of the help names an
    // option.
    for (auto& l : help.lines) all += l + "\n";
    for (const char* option :
         {"--system", "--config", "--no-touch-layout", "--save-dir", "--data-dir", "--date", "--clock-seed"})
        EXPECT_NE(all.find(option), std::string::npos) << option;
}
