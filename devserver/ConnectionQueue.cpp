/*
 * Runs queued jobs on threads that share one locked list: enqueue adds a job and, if needed, a
 * thread, Work takes jobs in a loop, and shutdown lets the threads empty the list before it joins
 * them.
 */
#include "ConnectionQueue.h"

namespace DevServer {

void ConnectionQueue::enqueue(std::function<void()> fn)
{
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // A notified worker counts as idle until it wakes, so two waiting jobs and one idle worker
    // make another thread.
    if (jobs_.size() > idle_ && workers_.size() < maxWorkers_)
        workers_.emplace_back([this] { Work(); });
    else
        wake_.notify_one();
}

void ConnectionQueue::shutdown()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_) return;
        shuttingDown_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (auto& w : workers) w.join();
}

void ConnectionQueue::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return !jobs_.empty() || shuttingDown_; });
            --idle_;
            if (jobs_.empty()) return;  // shutting down with nothing left
            job = std::move(jobs_.back());
            jobs_.pop_back();
        }
        job();
    }
}

}  // namespace DevServer
