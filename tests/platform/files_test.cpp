/*
 * Exercises the disk file store, the whole-file write beneath it and the threaded save groups
 * against real folders. Each test works in a fresh tree with a save area beside a game folder, and
 * checks the disk directly as well as through the object under test. Failures are brought about
 * for real, by taking write permission from a folder and trying as an unprivileged child process,
 * or by killing a child while it writes. Save group tests make requests, flush them, and then
 * collect the replies with take_due.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "platform/save_groups.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::DiskFiles;

namespace {

class Folders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("hk_files_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left a tree under
        // this very name.
        fs::remove_all(root);
        fs::create_directories(root / "save");
        fs::create_directories(root / "game" / "Data");
        // The child in as_plain_user may be another user than the one who made the root, and must
        // be able to pass through it whatever the umask was.
        fs::permissions(root, fs::perms::all);
    }
    void TearDown() override {
        // A test may have taken write permission from the save folder. Without it an ordinary user
        // could not delete the entries inside, and remove_all would throw.
        fs::permissions(root / "save", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // Makes the parent folders as needed, so a test can name a deep path straight away. A file
    // that already exists is replaced.
    static void put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here. Tests that must tell them apart ask fs::exists.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
};

/// Runs `body` in a child process without the power to override file permissions, since these
/// tests may run as root; the child's exit status is the answer.
template <typename Body>
bool as_plain_user(Body body) {
    // The child works on a copy of the parent's memory: whatever the body changes in captured
    // variables, or reports through EXPECT, is lost to the parent.
    pid_t child = ::fork();
    if (child == 0) {
        // The group has to go first, because a process that has given up root may no longer change
        // its group. If either step fails, status 2 makes the answer false rather than running the
        // body with root's power.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that a signal ended, for example by a crash in the body, counts as false too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(Folders, ReadsTheSaveAreaFirstAndWritesOnlyThere) {
    put(root / "game/Data/Locale.ini", "shipped");
    put(root / "game/Data/only.txt", "from the game");
    DiskFiles files(root / "save", root / "game");
    // A backslash separates folders just as a slash does: the write below uses one form and the
    // read after it the other, and both mean the same file.
    EXPECT_EQ(files.read("Data\\Locale.ini"), "shipped");
    ASSERT_TRUE(files.write("Data\\Locale.ini", "changed"));
    EXPECT_EQ(files.read("Data/Locale.ini"), "changed");
    EXPECT_EQ(contents(root / "game/Data/Locale.ini"), "shipped");
    EXPECT_EQ(contents(root / "save/Data/Locale.ini"), "changed");
    EXPECT_EQ(files.read("Data/only.txt"), "from the game");
    EXPECT_FALSE(files.remove("Data/only.txt"));  // the program's own files are only read
    EXPECT_TRUE(fs::exists(root / "game/Data/only.txt"));
    EXPECT_TRUE(files.copy("Data/only.txt", "copied.txt"));
    EXPECT_EQ(contents(root / "save/copied.txt"), "from the game");
    EXPECT_FALSE(files.read("missing.txt"));
    // Messages about the game's own files name its folder; the save area is another.
    EXPECT_EQ(files.data_folder(), (root / "game").string() + "/");
    EXPECT_EQ(files.working_directory(), (root / "save").string() + "/");
}

TEST_F(Folders, PathsStayInsideTheirFolders) {
    put(root / "secret.txt", "outside");
    DiskFiles files(root / "save", root / "game");
    // Seen from the save folder, the first three paths all lead to root/secret.txt, the third by
    // going down one folder and up two. That file exists, so a refused read cannot be put down to
    // a missing file.
    for (const char* path : {"../secret.txt", "..\\secret.txt", "Data/../../secret.txt", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.read(path));
        EXPECT_FALSE(files.write(path, "x"));
    }
    EXPECT_EQ(contents(root / "secret.txt"), "outside");
}

TEST_F(Folders, ListsBothFoldersSortedByNameInCapitals) {
    for (const char* name : {"b.sav", "a.SAV", "C.sav", "notes.txt"}) put(root / "save/Runs" / name, "x");
    put(root / "game/Runs/B2.sav", "x");
    put(root / "game/Runs/a.SAV", "x");  // in both: listed once
    DiskFiles files(root / "save", root / "game");
    // In capitals the names compare as A.SAV, B.SAV, B2.SAV, C.SAV, with the dot sorting before
    // the digit. Plain byte order would put B2.sav and C.sav first. The extension matches in
    // either case, and notes.txt drops out.
    EXPECT_EQ(files.list("Runs", ".sav"), (std::vector<std::string>{"a.SAV", "b.sav", "B2.sav", "C.sav"}));
    EXPECT_TRUE(files.list("Nowhere", ".sav").empty());
}

TEST_F(Folders, AFailedWriteLeavesTheOldFile) {
    put(root / "save/options.ini", "old");
    // Making or renaming a file needs write permission on its folder, not on the file, so the
    // folder is what gets locked. Reading stays open to others because the child must still see
    // the old text.
    fs::permissions(root / "save", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    DiskFiles files(root / "save", root / "game");
    EXPECT_TRUE(as_plain_user(
        [&] { return !files.write("options.ini", "new") && files.read("options.ini") == "old"; }));
    EXPECT_EQ(contents(root / "save/options.ini"), "old");
    // A single entry shows that the failed write left no temporary file beside options.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "save"), fs::directory_iterator()), 1);

    // A save area under a plain file cannot be made at all.
    put(root / "blocker", "a file, not a folder");
    DiskFiles blocked(root / "blocker/save", root / "game");
    EXPECT_FALSE(blocked.write("options.ini", "new"));
}

TEST_F(Folders, AWriteKilledHalfwayLeavesTheOldOrTheNewFile) {
    // Large enough that a kill often lands during the write itself.
    const std::string old_text(1 << 20, 'o'), new_text(1 << 20, 'n');
    fs::path file = root / "save/run.sav";
    ASSERT_TRUE(platform::write_whole(file, old_text));
    std::mt19937 dice(7);
    int saw_new = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        if (child == 0) {
            for (;;) {
                platform::write_whole(file, new_text);
                platform::write_whole(file, old_text);
            }
        }
        // The pause is 200 to 3199 microseconds. The fixed seed repeats the same pauses in every
        // run, though where a kill lands still depends on scheduling.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + dice() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string now = contents(file);
        // A torn file would match neither text: it would be shorter than 1 MiB or hold both
        // letters. A missing file reads as empty and fails here as well.
        ASSERT_TRUE(now == old_text || now == new_text)
            << "round " << round << ": " << now.size() << " bytes";
        saw_new += now == new_text;
    }
    RecordProperty("rounds_with_new_file", saw_new);
    // The kills that came before a rename left temporary files, all of them of the kind that the
    // next start clears away.
    int left = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(root / "save")) {
        std::string name = e.path().filename().string();
        if (name == "run.sav") continue;
        ++left;
        EXPECT_TRUE(platform::is_temporary_name(name)) << name;
    }
    // The time passed lies an hour ahead, so even a file left a moment ago is older than it. The
    // number removed must equal the number counted above.
    EXPECT_EQ(platform::remove_temporaries(root / "save", fs::file_time_type::clock::now() + 1h), left);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "save"), fs::directory_iterator()), 1);
    RecordProperty("temporaries_left", left);
}

TEST_F(Folders, TheFirstRequestForAFolderClearsAwayCutShortSavesOnly) {
    const fs::path group = root / "save/asyncsavegroup", other = root / "save/othergroup";
    const auto an_hour_ago = fs::file_time_type::clock::now() - 1h;
    const auto soon = fs::file_time_type::clock::now() + 1h;
    // Left by a kill before this start: these go.
    const std::vector<std::string> leftovers{".settings.ini.Ab3dE9", ".save.ini.q1W2e3"};
    // These stay: the group's own files, other hidden files, names that are not a temporary's,
    // what is not a plain file, and a save being written by another copy of the game right now.
    const std::vector<std::string> kept{"settings.ini",
                                        "save.ini",
                                        ".hidden",
                                        ".settings.ini.tmp",
                                        ".settings.ini.Ab-dE9",
                                        "settings.ini.Ab3dE9",
                                        ".progress.ini.Zz9Yy8"};
    for (const std::string& name : leftovers) put(group / name, "[Game]\nRu");
    for (const std::string& name : kept) put(group / name, "kept");
    for (const std::string& name : leftovers) fs::last_write_time(group / name, an_hour_ago);
    for (const std::string& name : kept) fs::last_write_time(group / name, an_hour_ago);
    // Must follow the loop above, which dates every kept file an hour back. This name has the form
    // of a temporary's, so its later time is all that sets it apart from the leftovers.
    fs::last_write_time(group / ".progress.ini.Zz9Yy8", soon);
    put(root / "outside.ini", "outside");
    // The link's name fits the pattern too, yet neither the link nor the file it points to may be
    // touched.
    fs::create_symlink(root / "outside.ini", group / ".linked.ini.Ab3dE9");
    fs::create_directories(group / ".folder.ini.Ab3dE9");
    put(other / ".settings.ini.Ab3dE9", "another group's");
    // Old enough and rightly named, but in a group that nobody asks for, so it has to stay.
    fs::last_write_time(other / ".settings.ini.Ab3dE9", an_hour_ago);

    platform::ThreadedSaveGroups groups(root / "save");
    groups.load("asyncsavegroup", "settings.ini");
    groups.flush();
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(group / name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(contents(group / name), "kept") << name;
    EXPECT_TRUE(fs::is_symlink(group / ".linked.ini.Ab3dE9"));
    EXPECT_EQ(contents(root / "outside.ini"), "outside");
    EXPECT_TRUE(fs::is_directory(group / ".folder.ini.Ab3dE9"));
    EXPECT_TRUE(fs::exists(other / ".settings.ini.Ab3dE9"));
    auto replies = groups.take_due();
    // Clearing the folder gives no reply of its own: one load, one reply.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].text, "kept");
}

TEST_F(Folders, SaveGroupsAnswerEveryRequestAndKeepTheOldFileOnFailure) {
    platform::ThreadedSaveGroups groups(root / "save");
    int saved = groups.save("Run1", "hero.sav", "level 3");
    groups.flush();
    EXPECT_EQ(contents(root / "save/Run1/hero.sav"), "level 3");
    int loaded = groups.load("Run1", "hero.sav");
    int missing = groups.load("Run1", "nothing.sav");
    int escaping = groups.save("..", "hero.sav", "x");
    groups.flush();
    auto replies = groups.take_due();
    // Nothing was collected after the first flush, so the first save's reply is still waiting and
    // comes out with the other three, in the order of the requests.
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].id, saved);
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_EQ(replies[1].id, loaded);
    EXPECT_EQ(replies[1].text, "level 3");
    EXPECT_EQ(replies[2].id, missing);
    EXPECT_EQ(replies[2].status, -1);
    EXPECT_EQ(replies[2].error, ENOENT);
    EXPECT_EQ(replies[3].id, escaping);
    EXPECT_EQ(replies[3].status, -1);
    // The group ".." taken literally would have put the file here, one folder above the save area.
    EXPECT_FALSE(fs::exists(root / "hero.sav"));
    for (const rt::Reply& r : replies) EXPECT_EQ(r.type, rt::ReplyType::storage);
}

TEST_F(Folders, SaveGroupsFailInAReadOnlyFolder) {
    fs::create_directories(root / "save/Run1");
    put(root / "save/Run1/hero.sav", "old");
    fs::permissions(root / "save/Run1", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    bool ok = as_plain_user([&] {
        // Built inside the child because fork carries over only the calling thread; a worker
        // started in the parent would not exist here.
        platform::ThreadedSaveGroups groups(root / "save");
        groups.save("Run1", "hero.sav", "new");
        groups.flush();
        auto replies = groups.take_due();
        return replies.size() == 1 && replies[0].status == -1 && replies[0].error == EACCES;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(contents(root / "save/Run1/hero.sav"), "old");
}

TEST_F(Folders, DeterministicSaveGroupsAnswerAfterAFixedNumberOfFrames) {
    // With 3, a request is answered by the third take_due call after it. "a" precedes the first
    // call and arrives with the third; "b" comes after the first call and arrives with the fourth.
    platform::ThreadedSaveGroups groups(root / "save", 3);
    groups.save("Run1", "a.sav", "a");
    EXPECT_TRUE(groups.take_due().empty());
    groups.save("Run1", "b.sav", "b");
    EXPECT_TRUE(groups.take_due().empty());
    auto first = groups.take_due();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, 1);
    auto second = groups.take_due();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].id, 2);
}
