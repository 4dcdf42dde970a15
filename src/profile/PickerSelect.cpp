#include "profile/PickerSelect.h"

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "ui/NativePicker.h"

namespace ProfilePicker {

engine::Task<int> Pick(engine::Ref<engine::Component> owner, std::string title, std::vector<std::string> entries,
                       int start)
{
    NativePicker::Open(title, entries, start);
    // The picker is modal and has only its OK button; the player closes it.
    // The wait ends early only when the dialog that asked is gone.
    auto closed = engine::WaitUntil([owner] {
        auto* o = owner.Get();
        return !o || o->IsDestroying() || NativePicker::Closed();
    });
    co_await closed;
    auto* o = owner.Get();
    if (!o || o->IsDestroying()) co_return -1;
    int index = NativePicker::PickerViewResult();
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        engine::Log::Warning("picker \"{}\" closed on index {} of {} entries; the choice is kept", title, index,
                             entries.size());
        co_return -1;
    }
    co_return index;
}

}  // namespace ProfilePicker
