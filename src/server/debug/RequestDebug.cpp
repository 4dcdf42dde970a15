#include "server/debug/RequestDebug.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/debug/DebugInputDate.h"

/* ---------------------------------------------------------------- menu */

void RequestDebugManager::Awake()
{
    // The menu lives on the persistent scene, so it survives scene changes.
    if (auto* select = contentSelectRoot.Get()) {
        for (auto* button : select->GetComponentsInChildren<engine::ui::Button>(true)) contentButtons_.emplace_back(button);
    }
    engine::Ref<RequestDebugManager> self(this);
    for (size_t i = 0; i < contentButtons_.size(); ++i) {
        int index = static_cast<int>(i);
        contentButtons_[i]->OnClick().Add([self, index] { if (self) self->ActiveContent(index); });
    }
    if (auto* root = contentRoot.Get())
        for (auto& child : root->Children()) contentRoots_.emplace_back(child.get());
    if (auto* menu = debugMenuRoot.Get()) menu->SetActive(false);
    if (auto* close = closeButton.Get())
        close->OnClick().Add([self] {
            if (self && self->debugMenuRoot) self->debugMenuRoot->SetActive(false);
        });
    if (auto* back = backButton.Get()) back->OnClick().Add([self] { if (self) self->DisableContent(); });
    timer_ = 1.0f;
    DisableContent();
}

void RequestDebugManager::ActiveContent(int contentIndex)
{
    for (size_t i = 0; i < contentRoots_.size(); ++i)
        if (auto* c = contentRoots_[i].Get()) c->SetActive(static_cast<int>(i) == contentIndex);
    if (auto* select = contentSelectRoot.Get()) select->SetActive(false);
}

void RequestDebugManager::DisableContent()
{
    for (auto& ref : contentRoots_)
        if (auto* c = ref.Get()) c->SetActive(false);
    if (auto* select = contentSelectRoot.Get()) select->SetActive(true);
}

void RequestDebugManager::Update()
{
    auto* menu = debugMenuRoot.Get();
    auto* engine = engine::Engine::Current();
    if (!menu || menu->IsActiveSelf() || !engine) return;
    const auto& touches = engine->GetInput().Touches();
    int active = 0;
    for (auto& t : touches)
        if (t.phase != engine::input::TouchPhase::Ended && t.phase != engine::input::TouchPhase::Canceled) ++active;
    if (active < 2) {
        timer_ = 1.0f;
        return;
    }
    auto* area = showInputRect.Get();
    bool onArea = false;
    for (auto& t : touches) {
        if (t.phase == engine::input::TouchPhase::Ended || t.phase == engine::input::TouchPhase::Canceled) continue;
        if (area && area->ContainsScreenPoint(t.position)) {
            onArea = true;
            break;
        }
    }
    if (!onArea) return;
    timer_ -= static_cast<float>(engine->GetTime().DeltaTime());
    if (timer_ <= 0) {
        menu->SetActive(true);
        timer_ = 1.0f;
    }
}

void RequestDebugManager::OnDestroy()
{
    for (auto& b : contentButtons_)
        if (auto* button = b.Get()) button->OnClick().Clear();
    if (auto* close = closeButton.Get()) close->OnClick().Clear();
    if (auto* back = backButton.Get()) back->OnClick().Clear();
}

/* ---------------------------------------------------------------- present panel */

