/*
 * Fills the two small support windows for the mode they are opened in. Each SetMode picks the
 * texts and the object name in a switch, then turns off cancelling by a touch on the background,
 * so callers set the mode before they push the window.
 */
#include "frame/title/TitleWindows.h"

#include "engine/core/SceneObject.h"

namespace {

// Either label may be missing from the template; the other is still written.
void SetTexts(engine::ui::Text* title, engine::ui::Text* explanation, const char* titleText,
              const char* explanationText)
{
    if (title) title->SetText(titleText);
    if (explanation) explanation->SetText(explanationText);
}

}  // namespace

/* TITLE SELECTION WINDOW */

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
        // Leaves before the background setting below, so an unknown mode keeps the window exactly
        // as it was.
        return;
    }
    SetCancelOnTouchBackground(false);
}

/* TITLE COMPLETION WINDOW */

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
    // Reached by the known modes only; the notice then waits for its button.
    SetCancelOnTouchBackground(false);
}
