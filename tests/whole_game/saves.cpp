// The program killed while it saves, and a save area that takes no writes. The headless driver
// changes the options over and over (each change leaves the options with a settings save), and is
// killed at random moments; afterwards every save file must be one that the game wrote whole, or
// the one that was there before, and the next start clears away the temporary files of a save
// that a kill cut short. A full save area (no byte may be written) and a read-only one
// must show "error", which holds the game until it is answered, keep the old files and let play
// go on.

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace {

using Versions = std::map<std::string, std::set<std::string>>;  // file in the save area → contents

/// From a first start to the title, then six visits to the options, each changing the volumes
/// and the flicker and leaving with a save. `first_start` begins with the language screen.
/// `refused`: every save fails, and its "error" holds the game until it is answered: an answer
/// waits for the boot's save, and each visit's box is answered only after two waits under it.
std::string save_script(bool first_start, bool refused = false) {
    std::string s = first_start ? "until r_language\nkey Enter\n" : "";
    if (refused) s += "answer yes\n";
    s += "until r_title\nwait 200\nkey Enter\nwait 30\nkey Up\nwait 3\n";
    for (int visit = 0; visit < 6; ++visit) {
        s += "key Enter\nuntil r_options\nwait 5\n";
        s += "key Down\nkey Down\nkey Down\nkey Down\n";  // to the flicker
        s += visit % 2 ? "key Left\nwait 3\n" : "";
        s += "key Down\nkey Left\nwait 3\nkey Left\nwait 3\n";  // the music
        s += "key Down\nkey Left\nwait 3\n";                    // the sound
        s += refused ? "key Escape\nwait 10\nwait 20\nanswer yes\n" : "key Escape\n";
        s += "until r_title\nwait 60\nstate\n";
    }
    return s;
}

/// The save files under a folder, by their path inside it (temporary files apart).
std::map<std::string, std::string> save_files(const fs::path& folder, int* temporaries = nullptr) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The saving thread renames its temporary files away under the walk: nothing here may
        // ask the disk about an entry twice.
        std::error_code gone;
        if (!it->is_regular_file(gone) || gone) continue;
        std::string name = it->path().lexically_relative(folder).string();
        if (it->path().filename().string().starts_with(".")) {
            if (temporaries) ++*temporaries;
            continue;
        }
        files[name] = platform::read_whole(it->path()).value_or("<unreadable>");
    }
    return files;
}

struct Child {
    pid_t pid = -1;
    int to = -1, from = -1;  // its standard input and output
};

enum class Limit { none, full, read_only };

