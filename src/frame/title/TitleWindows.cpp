#include "frame/title/TitleWindows.h"

#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "frame/DialogServices.h"

namespace {

// Wires a button to the window's press handler for that button.
template <typename W>
void Wire(W* window, engine::ui::Button* button, int index, DialogServices::ButtonSound sound)
{
    if (!button) return;
    engine::Ref<W> self(window);
    button->OnClick().Add([self, index, sound] {
        if (auto* w = self.Get()) w->Press(index, sound);
    });
}

void SetTexts(engine::ui::Text* title, engine::ui::Text* explanation, const char* titleText,
              const char* explanationText)
{
    if (title) title->SetText(titleText);
    if (explanation) explanation->SetText(explanationText);
}

}  // namespace

/* TITLE SELECTION WINDOW */

void TitleSelectionWindow::Awake()
{
    ResetState();
    Wire(this, okButton.Get(), 0, DialogServices::ButtonSound::Yes);
    Wire(this, cancelButton.Get(), 1, DialogServices::ButtonSound::No);
}

void TitleSelectionWindow::Press(int index, DialogServices::ButtonSound sound)
{
    index_ = index;
    SetResult(index == 0 ? OkButtonResult : CancelButtonResult);
    DialogServices::PlayButtonSound(sound);
}

engine::Task<void> TitleSelectionWindow::OpenAsync()
{
    ResetState();
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
}

engine::Task<void> TitleSelectionWindow::CloseAsync()
{
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Close();
}

void TitleSelectionWindow::ResetState()
{
    SetResult(DialogResult::None);
    index_ = -1;
}

void TitleSelectionWindow::SetMode(WindowMode mode)
{
    switch (mode) {
    case WindowMode::DeleteCache:
        SetTexts(titleText.Get(), explanationText.Get(), "キャッシュ削除", "キャッシュの削除を行います。\nよろしいですか？");
        Owner()->SetName("DeleteCacheWindow");
        break;
    case WindowMode::ContactUs:
        SetTexts(titleText.Get(), explanationText.Get(), "お問い合わせ", "お問い合わせを行いますか？\n（メールが開きます）");
        Owner()->SetName("ContactUsWindow");
        break;
    default:
        return;
    }
    SetCancelOnTouchBackground(false);
}

/* TITLE COMPLETION WINDOW */

void TitleCompletionWindow::Awake()
{
    ResetState();
    Wire(this, okButton.Get(), 0, DialogServices::ButtonSound::Yes);
}

void TitleCompletionWindow::Press(int index, DialogServices::ButtonSound sound)
{
    index_ = index;
    SetResult(OkButtonResult);
    DialogServices::PlayButtonSound(sound);
}

engine::Task<void> TitleCompletionWindow::OpenAsync()
{
    ResetState();
    engine::Ref<TitleCompletionWindow> self(this);
    co_await engine::Delay(100);
    if (!self) co_return;
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
}

engine::Task<void> TitleCompletionWindow::CloseAsync()
{
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Close();
}

void TitleCompletionWindow::ResetState()
{
    SetResult(DialogResult::None);
    index_ = -1;
}

void TitleCompletionWindow::SetMode(WindowMode mode)
{
    switch (mode) {
    case WindowMode::DeleteCache:
        SetTexts(titleText.Get(), explanationText.Get(), "キャッシュ削除", "キャッシュを\n削除しました。");
        Owner()->SetName("DeleteCacheCompletionWindow");
        break;
    case WindowMode::Takeover:
        SetTexts(titleText.Get(), explanationText.Get(), "引き継ぎ", "引き継ぎが完了しました。\nアプリを再起動します。");
        Owner()->SetName("TakeoverCompletionWindow");
        break;
    default:
        return;
    }
    SetCancelOnTouchBackground(false);
}
