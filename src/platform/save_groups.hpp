#pragma once
// Save groups: folders in the save area whose files are written and read on a worker thread.
// Answers wait in a queue until the loop hands them to the world between frames. The first
// request for a folder clears it of the temporary files of saves that a kill cut short.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/devices.hpp"

namespace rt {
class World;
}

namespace platform {

class ThreadedSaveGroups final : public rt::SaveGroups {
  public:
    /// `fixed_delay` > 0 makes the answers deterministic: each comes exactly that many frames
    /// after its request (the worker is waited for if it is late). 0 hands answers out as soon
    /// as they are ready.
    explicit ThreadedSaveGroups(std::filesystem::path save_area, int fixed_delay = 0);
    ~ThreadedSaveGroups() override;

    int save(std::string_view group, std::string_view file, std::string contents) override;
    int load(std::string_view group, std::string_view file) override;
    void flush() override;

    /// Between frames: posts the answers that are due to the world.
    void deliver(rt::World& world);
    /// The same, for callers without a world (tests): the answers due at this point.
    std::vector<rt::Reply> take_due();

  private:
    struct Job {
        int id;
        bool is_save;
        std::filesystem::path file;
        std::string contents;
        bool bad_path = false;
        std::uint64_t due_tick = 0;
    };
    struct Answer {
        rt::Reply reply;
        std::uint64_t due_tick;
    };
    int enqueue(std::string_view group, std::string_view file, std::string contents, bool is_save);
    void work();

    std::filesystem::path save_area_;
    const std::filesystem::file_time_type started_;
    std::set<std::filesystem::path> tidied_;  // the worker's own
    int fixed_delay_;
    std::uint64_t tick_ = 0;
    int next_id_ = 1;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::vector<Answer> answers_;
    int busy_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
