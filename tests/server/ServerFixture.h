#pragma once
// ServerTest: the hub booted (its persistent scene only), the string cipher
// installed into the transport with the build's development key material,
// and a tn-devserver of the test's own on a free loopback port as the game
// server. ErrorWindows records and answers the system windows that the
// server client puts on the error stack.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "frame/SystemWindow.h"
#include "server/Network.h"
#include "support/DevServer.h"
#include "support/game/GameFixture.h"

namespace tn_test {

// The error windows of the test: the system windows on the hub's error
// stack, noticed each frame and answered by a tap on their buttons once the
// hit test reaches them (the window is fully open). By default each is answered with
// the next scripted choice, or else with its first button.
class ErrorWindows {
public:
    using Buttons = Network::WindowButtons;
    using Choice = SystemWindow::DialogResult;

    struct Shown {
        Buttons buttons;  // read back from the window's captions
        std::string title;
        std::string content;
        int connectingCount;  // the hub's scope counts when it came on the stack
        int touchBlockCount;
        bool open = true;
        engine::Ref<SystemWindow> window;
        std::optional<Choice> answer;  // set: tapped once it is ready
    };

    explicit ErrorWindows(engine::Engine& engine);
    ~ErrorWindows();
    ErrorWindows(const ErrorWindows&) = delete;
    ErrorWindows& operator=(const ErrorWindows&) = delete;

    // The result of a window's first button.
    static Choice FirstButton(Buttons buttons);

    std::deque<Choice> script;  // answers in order; then the first button
    bool hold = false;          // windows stay open until Press
    std::vector<Shown> shown;   // every window, in the order they opened

    int OpenCount() const;
    // Answers a held window (index into shown).
    void Press(size_t index, Choice choice) { shown.at(index).answer = choice; }

private:
    void OnFrame();

    engine::Engine& engine_;
    int listener_ = 0;
};

class ServerTest : public GameTest {
protected:
    ServerTest();
    // The server serves the content folder given (master tables under master/).
    explicit ServerTest(std::filesystem::path content);
    ~ServerTest() override;

    // Steps frames until the task ends (bounded) and gives its result.
    template <typename T>
    T Await(engine::Task<T> task, int maxFrames = 6000)
    {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, maxFrames)) << "the call did not end";
        if (!task.IsDone()) throw std::runtime_error("the call did not end");
        return task.Result();
    }

    // A newly registered player, logged in, on this test's server.
    std::unique_ptr<Network> NewPlayer(const std::string& name = "テスト");

    // The server's remote asset catalogue added to the asset store, as the
    // title's asset download adds it; false when it could not be read.
    bool AddRemoteCatalogue();

    // The calls the server received since the last Clear, parsed.
    struct Received {
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
        int connection = 0;  // the client's port: calls over one kept connection share it
    };
    std::vector<Received> Calls();
    std::vector<std::string> CallPaths();

    DevServer server;
    ErrorWindows windows{Eng()};
};

}  // namespace tn_test
