/*
 * Answers table downloads from memory, so that a test can set each reply and count the requests.
 * Serve stores a text and its mode, Url gives the address to request, and the handler copies both
 * under the mutex before it replies on a server thread. The mutex guards the three maps, while
 * stopping_ is atomic because stalled handlers poll it without the lock.
 */
#pragma once
// TableServer: a loopback HTTP server (its own thread) that serves texts at
// GET /tables/<name> and counts the requests per path. A path can be made to
// answer one byte short, or to stall until the server stops.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tn_test {

class TableServer {
public:
    enum class Mode { Normal, OneByteShort, Stall };

    TableServer()
    {
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/tables/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            std::string text;
            Mode mode;
            {
                std::lock_guard lock(mutex_);
                // Counted before the lookup, so a request that ends in 404 counts too.
                ++hits_[name];
                auto it = texts_.find(name);
                if (it == texts_.end()) {
                    res.status = 404;
                    return;
                }
                // Copied out so that the lock is free during a stall; otherwise Serve and Hits
                // would block until shutdown.
                text = it->second;
                mode = modes_[name];
            }
            if (mode == Mode::Stall)
                while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Shortened before set_content, so the Content-Length agrees with the body: a 10-byte
            // text arrives as a complete 9-byte reply.
            if (mode == Mode::OneByteShort && !text.empty()) text.pop_back();
            res.set_content(text, "application/json");
        });
        // The port is bound before the thread starts, so Url can already use it when the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TableServer()
    {
        // Set first: a stalled handler leaves its loop only on this flag, and join would otherwise
        // wait for it.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    TableServer(const TableServer&) = delete;
    TableServer& operator=(const TableServer&) = delete;

    std::string Url(const std::string& name) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/tables/" + name;
    }
    void Serve(const std::string& name, std::string text, Mode mode = Mode::Normal)
    {
        std::lock_guard lock(mutex_);
        texts_[name] = std::move(text);
        modes_[name] = mode;
    }
    int Hits(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        // A name that was never requested reads as 0; the lookup adds it to the map, so this needs
        // the lock and cannot be const.
        return hits_[name];
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, Mode> modes_;
    std::map<std::string, int> hits_;
};

}  // namespace tn_test
