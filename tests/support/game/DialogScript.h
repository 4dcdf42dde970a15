#pragma once
// DialogScript: answers the dialogs of a stack in order, as a player would.
// Each step waits for a dialog to rest on top of the stack (kRestFrames
// frames unchanged); when it is of the step's type the step acts on it (a
// button's Click) and the next step waits for the next dialog.
//
//   tn_test::DialogScript script(Eng());   // the hub's ordinary dialog stack
//   script.Then<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); })
//       .Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); });
//   EXPECT_TRUE(script.Run([&] { return task.IsDone(); }));
//   EXPECT_TRUE(script.Done());

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "frame/DialogBase.h"
#include "frame/ModalLayer.h"

namespace tn_test {

class DialogScript {
public:
    static constexpr int kRestFrames = 40;

    // The hub's ordinary dialog stack; nullptr while there is none.
    static ModalLayer* HubDialogStack();

    explicit DialogScript(engine::Engine& engine, std::function<ModalLayer*()> stack = HubDialogStack)
        : engine_(engine), stack_(std::move(stack))
    {
    }

    template <typename D>
    DialogScript& Then(std::function<void(D&)> act)
    {
        steps_.push_back([act = std::move(act)](DialogBase* top) {
            auto* dialog = dynamic_cast<D*>(top);
            if (!dialog) return false;
            act(*dialog);
            return true;
        });
        return *this;
    }

    // Steps frames, answering, until `done` holds; false when maxFrames pass first.
    bool Run(const std::function<bool()>& done, int maxFrames = 6000)
    {
        return engine_.RunUntil(
            [&] {
                Answer();
                return done();
            },
            maxFrames);
    }
    // Runs until every step has acted.
    bool Play(int maxFrames = 6000)
    {
        return Run([&] { return steps_.empty(); }, maxFrames);
    }

    bool Done() const { return steps_.empty(); }
    size_t Left() const { return steps_.size(); }
    // The type names of the dialogs in the order they came on top.
    const std::vector<std::string>& Seen() const { return seen_; }

private:
    void Answer()
    {
        auto* stack = stack_();
        auto* top = stack ? stack->PeekContent() : nullptr;
        if (top != last_) {
            last_ = top;
            rested_ = 0;
            if (top) seen_.push_back(typeid(*top).name());
            return;
        }
        if (!top || steps_.empty() || ++rested_ < kRestFrames) return;
        if (steps_.front()(top)) steps_.pop_front();
        rested_ = 0;
    }

    engine::Engine& engine_;
    std::function<ModalLayer*()> stack_;
    std::deque<std::function<bool(DialogBase*)>> steps_;
    std::vector<std::string> seen_;
    DialogBase* last_ = nullptr;
    int rested_ = 0;
};

}  // namespace tn_test
