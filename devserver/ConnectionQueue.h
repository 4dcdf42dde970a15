#pragma once
// ConnectionQueue: the devserver's workers, in place of cpp-httplib's fixed
// thread pool. Each accepted connection is one job that holds its worker
// until the connection ends (its requests, then the keep-alive wait). At most
// `workers` connections are served at once, threads made as they are needed;
// the newest waiting connection is served first, so a flood of idle or slowly
// dripping connections delays a new caller by one read or keep-alive wait of
// a busy worker, not by the whole flood. Waiting connections are all served
// in the end (each job closes its socket), also at shutdown.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace DevServer {

class ConnectionQueue : public httplib::TaskQueue {
public:
    explicit ConnectionQueue(std::size_t workers) : maxWorkers_(workers) {}
    ~ConnectionQueue() override { shutdown(); }

    void enqueue(std::function<void()> fn) override;
    // Serves what waits, then ends the workers.
    void shutdown() override;

private:
    void Work();

    const std::size_t maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;  // newest at the back
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace DevServer
