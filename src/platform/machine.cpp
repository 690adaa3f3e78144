#include "platform/machine.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {

bool spawn_detached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program's start is told through a pipe that closes by itself once the program runs:
    // a byte in it means that the program could not be started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    // The middle child exits at once, so the viewer belongs to init and leaves no zombie.
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t viewer = ::fork();
        if (viewer == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            char failed = 1;
            [[maybe_unused]] ssize_t told = ::write(report[1], &failed, 1);
            ::_exit(127);
        }
        ::_exit(viewer < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    char failed = 0;
    ssize_t got = 0;
    do got = ::read(report[0], &failed, 1);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

rt::Date SystemMachine::today() const {
    if (setup_.date) return *setup_.date;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool SystemMachine::open_document(std::string_view path) {
    std::string file = setup_.document_path ? setup_.document_path(path) : std::string(path);
    if (file.empty()) return false;
    if (!setup_.opens_documents) return true;
    // An absolute path cannot be taken for one of the viewer's options.
    if (file.front() != '/') return false;
    return spawn_detached({"xdg-open", file});
}

void SystemMachine::vibrate(int slot, double left, double right) {
    if (setup_.vibrate) setup_.vibrate(slot, left, right);
}

std::optional<double> SystemMachine::system_value(std::string_view name) const {
    if (name == "clock_seed") {
        if (setup_.clock_seed) return static_cast<double>(*setup_.clock_seed);
        auto ticks = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count() %
                                   2147483647);
    }
    auto found = setup_.values.find(name);
    if (found != setup_.values.end()) return found->second;
    return std::nullopt;
}

}  // namespace platform
