#pragma once
// NativePicker: the system's modal picker for one entry of a list of
// strings, with a message and a single "OK" button.
//
// The caller opens it, checks `Closed` once a frame and, once it is true,
// reads `PickerViewResult` as the index into the list it passed. The two
// values are written on the platform's user-interface thread and read on the
// main thread, so both are atomic.
//
// On this platform the phone's dialog is a stand-in: `Dialog` is the model of
// the open picker (message, entries, value 0..n-1 without wrapping, not
// cancellable), driven by the app's own list UI or by a test, from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NativePicker {
public:
    NativePicker() = delete;

    static int PickerViewResult() { return pickerViewResult_.load(); }
    static void SetPickerViewResult(int value) { pickerViewResult_.store(value); }
    static bool Closed() { return closed_.load(); }
    static void SetClosed(bool value) { closed_.store(value); }

    // Resets both values for the new picker and shows it. An empty list has
    // nothing to choose: the picker closes at once with the index -1. An
    // initial index outside the list is taken as its nearest entry.
    static void Open(const std::string& title, const std::vector<std::string>& parameters, int initialIndex);

    // The open picker of the stand-in platform.
    class Dialog {
    public:
        const std::string& Message() const { return message_; }
        const std::vector<std::string>& DisplayedValues() const { return values_; }
        int MinValue() const { return 0; }
        int MaxValue() const { return static_cast<int>(values_.size()) - 1; }
        bool WrapSelectorWheel() const { return false; }
        bool Cancelable() const { return false; }
        int Value() const;
        bool IsShowing() const;
        // Scrolls to an entry (clamped: the wheel does not wrap); reports a
        // change to the value listener.
        void SetValue(int value);
        // One step up or down the list.
        void Scroll(int steps) { SetValue(Value() + steps); }
        // The "OK" button: closes the dialog.
        void PressOk();
        // The back key and a touch outside do nothing: the dialog is not cancellable.
        void PressBack() {}
        void TouchOutside() {}

    private:
        friend class NativePicker;
        mutable std::mutex mutex_;
        std::string message_;
        std::vector<std::string> values_;
        int value_ = 0;
        bool showing_ = true;
        std::function<void(int)> onValueChange_;
        std::function<void()> onPositive_;
    };

    // The picker shown last; nullptr before the first Open.
    static std::shared_ptr<Dialog> CurrentDialog();

private:
    static std::atomic<int> pickerViewResult_;
    static std::atomic<bool> closed_;
};
