/*
 * Turns the game's own path text into real paths and reads, writes and lists files under two
 * roots. Apart from a listing of a root itself, each path given to DiskFiles passes game_path
 * first, and a refused one ends as an empty result or false. Reads look through both roots by way
 * of locate, while writes and removals touch only the save area. A write cut short by the
 * program's death leaves a temporary file that remove_temporaries can find later by its name.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

namespace platform {

namespace fs = std::filesystem;

fs::path default_save_area() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset. With HOME unset or empty too, the result is
    // /tmp/.local/share/Harrowkeep2.
    if (data && *data == '/') return fs::path(data) / "Harrowkeep2";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "Harrowkeep2";
}

fs::path program_folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Rebuilds the path part by part, so "maps\.\a.txt" becomes "maps/a.txt". One ".." part refuses
// the whole path, even in "a/../b", while a name such as "a..b" passes because whole parts are
// compared. A path made only of "." parts leaves nothing and is refused too.
std::optional<fs::path> game_path(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.empty() || text.front() == '/') return std::nullopt;
    fs::path result;
    for (const fs::path& part : fs::path(text)) {
        if (part == "..") return std::nullopt;
        if (part == "." || part.empty()) continue;
        result /= part;
    }
    if (result.empty()) return std::nullopt;
    return result;
}

namespace {

// Syncing the folder makes a rename or removal in it last through a crash, since a file's own
// fsync covers its data and not its directory entry.
bool sync_folder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool fail(int* error, int code) {
    if (error) *error = code;
    return false;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A write's temporary file sits beside the real one, so that the rename stays on one file system:
// ".NAME.XXXXXX", where mkostemp puts six letters or digits in place of the X.
constexpr std::string_view temporary_suffix = ".XXXXXX";

}  // namespace

bool is_temporary_name(std::string_view name) {
    // The shortest match has 9 characters: a dot, one character of name and the seven of the
    // suffix, as in ".a.x7Kq2Z".
    if (name.size() < 2 + temporary_suffix.size() || name.front() != '.') return false;
    std::string_view tail = name.substr(name.size() - temporary_suffix.size());
    if (tail.front() != '.') return false;
    return std::all_of(tail.begin() + 1, tail.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

int remove_temporaries(const fs::path& folder, fs::file_time_type before) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors on one entry go to their own code, so a file that vanishes or can't be examined
        // is passed over; only an error of the iterator itself ends the scan.
        std::error_code bad;
        if (!is_temporary_name(it->path().filename().string())) continue;
        // Only plain files, never what a link points to.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), bad)) || bad) continue;
        fs::file_time_type written = fs::last_write_time(it->path(), bad);
        if (bad || written >= before) continue;
        if (fs::remove(it->path(), bad)) ++removed;
    }
    if (removed) sync_folder(folder);
    return removed;
}

bool write_whole(const fs::path& file, std::string_view contents, int* error) {
    fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string pattern =
        (folder / ("." + file.filename().string())).string() + std::string(temporary_suffix);
    // mkostemp writes the chosen name back into pattern, so the later unlink and rename act on the
    // real file.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    // The errno is passed in by value before close and unlink run, as either could overwrite it.
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return fail(error, code);
    };
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done; a signal before any
    // byte was taken just repeats the call.
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // mkostemp creates the file with mode 0600, hence the fchmod. The fsync has to come before the
    // rename, or a crash could leave the real name on data that never reached the disk.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return abandon(errno);
    // abandon is not used from here on, because the descriptor must not be closed twice.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return fail(error, code);
    }
    if (::rename(pattern.c_str(), file.c_str()) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return fail(error, code);
    }
    sync_folder(folder);
    return true;
}

std::optional<std::string> read_whole(const fs::path& file, int* error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

DiskFiles::DiskFiles(fs::path save_area, fs::path program_folder)
    : save_area_(std::move(save_area)), program_folder_(std::move(program_folder)) {}

std::optional<fs::path> DiskFiles::locate(std::string_view path) const {
    auto relative = game_path(path);
    if (!relative) return std::nullopt;
    std::error_code ec;
    for (const fs::path* root : {&save_area_, &program_folder_}) {
        // An empty root would make the path relative to the current directory, so it is skipped.
        if (root->empty()) continue;
        fs::path full = *root / *relative;
        if (fs::is_regular_file(full, ec)) return full;
    }
    return std::nullopt;
}

std::optional<std::string> DiskFiles::read(std::string_view path) const {
    auto full = locate(path);
    if (!full) return std::nullopt;
    return read_whole(*full);
}

bool DiskFiles::exists(std::string_view path) const {
    return locate(path).has_value();
}

bool DiskFiles::write(std::string_view path, std::string_view contents) {
    auto relative = game_path(path);
    return relative && write_whole(save_area_ / *relative, contents);
}

// Removes only the save area's copy; a file of the same name in the program folder then becomes
// visible to read again.
bool DiskFiles::remove(std::string_view path) {
    auto relative = game_path(path);
    if (!relative) return false;
    std::error_code ec;
    bool removed = fs::remove(save_area_ / *relative, ec);
    if (removed) sync_folder((save_area_ / *relative).parent_path());
    return removed;
}

bool DiskFiles::copy(std::string_view from, std::string_view to) {
    auto contents = read(from);
    return contents && write(to, *contents);
}

std::vector<std::string> DiskFiles::list(std::string_view folder, std::string_view suffix) const {
    std::string wanted = upper(suffix);
    std::set<std::string> names;
    std::string text(folder);
    // An empty relative path means the root itself. game_path would refuse that, so the spellings
    // of the root are let through without asking it.
    std::optional<fs::path> relative = fs::path();
    if (!text.empty() && text != "." && text != "/" && text != "\\") relative = game_path(text);
    if (!relative) return {};
    for (const fs::path* root : {&save_area_, &program_folder_}) {
        if (root->empty()) continue;
        std::error_code ec;
        for (fs::directory_iterator it(*root / *relative, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().filename().string();
            if (name.front() == '.') continue;  // a write's temporary file
            std::string capitals = upper(name);
            if (capitals.size() >= wanted.size() && capitals.ends_with(wanted)) names.insert(name);
        }
    }
    std::vector<std::string> sorted(names.begin(), names.end());
    // Orders without regard to case. The set's byte order settles ties, so "A.txt" comes before
    // "a.txt" each time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    return sorted;
}

namespace {
std::string folder_text(const fs::path& folder) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    std::string text = (ec ? folder : absolute).string();
    if (!text.ends_with('/')) text += '/';
    return text;
}
}  // namespace

std::string DiskFiles::working_directory() const {
    return folder_text(save_area_);
}

std::string DiskFiles::data_folder() const {
    return folder_text(program_folder_);
}

}  // namespace platform