namespace {

// The text as a decimal int; none when it is not one.
std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void PresentSendDebugController::Start()
{
    engine::Ref<PresentSendDebugController> self(this);
    if (auto* d = typeDropDown.Get()) d->OnValueChanged().Add([self](int index) { if (self) self->requestBody_.type = index; });
    auto bind = [self](engine::Ref<engine::ui::InputField>& field, int TN::Network::PresentSendRequestBody::*member) {
        engine::Ref<engine::ui::InputField> f = field;
        if (auto* input = field.Get())
            input->OnValueChanged().Add([self, f, member](const std::string& text) {
                if (!self) return;
                if (auto value = ParseInt(text)) self->requestBody_.*member = *value;
                else if (f) f->SetTextWithoutNotify("");
            });
    };
    bind(presentIdInput, &TN::Network::PresentSendRequestBody::presentId);
    bind(numInput, &TN::Network::PresentSendRequestBody::num);
    bind(messageIdInput, &TN::Network::PresentSendRequestBody::messageId);
    if (auto* d = typeDropDown.Get()) d->SetValue(0);
    if (auto* f = presentIdInput.Get()) f->SetText("0");
    if (auto* f = numInput.Get()) f->SetText("1");
    if (auto* f = messageIdInput.Get()) f->SetText("1");
    if (auto* t = expireAtToggle.Get()) t->SetIsOn(false);
    if (auto* b = requestButton.Get()) b->OnClick().Add([self] { if (self) self->Spawn(self->Send()); });
}

engine::Task<void> PresentSendDebugController::Send()
{
    Common::TouchBlockRegion block;
    requestBody_.expireAt.clear();
    if (auto* t = expireAtToggle.Get(); t && t->IsOn())
        if (auto* date = expireAtInput.Get())
            if (auto value = date->GetDateTime()) requestBody_.expireAt = TN::Network::PresentSendRequestBody::GetExprieAtString(*value);
    co_await engine::EndOfFrame();
    engine::Log::Error("ENABLE_SERVER_CONNECTIONが無効です。デバッグ用のビルド（コンパイル時の定義シンボル）を選んでください。");
}

void PresentSendDebugController::OnDestroy()
{
    if (auto* d = typeDropDown.Get()) d->OnValueChanged().Clear();
    for (auto* f : {presentIdInput.Get(), numInput.Get(), messageIdInput.Get()})
        if (f) f->OnValueChanged().Clear();
    if (auto* b = requestButton.Get()) b->OnClick().Clear();
}

/* ---------------------------------------------------------------- the menu on the persistent scene */

void BuildRequestDebugMenu(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "RequestDebug", 2000);  // above the top layer
    auto* root = canvas->Owner();
    auto* trigger = engine::ui::CreateUiObject(*root, "ShowInputRect");
    trigger->SetAnchors({0, 1}, {0, 1});
    trigger->SetPivot({0, 1});
    trigger->SetSizeDelta({200, 200});
    auto* menu = engine::ui::CreateStretchedUiObject(*root, "DebugMenuRoot")->Owner();
    menu->AddComponent<engine::ui::Image>();
    auto* select = engine::ui::CreateStretchedUiObject(*menu, "ContentSelect")->Owner();
    auto* presentButton = engine::ui::CreateButton(*select, "PresentSend");
    engine::ui::CreateText(*presentButton->Owner(), "Label", "プレゼント送信");
    auto* content = engine::ui::CreateStretchedUiObject(*menu, "Content")->Owner();
    auto* panelObject = engine::ui::CreateStretchedUiObject(*content, "PresentSendPanel")->Owner();
    auto* panel = panelObject->AddComponent<PresentSendDebugController>();
    auto field = [&](const char* name, float y) {
        auto* rect = engine::ui::CreateUiObject(*panelObject, name);
        rect->SetAnchoredPosition({0, y});
        rect->SetSizeDelta({600, 100});
        return engine::Ref<engine::ui::InputField>(rect->Owner()->AddComponent<engine::ui::InputField>());
    };
    panel->typeDropDown = engine::Ref<engine::ui::Dropdown>(
        engine::ui::CreateUiObject(*panelObject, "Type")->Owner()->AddComponent<engine::ui::Dropdown>());
    panel->presentIdInput = field("PresentId", 300);
    panel->numInput = field("Num", 150);
    panel->messageIdInput = field("MessageId", 0);
    panel->expireAtToggle = engine::Ref<engine::ui::Toggle>(
        engine::ui::CreateUiObject(*panelObject, "ExpireAtToggle")->Owner()->AddComponent<engine::ui::Toggle>());
    panel->requestButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*panelObject, "Request"));
    auto* manager = root->AddComponent<RequestDebugManager>();
    manager->showInputRect = engine::Ref<engine::ui::RectTransform>(trigger);
    manager->debugMenuRoot = engine::Ref<engine::SceneObject>(menu);
    manager->contentSelectRoot = engine::Ref<engine::SceneObject>(select);
    manager->contentRoot = engine::Ref<engine::SceneObject>(content);
    manager->closeButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*menu, "Close"));
    manager->backButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*menu, "Back"));
}
