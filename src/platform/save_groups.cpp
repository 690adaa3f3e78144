/*
 * Carries out file requests on one worker thread and hands their answers back between frames. A
 * request gets an id and a due tick and waits in `jobs_`; the worker takes requests in order and
 * leaves each result in `answers_`, where `take_due` collects it. `mutex_` guards both queues,
 * `busy_` and `stopping_`, but `tick_` and `next_id_` are used outside it, so requests and
 * collection belong on one thread.
 */
#include "platform/save_groups.hpp"

#include <algorithm>
#include <cerrno>

#include "platform/files.hpp"
#include "runtime/world.hpp"

namespace platform {

ThreadedSaveGroups::ThreadedSaveGroups(std::filesystem::path save_area, int fixed_delay)
    : save_area_(std::move(save_area)),
      started_(std::filesystem::file_time_type::clock::now()),
      fixed_delay_(fixed_delay),
      worker_([this] { work(); }) {}

// Queued saves still reach the worker: `flush` waits for them before `stopping_` is set, and the
// join keeps the members alive until `work` has returned.
ThreadedSaveGroups::~ThreadedSaveGroups() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

int ThreadedSaveGroups::enqueue(std::string_view group, std::string_view file, std::string contents,
                                bool is_save) {
    auto folder = game_path(group);
    auto name = game_path(file);
    Job job{next_id_++, is_save, {}, std::move(contents)};
    // A path that `game_path` turns down still becomes a job, so the caller gets an id and, in its
    // turn, a failed answer with EINVAL.
    if (folder && name)
        job.file = save_area_ / *folder / *name;
    else
        job.bad_path = true;
    // With a delay of 3, a request made at tick 10 is due at 13, which the third `take_due` after
    // it reaches.
    job.due_tick = tick_ + static_cast<std::uint64_t>(fixed_delay_);
    int id = job.id;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return id;
}

int ThreadedSaveGroups::save(std::string_view group, std::string_view file, std::string contents) {
    return enqueue(group, file, std::move(contents), true);
}

int ThreadedSaveGroups::load(std::string_view group, std::string_view file) {
    return enqueue(group, file, {}, false);
}

void ThreadedSaveGroups::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised before the lock is let go, so that `flush` cannot see an empty queue and return
        // while this job is still being carried out.
        ++busy_;
        lock.unlock();

        if (!job.bad_path && tidied_.insert(job.file.parent_path()).second)
            remove_temporaries(job.file.parent_path(), started_);
        rt::Reply reply{rt::ReplyType::storage, job.id, 0, 0};
        int error = 0;
        if (job.bad_path) {
            reply.status = -1;
            reply.error = EINVAL;
        } else if (job.is_save) {
            if (!write_whole(job.file, job.contents, &error)) reply.status = -1, reply.error = error;
        } else if (auto text = read_whole(job.file, &error)) {
            reply.text = std::move(*text);
        } else {
            reply.status = -1;
            reply.error = error;
        }

        lock.lock();
        answers_.push_back({std::move(reply), job.due_tick});
        --busy_;
        done_.notify_all();
    }
}

void ThreadedSaveGroups::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

std::vector<rt::Reply> ThreadedSaveGroups::take_due() {
    ++tick_;
    std::unique_lock lock(mutex_);
    if (fixed_delay_ > 0) {
        // Every request made up to the due tick must have its answer now, however slow the disk.
        auto pending_due = [this] {
            return std::any_of(jobs_.begin(), jobs_.end(),
                               [this](const Job& j) { return j.due_tick <= tick_; }) ||
                   busy_ > 0;
        };
        // A running job has already left `jobs_`, where its due tick could be looked up, so any
        // busy worker is waited for.
        done_.wait(lock, [&] { return !pending_due(); });
    }
    std::vector<rt::Reply> due;
    std::vector<Answer> later;
    std::sort(answers_.begin(), answers_.end(),
              [](const Answer& a, const Answer& b) { return a.reply.id < b.reply.id; });
    for (Answer& a : answers_) {
        if (fixed_delay_ == 0 || a.due_tick <= tick_)
            due.push_back(std::move(a.reply));
        else
            later.push_back(std::move(a));
    }
    answers_ = std::move(later);
    return due;
}

void ThreadedSaveGroups::deliver(rt::World& world) {
    for (rt::Reply& reply : take_due()) world.post_reply(std::move(reply));
}

}  // namespace platform