/// Starts the driver over a save area. A full area is one where no byte can be written (the file
/// size limit is 0); a read-only one is made so by its modes, the driver running as "nobody" when
/// we are root (root writes anywhere).
Child start_drive(const std::string& drive, const fs::path& save, Limit limit) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        for (int fd : {in[0], in[1], out[0], out[1], quiet}) ::close(fd);
        if (limit == Limit::full) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        if (limit == Limit::read_only && ::getuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
        }
        std::string dir = save.string();
        ::execl(drive.c_str(), drive.c_str(), "--save-dir", dir.c_str(), "--date", "2026-05-05",
                "--clock-seed", "7", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    return {pid, in[1], out[0]};
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string read_line(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

int finish(Child& c) {
    if (c.to >= 0) ::close(c.to);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (c.from >= 0) ::close(c.from);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Runs the script one command at a time and notes every version of every file after each answer.
/// The answers, in order.
std::vector<std::string> run_noting(const std::string& drive, const fs::path& save, const std::string& script,
                                    Versions& versions, Limit limit = Limit::none) {
    Child c = start_drive(drive, save, limit);
    std::vector<std::string> answers;
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find('\n', at);
        std::string line = script.substr(at, end - at + 1);
        at = end + 1;
        if (!write_all(c.to, line)) break;
        std::string answer = read_line(c.from);
        if (answer.empty()) break;  // the driver stopped
        answers.push_back(answer);
        for (auto& [name, contents] : save_files(save)) versions[name].insert(contents);
    }
    int status = finish(c);
    for (auto& [name, contents] : save_files(save)) versions[name].insert(contents);
    answers.push_back(fmt::format("exit {}", status));
    return answers;
}

void copy_area(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

int failures = 0;
void fail(const std::string& what) {
    ++failures;
    std::fprintf(stderr, "saves: %s\n", what.c_str());
}

/// The full or read-only area: every save fails with "error", the old files stay, and the script
/// still runs to its end.
void check_refused_area(const std::string& drive, const fs::path& work, const fs::path& old, Limit limit,
                        const std::string& name) {
    fs::path area = work / name;
    copy_area(old, area);
    if (limit == Limit::read_only) {
        for (auto& entry : fs::recursive_directory_iterator(area))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms(0555));
        fs::permissions(area, fs::perms(0555));
    }
    Versions seen;
    const std::string script = save_script(false, true);
    std::vector<std::string> answers = run_noting(drive, area, script, seen, limit);
    int errors = 0, states = 0, held = 0;
    for (const std::string& a : answers) {
        if (a.starts_with("{")) ++states;
        if (a.find("\"dialogs\":[") != std::string::npos && a.find("\"error\"") != std::string::npos)
            ++errors;
    }
    // The second wait under a visit's "error" runs no frame: the first one ended under the box.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < script.size(); at = script.find('\n', at) + 1)
        lines.push_back(script.substr(at, script.find('\n', at) - at));
    for (std::size_t n = 1; n < lines.size() && n < answers.size(); ++n)
        if (lines[n] == "wait 20" && lines[n - 1] == "wait 10" && answers[n] == answers[n - 1]) ++held;
    if (held != 6)
        fail(fmt::format("{} save area: the game ran on under {} of 6 \"error\" boxes", name, 6 - held));
    if (answers.back() != "exit 0" || states != 6)
        fail(fmt::format("{} save area: play did not go on ({} of 6 visits, {})", name, states,
                         answers.back()));
    if (errors == 0) fail(fmt::format("{} save area: no \"error\" was shown", name));
    if (save_files(area) != save_files(old)) fail(fmt::format("{} save area: the old files changed", name));
    std::printf(
        "saves: %s save area: %d of 6 visits showed \"error\", %d held the game until answered, old "
        "files kept: %s\n",
        name.c_str(), errors, held, save_files(area) == save_files(old) ? "yes" : "no");
    if (limit == Limit::read_only) {
        for (auto& entry : fs::recursive_directory_iterator(area))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms(0755));
        fs::permissions(area, fs::perms(0755));
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Kills the game while it saves and checks that every save file is whole",
                 "whole_game_saves"};
    std::string drive = HK_DRIVE, work = (fs::temp_directory_path() / "hk-saves").string();
    int kills = 40;
    std::uint64_t seed = 1;
    cli.add_option("--drive", drive, "The headless driver");
    cli.add_option("--kills", kills, "How many times to kill it (default 40)");
    cli.add_option("--seed", seed, "The seed of the moments of the kills");
    cli.add_option("--work", work, "A scratch folder");
    CLI11_PARSE(cli, argc, argv);
    const fs::path root = work;
    fs::remove_all(root);
    fs::create_directories(root);
    // Let "nobody" reach the scratch folder for the read-only case.
    fs::permissions(root, fs::perms(0755));

    // The old files: those of a first start that went through the same visits.
    Versions ignored;
    fs::path old = root / "old";
    fs::create_directories(old);
    std::vector<std::string> first = run_noting(drive, old, save_script(true), ignored);
    if (first.back() != "exit 0" || save_files(old).empty()) {
        fail("the first start did not run: " + first.back());
        return 1;
    }

    // Every version the game writes on the way, and how long the way takes.
    Versions versions;
    for (auto& [name, contents] : save_files(old)) versions[name].insert(contents);
    fs::path reference = root / "reference";
    copy_area(old, reference);
    auto began = std::chrono::steady_clock::now();
    std::vector<std::string> answers = run_noting(drive, reference, save_script(false), versions);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (answers.back() != "exit 0") fail("the visits did not run: " + answers.back());
    std::size_t written = 0;
    for (auto& [name, set] : versions) written += set.size();
    if (versions["asyncsavegroup/settings.ini"].size() < 6)
        fail(fmt::format("the visits wrote only {} settings versions",
                         versions["asyncsavegroup/settings.ini"].size()));

    // The kills, at moments spread over the whole way.
    const std::string script = save_script(false);
    std::mt19937_64 dice(seed);
    std::uniform_real_distribution<double> moment(0, seconds * 1.1);
    int torn = 0, temporaries = 0, cleared = 0, between = 0;
    const auto last = save_files(reference);
    for (int k = 0; k < kills; ++k) {
        fs::path area = root / "killed";
        copy_area(old, area);
        Child c = start_drive(drive, area, Limit::none);
        write_all(c.to, script);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(dice)));
        ::kill(c.pid, SIGKILL);
        finish(c);
        int left = 0;
        const auto after = save_files(area, &left);
        temporaries += left;
        if (after != save_files(old) && after != last) ++between;
        for (auto& [name, contents] : after) {
            if (versions[name].count(contents)) continue;
            ++torn;
            fail(fmt::format("kill {}: {} is neither an old nor a new version ({} bytes):\n{}", k, name,
                             contents.size(), contents));
        }
        // A file the old area had must still be there.
        for (auto& [name, contents] : save_files(old))
            if (!fs::exists(area / name)) {
                ++torn;
                fail(fmt::format("kill {}: {} is gone", k, name));
            }
        if (left == 0) continue;
        // The next start clears the temporary files away and keeps every file of the group.
        Versions restarted;
        run_noting(drive, area, "until r_logo\n", restarted);
        int still = 0;
        const auto next = save_files(area, &still);
        cleared += left - still;
        if (still) fail(fmt::format("kill {}: the next start left {} of {} temporary files", k, still, left));
        // (The boot may write the settings again: that the files are all there is what counts.)
        for (auto& [name, contents] : after)
            if (!next.count(name)) fail(fmt::format("kill {}: the next start removed {}", k, name));
    }
    std::printf(
        "saves: %d kills over %.3f s of saving (%zu versions of %zu files), %d of them between the first and "
        "the last save; %d files torn, %d temporary files left behind, %d of them cleared by the next "
        "start\n",
        kills, seconds, written, versions.size(), between, torn, temporaries, cleared);

    check_refused_area(drive, root, old, Limit::full, "full");
    check_refused_area(drive, root, old, Limit::read_only, "read-only");
    if (failures == 0) fs::remove_all(root);
    return failures ? 1 : 0;
}
