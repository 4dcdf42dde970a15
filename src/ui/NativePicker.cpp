/*
 * Keeps one current dialog behind a mutex and turns what happens on it into the two atomics a
 * caller polls. Open wires the dialog's callbacks to those atomics before it publishes the dialog.
 * SetValue and PressOk then change the dialog under its own mutex and run the callback once that
 * mutex is free.
 */
#include "ui/NativePicker.h"

#include <algorithm>

std::atomic<int> NativePicker::pickerViewResult_{0};
std::atomic<bool> NativePicker::closed_{false};

namespace {

std::mutex& DialogMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<NativePicker::Dialog>& Current()
{
    static std::shared_ptr<NativePicker::Dialog> dialog;
    return dialog;
}

}  // namespace

void NativePicker::Open(const std::string& title, const std::vector<std::string>& parameters, int initialIndex)
{
    if (parameters.empty()) {
        // The index is stored before the closed flag, so a reader that sees the flag already finds
        // -1.
        SetPickerViewResult(-1);
        SetClosed(true);
        return;
    }
    initialIndex = std::clamp(initialIndex, 0, static_cast<int>(parameters.size()) - 1);
    SetClosed(false);
    SetPickerViewResult(initialIndex);
    auto dialog = std::make_shared<Dialog>();
    dialog->message_ = title;
    dialog->values_ = parameters;
    dialog->value_ = initialIndex;
    dialog->onPositive_ = [] { SetClosed(true); };
    dialog->onValueChange_ = [](int value) { SetPickerViewResult(value); };
    std::lock_guard lock(DialogMutex());
    if (auto& old = Current()) {
        // Lock order: the global mutex first, then the dialog's own.
        std::lock_guard oldLock(old->mutex_);
        old->showing_ = false;  // the new picker replaces it
        old->onPositive_ = nullptr;
        old->onValueChange_ = nullptr;
    }
    Current() = std::move(dialog);
}

std::shared_ptr<NativePicker::Dialog> NativePicker::CurrentDialog()
{
    std::lock_guard lock(DialogMutex());
    return Current();
}

int NativePicker::Dialog::Value() const
{
    std::lock_guard lock(mutex_);
    return value_;
}

bool NativePicker::Dialog::IsShowing() const
{
    std::lock_guard lock(mutex_);
    return showing_;
}

void NativePicker::Dialog::SetValue(int value)
{
    std::function<void(int)> listener;
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return;
        value = std::clamp(value, 0, static_cast<int>(values_.size()) - 1);
        if (value == value_) return;
        value_ = value;
        // Copied under the lock and called after it, so a listener may call Value or SetValue
        // without locking the same mutex twice.
        listener = onValueChange_;
    }
    if (listener) listener(value);
}

void NativePicker::Dialog::PressOk()
{
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return;
        // A second press stops at the check above, so the listener is fetched once per dialog.
        showing_ = false;
        listener = onPositive_;
    }
    if (listener) listener();
}
