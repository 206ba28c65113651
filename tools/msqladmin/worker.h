// worker.h - a thread of its own and the lock and condition it shares with
// the thread that made it; asked to stop, and waited for, when it goes.
#ifndef TOOLS_MSQLADMIN_WORKER_H
#define TOOLS_MSQLADMIN_WORKER_H

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace admin {

struct Worker {
    std::mutex lock;
    std::condition_variable changed;
    bool stop = false;  // set, under the lock, when the owner goes

    Worker() = default;
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;
    ~Worker() {
        {
            std::lock_guard held(lock);
            stop = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    // Runs `work` on the thread; called once, when all it uses is made.
    template <typename Work>
    void Start(Work work) {
        thread = std::thread(std::move(work));
    }

private:
    std::thread thread;
};

}  // namespace admin

#endif
