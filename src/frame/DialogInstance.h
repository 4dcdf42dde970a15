#pragma once
// DialogInstance<D>: one dialog made from its template for one flow, on the
// scene of the dialog stack that will show it, and destroyed (when it still
// exists) with the holder.
//
//   DialogInstance<TitleCompletionWindow> done(titleCompletionWindowTemplate, stack, "support menu");
//   if (!done.dialog) co_return;   // logged: the template gave no such window
//   co_await stack->PushWithWaitResult(done.dialog.Get());

#include <string_view>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "frame/ModalLayer.h"

template <typename D>
class DialogInstance {
public:
    // `who` names the flow in the log line of a template without the dialog.
    DialogInstance(const engine::assets::TemplateReference& ref, ModalLayer* layer, std::string_view who)
    {
        auto* scene = layer && layer->Owner() ? layer->Owner()->GetScene() : nullptr;
        auto* made = scene ? ref.Instantiate(*scene) : nullptr;
        object = engine::Ref<engine::SceneObject>(made);
        dialog = engine::Ref<D>(made ? made->GetComponent<D>() : nullptr);
        if (!dialog) engine::Log::Error("{}: the template '{}' gives no dialog", who, ref.key);
    }
    ~DialogInstance() { engine::assets::ObjectTemplates::ReleaseInstance(object.Get()); }
    DialogInstance(const DialogInstance&) = delete;
    DialogInstance& operator=(const DialogInstance&) = delete;

    engine::Ref<engine::SceneObject> object;  // the whole instance
    engine::Ref<D> dialog;                    // its dialog; empty when the template has none
};
