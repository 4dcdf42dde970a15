// The renderer draws real frames off screen: the canvases in their order with
// their sprites, colours, fills, groups and masks, Japanese text as glyphs,
// and the scene's sprites through a camera, nearer over farther.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/scene/Camera.h"

using namespace engine;
using engine::render::Picture;

namespace {

constexpr uint32_t kBlack = 0x000000ff;

class RendererTest : public tn_test::UiTest {
protected:
    RendererTest()
    {
        ui::Screen::SetSize(200, 100);
        std::string error;
        renderer_ = render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
        EXPECT_NE(renderer_, nullptr) << error;
        canvas_ = ui::CreateRootCanvas(TestScene(), "Canvas");
        canvas_->GetComponent<ui::CanvasScaler>()->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ConstantPixelSize);  // one unit, one pixel
    }
    Picture Draw()
    {
        renderer_->Draw();
        return renderer_->ReadPixels();
    }
    // A rectangle in screen pixels (lower-left corner x, y).
    ui::Image* Box(SceneObject& parent, const char* name, Rect r, Color color)
    {
        auto* image = ui::CreateImage(parent, name);
        auto* rect = image->GetComponent<ui::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({r.x, r.y});
        rect->SetSizeDelta({r.width, r.height});
        image->SetColor(color);
        return image;
    }
    // The pixel at screen point (x, y), lower-left origin.
    static uint32_t At(const Picture& p, int x, int y) { return p.At(x, p.height - 1 - y); }
    static int Differing(const Picture& a, const Picture& b, Rect r)
    {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) n += At(a, x, y) != At(b, x, y);
        return n;
    }

    std::unique_ptr<render::Renderer> renderer_;
    ui::Canvas* canvas_ = nullptr;
};

}  // namespace

TEST_F(RendererTest, DrawsTheScreenSizeInCanvasOrderWithColoursGroupsFillsAndMasks)
{
    auto* back = ui::CreateRootCanvas(TestScene(), "Back", -1);
    back->GetComponent<ui::CanvasScaler>()->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ConstantPixelSize);
    Box(*back->Owner(), "Under", {0, 0, 200, 100}, {0, 0, 1, 1});                 // drawn first: another canvas sorts lower
    Box(*canvas_->Owner(), "Red", {10, 10, 40, 40}, {1, 0, 0, 1});
    Box(*canvas_->Owner(), "GreenOverRed", {30, 10, 40, 40}, {0, 1, 0, 1});       // a later sibling covers an earlier
    auto* half = Box(*canvas_->Owner(), "HalfFilled", {100, 10, 40, 40}, {1, 1, 1, 1});
    half->SetType(ui::Image::Type::Filled);
    half->SetFillAmount(0.5f);
    auto* faded = Box(*canvas_->Owner(), "Faded", {150, 10, 40, 40}, {1, 1, 1, 1});
    faded->Owner()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    auto* mask = Box(*canvas_->Owner(), "Mask", {10, 60, 20, 20}, Color::Clear());
    mask->Owner()->AddComponent<ui::RectMask2D>();
    auto* clipped = Box(*mask->Owner(), "Clipped", {0, 0, 60, 30}, {1, 1, 0, 1});
    clipped->GetComponent<ui::RectTransform>()->SetAnchors({0, 0}, {0, 0});

    Picture p = Draw();
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 100);
    struct Case {
        const char* what;
        int x, y;
        uint32_t rgba;
    } cases[] = {
        {"background canvas", 5, 5, 0x0000ffff},
        {"red", 15, 30, 0xff0000ff},
        {"green over red", 40, 30, 0x00ff00ff},
        {"filled half", 110, 30, 0xffffffff},
        {"unfilled half", 130, 30, 0x0000ffff},
        {"group alpha 0.5 over blue", 160, 30, 0x8080ffff},
        {"inside the mask", 15, 65, 0xffff00ff},
        {"clipped by the mask", 45, 65, 0x0000ffff},
    };
    for (const auto& c : cases) {
        uint32_t got = At(p, c.x, c.y);
        for (int shift : {24, 16, 8})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((c.rgba >> shift) & 0xff), 2)
                << c.what << " " << std::hex << got;
    }

    // The screen's size is the picture's.
    ui::Screen::SetSize(120, 80);
    EXPECT_EQ(Draw().width, 120);
}

TEST_F(RendererTest, SpritePixelsAreDrawnAndASpriteWithoutPixelsIsItsRectangle)
{
    std::vector<uint8_t> rgba(2 * 2 * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    rgba[0] = 255;  // the top-left pixel red, the others black
    auto* picture = Box(*canvas_->Owner(), "Picture", {0, 0, 100, 100}, Color::White());
    picture->SetSprite(std::make_shared<const ui::Sprite>("checker", 2, 2, std::move(rgba)));
    auto* plain = Box(*canvas_->Owner(), "Plain", {100, 0, 100, 100}, {0, 1, 0, 1});
    plain->SetSprite(std::make_shared<const ui::Sprite>("sizeOnly", Vec2{2, 2}));
    Picture p = Draw();
    EXPECT_EQ(At(p, 25, 75), 0xff0000ffu);  // top-left quarter
    EXPECT_EQ(At(p, 75, 25), kBlack);
    EXPECT_EQ(At(p, 150, 50), 0x00ff00ffu);
}

// A picture drawn larger than itself is scaled once and kept: whatever
// changes afterwards (its tint, its size, the picture itself) is what the
// next frame shows.
TEST_F(RendererTest, AScaledPictureShowsItsCurrentTintSizeAndPixels)
{
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba(2 * 2 * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
        }
        return std::make_shared<const ui::Sprite>("solid", 2, 2, std::move(rgba));
    };
    auto* picture = Box(*canvas_->Owner(), "Picture", {0, 0, 100, 100}, Color::White());
    picture->SetSprite(solid(255, 0, 0));
    EXPECT_EQ(At(Draw(), 50, 50), 0xff0000ffu);

    picture->SetColor({0, 1, 0, 1});  // red tinted green is black
    EXPECT_EQ(At(Draw(), 50, 50), kBlack);

    picture->SetColor(Color::White());
    picture->GetComponent<ui::RectTransform>()->SetSizeDelta({150, 60});
    Picture p = Draw();
    EXPECT_EQ(At(p, 140, 50), 0xff0000ffu);
    EXPECT_EQ(At(p, 50, 80), kBlack);

    picture->SetSprite(solid(0, 0, 255));
    EXPECT_EQ(At(Draw(), 50, 30), 0x0000ffffu);
}

// An unchanged screen is neither drawn nor shown again; each change of what
// it shows is, once.
TEST_F(RendererTest, OnlyAChangedScreenIsDrawnAndShownAgain)
{
    auto* box = Box(*canvas_->Owner(), "Box", {10, 10, 50, 50}, {1, 0, 0, 1});
    auto* label = ui::CreateText(*canvas_->Owner(), "Label", "あ");
    label->GetComponent<ui::RectTransform>()->SetSizeDelta({60, 40});
    label->SetFontSize(30);
    ASSERT_TRUE(renderer_->Draw());
    ASSERT_TRUE(renderer_->Present());

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a colour", [&] { box->SetColor({0, 1, 0, 1}); }},
        {"a move", [&] { box->GetComponent<ui::RectTransform>()->SetAnchoredPosition({20, 10}); }},
        {"a text", [&] { label->SetText("い"); }},
        {"a caret or a blink: hidden", [&] { box->Owner()->SetActive(false); }},
        {"and shown", [&] { box->Owner()->SetActive(true); }},
        {"the screen's size", [&] { ui::Screen::SetSize(180, 100); }},
        {"the window uncovered", [&] { renderer_->Invalidate(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        for (int idle = 0; idle < 3; ++idle) {
            EXPECT_FALSE(renderer_->Draw());
            EXPECT_FALSE(renderer_->Present());
        }
        const long long drawn = renderer_->FramesDrawn(), shown = renderer_->FramesPresented();
        c.change();
        EXPECT_TRUE(renderer_->Draw());
        EXPECT_TRUE(renderer_->Present());
        EXPECT_EQ(renderer_->FramesDrawn(), drawn + 1);
        EXPECT_EQ(renderer_->FramesPresented(), shown + 1);
    }
    // The picture is the frame drawn last, however many unchanged ones came after.
    EXPECT_FALSE(renderer_->Draw());
    EXPECT_EQ(At(renderer_->ReadPixels(), 30, 30), 0x00ff00ffu);
}

TEST_F(RendererTest, JapaneseTextDrawsDistinctGlyphsInsideItsRectangle)
{
    auto* text = ui::CreateText(*canvas_->Owner(), "Label", "");
    auto* rect = text->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({20, 20});
    rect->SetSizeDelta({160, 60});
    text->SetFontSize(40);
    text->SetAlignment(ui::Text::Anchor::MiddleCenter);
    const Rect inside{20, 20, 160, 60};

    Picture empty = Draw();
    text->SetText("あいう");
    Picture first = Draw();
    text->SetText("かきく");
    Picture second = Draw();
    // Something is drawn, only inside the rectangle, and two strings of
    // missing glyphs (the same box three times) would look alike.
    EXPECT_GT(Differing(empty, first, inside), 300);
    EXPECT_EQ(Differing(empty, first, {0, 0, 200, 100}), Differing(empty, first, inside));
    EXPECT_GT(Differing(first, second, inside), 300);
}

// A glyph's soft edge blends the text's colour into what lies behind it,
// never past either: white text on a coloured band may only lighten it, also
// at the small sizes of a small window, where nearly every pixel is an edge.
TEST_F(RendererTest, TextEdgesBlendBetweenTheTextsColourAndWhatLiesBehind)
{
    struct Case {
        int size;
        Color text, behind;
    };
    const Color white{1, 1, 1, 1}, pink{0.91f, 0.53f, 0.68f, 1};
    const Case cases[] = {
        {12, white, pink},
        {19, white, pink},
        {38, white, pink},
        {19, Color{0.8f, 0.8f, 0.8f, 1}, Color{0.2f, 0.2f, 0.3f, 1}},
    };
    const Rect inside{10, 20, 180, 60};
    auto channels = [](Color c) {
        return std::array<int, 3>{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                                  static_cast<int>(std::lround(c.b * 255))};
    };
    for (const Case& c : cases) {
        auto* band = Box(*canvas_->Owner(), "Band", inside, c.behind);
        auto* text = ui::CreateText(*band->Owner(), "Label", "あなたのプロフィール");
        auto* rect = text->GetComponent<ui::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        text->SetFontSize(c.size);
        text->SetColor(c.text);
        text->SetAlignment(ui::Text::Anchor::MiddleCenter);
        Picture picture = Draw();
        band->Owner()->SetActive(false);

        const auto fore = channels(c.text), back = channels(c.behind);
        int glyphPixels = 0, beyond = 0;
        for (int y = static_cast<int>(inside.y); y < static_cast<int>(inside.YMax()); ++y)
            for (int x = static_cast<int>(inside.x); x < static_cast<int>(inside.XMax()); ++x) {
                const uint32_t p = At(picture, x, y);
                const std::array<int, 3> v{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                                           static_cast<int>((p >> 8) & 0xff)};
                bool glyph = false, outside = false;
                for (int i = 0; i < 3; ++i) {
                    glyph = glyph || std::abs(v[i] - back[i]) > 2;
                    outside = outside || v[i] < std::min(fore[i], back[i]) - 2 || v[i] > std::max(fore[i], back[i]) + 2;
                }
                glyphPixels += glyph;
                beyond += outside;
            }
        EXPECT_GT(glyphPixels, 100) << "size " << c.size;
        EXPECT_EQ(beyond, 0) << "size " << c.size << ": pixels darker or lighter than both the text and its band";
    }
}

TEST_F(RendererTest, AControlSwitchedOffIsDrawnDimmedWithWhatLiesOnItUnlessItShowsItsStateItself)
{
    // White buttons on black, each with a white icon of its own (drawn above it, over black).
    struct Case {
        const char* what;
        bool interactable;
        ui::Selectable::Transition transition;
        bool withTarget;
        bool dimmed;
    };
    const Case cases[] = {
        {"usable", true, ui::Selectable::Transition::ColorTint, true, false},
        {"switched off", false, ui::Selectable::Transition::ColorTint, true, true},
        {"switched off, its look its own (a selected tab)", false, ui::Selectable::Transition::None, true, false},
        {"switched off, no target (a gauge)", false, ui::Selectable::Transition::ColorTint, false, false},
    };
    std::vector<ui::Image*> buttons, icons;
    float x = 0;
    for (const auto& c : cases) {
        auto* image = Box(*canvas_->Owner(), c.what, {x, 0, 40, 50}, Color::White());
        auto* button = image->Owner()->AddComponent<ui::Button>();
        if (c.withTarget) button->SetTargetGraphic(image);
        button->SetInteractable(c.interactable);
        button->SetTransition(c.transition);
        auto* icon = Box(*image->Owner(), "Icon", {0, 60, 40, 40}, Color::White());
        buttons.push_back(image);
        icons.push_back(icon);
        x += 50;
    }
    Picture p = Draw();
    // White times the disabled colour (0.78 grey at half alpha) over black.
    const int dimmed = static_cast<int>(std::lround(255 * ui::Selectable::kDisabledColor.r * ui::Selectable::kDisabledColor.a));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int cx = 50 * static_cast<int>(i) + 20;
        const int want = cases[i].dimmed ? dimmed : 255;
        EXPECT_NEAR(static_cast<int>(At(p, cx, 20) >> 24), want, 2) << cases[i].what << ": the button";
        EXPECT_NEAR(static_cast<int>(At(p, cx, 80) >> 24), want, 2) << cases[i].what << ": the icon on it";
    }
    // Switched on again, it is drawn as it was.
    buttons[1]->GetComponent<ui::Button>()->SetInteractable(true);
    EXPECT_EQ(At(Draw(), 70, 20), 0xffffffffu);
}

TEST_F(RendererTest, TextScaledToNothingIsNotDrawn)
{
    auto* panel = ui::CreateStretchedUiObject(*canvas_->Owner(), "Panel");
    auto* text = ui::CreateText(*panel->Owner(), "Label", "あいう");
    auto* rect = text->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({20, 20});
    rect->SetSizeDelta({160, 60});
    text->SetFontSize(40);
    Picture shown = Draw();
    panel->Owner()->GetTransform().localScale = {0, 0, 1};
    Picture closed = Draw();
    text->SetText("");
    EXPECT_GT(Differing(shown, closed, {0, 0, 200, 100}), 300);
    EXPECT_EQ(Differing(closed, Draw(), {0, 0, 200, 100}), 0) << "a closed panel's text leaves no mark";
}

TEST_F(RendererTest, MarkedUpRunsDrawInTheirOwnColourSizeAndWeight)
{
    auto* text = ui::CreateText(*canvas_->Owner(), "Label", "");
    auto* rect = text->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({10, 10});
    rect->SetSizeDelta({180, 80});
    text->SetFontSize(30);
    text->SetColor(Color::White());
    text->SetAlignment(ui::Text::Anchor::MiddleCenter);
    struct Ink {
        int white = 0, red = 0, any = 0, top = 100, bottom = -1;
    };
    auto ink = [&](const std::string& s) {
        text->SetText(s);
        Picture p = Draw();
        Ink k;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                uint32_t c = At(p, x, y);
                int r = c >> 24, g = (c >> 16) & 0xff, b = (c >> 8) & 0xff;
                if (r + g + b < 60) continue;
                ++k.any;
                k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
                if (r > 200 && g > 200 && b > 200) ++k.white;
                if (r > 200 && g < 60 && b < 60) ++k.red;
            }
        return k;
    };
    Ink plain = ink("UP!!");
    EXPECT_EQ(plain.red, 0);
    Ink coloured = ink("UP<color=#FF0000>!!</color>");
    EXPECT_GT(coloured.red, 20) << "the coloured run in its colour";
    EXPECT_GT(coloured.white, 20) << "the rest in the text's colour";
    EXPECT_GT(ink("<b>UP!!</b>").any, plain.any + plain.any / 10) << "bold is heavier";
    Ink big = ink("<size=60>UP</size>!!");
    EXPECT_GT(big.bottom - big.top, (plain.bottom - plain.top) * 3 / 2) << "a size tag in the text's units";
    text->SetColor({1, 1, 1, 0.5f});
    EXPECT_LT(ink("UP<color=#FF0000>!!</color>").white, coloured.white / 2) << "the text's alpha fades every run";

    // A tag that styles nothing leaves the text as it is drawn without it.
    text->SetColor(Color::White());
    text->SetText("UP!!");
    Picture bare = Draw();
    text->SetText("<b></b>UP!!</i>");
    EXPECT_EQ(Differing(bare, Draw(), {0, 0, 200, 100}), 0);

    // A text taken as it stands shows its tags, in the text's own colour.
    text->SetSupportRichText(false);
    Ink asItStands = ink("UP<color=#FF0000>!!</color>");
    EXPECT_EQ(asItStands.red, 0);
    EXPECT_GT(asItStands.any, coloured.any + coloured.any / 2) << "the tags are drawn";
}

TEST_F(RendererTest, AMarkedUpTextBreaksIntoLinesInsideItsWidth)
{
    auto* text = ui::CreateText(*canvas_->Owner(), "Label", "");
    auto* rect = text->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({50, 0});
    rect->SetSizeDelta({100, 100});
    text->SetFontSize(20);
    text->SetColor(Color::White());
    text->SetAlignment(ui::Text::Anchor::UpperLeft);
    Picture empty = Draw();
    text->SetText("<b>あいうえおかきくけこ</b> <i>long words wrap</i>");
    Picture drawn = Draw();
    EXPECT_EQ(Differing(empty, drawn, {0, 0, 200, 100}), Differing(empty, drawn, {50, 0, 100, 100}))
        << "nothing outside its rectangle";
    EXPECT_GT(Differing(empty, drawn, {50, 0, 100, 55}), 100) << "the lines below the first";
}
TEST_F(RendererTest, LinesBreakBetweenPhrasesAndNeverBeforeASmallKanaOrALongVowelMark)
{
    // Each text wrapped in its width is drawn as the same text broken by hand
    // where it should break. 20 pixels a character.
    ui::Screen::SetSize(400, 200);
    auto* text = ui::CreateText(*canvas_->Owner(), "Label", "");
    auto* rect = text->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    text->SetFontSize(20);
    text->SetAlignment(ui::Text::Anchor::UpperLeft);
    struct Case {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"ボタンをスワイプする", 130, "ボタンを\nスワイプする"},           // not ボタンをスワ / イプする
        {"ああカーソルを動かす", 70, "ああ\nカーソ\nルを\n動かす"},    // a phrase longer than the line: not before ー
        {"はい、ちょっと待ってね。", 90, "はい、\nちょっと\n待ってね。"},  // not はい、ち / ょっと
        {"<b>スワイプ</b>して<color=#FF0000>ジャンプ</color>", 130, "<b>スワイプ</b>して\n<color=#FF0000>ジャンプ</color>"},
        {"Tap the button", 100, "Tap the\nbutton"},
    };
    for (const auto& c : cases) {
        rect->SetSizeDelta({c.width, 200});
        text->SetText(c.text);
        Picture wrapped = Draw();
        rect->SetSizeDelta({400, 200});
        text->SetText(c.lines);
        Picture byHand = Draw();
        EXPECT_EQ(Differing(wrapped, byHand, {0, 0, 400, 200}), 0) << c.text;
    }
}

TEST_F(RendererTest, AFieldBeingEditedShowsABlinkingCaretAfterItsText)
{
    // A field on the left half; a tap on it starts the editing, one on the right half ends it.
    auto* ground = Box(*canvas_->Owner(), "Field", {10, 30, 120, 40}, {0, 0, 0.5f, 1});
    auto* field = ground->Owner()->AddComponent<ui::InputField>();
    field->SetTargetGraphic(ground);
    auto* label = ui::CreateText(*ground->Owner(), "Text");
    label->GetComponent<ui::RectTransform>()->Stretch();
    label->SetFontSize(24);
    label->SetAlignment(ui::Text::Anchor::MiddleLeft);
    field->SetTextComponent(label);
    Box(*canvas_->Owner(), "Elsewhere", {150, 0, 50, 100}, {0, 0, 0, 1});
    field->SetText("ab");
    const Picture idle = Draw();

    // The columns where the picture differs from the idle one, and their rows' extent.
    struct Bar {
        int left = 1000, right = -1, rows = 0;
    };
    auto bar = [&](const Picture& p, const Picture& against) {
        Bar b;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 100; ++y)
                if (At(p, x, y) != At(against, x, y)) b.left = std::min(b.left, x), b.right = std::max(b.right, x), ++b.rows;
        return b;
    };
    Tap({40, 50});
    ASSERT_TRUE(field->IsFocused());
    Bar on = bar(Draw(), idle);
    EXPECT_LE(on.right - on.left, 3) << "a thin bar";
    EXPECT_GE(on.rows, 16) << "about a line high";
    EXPECT_GT(on.left, 20) << "after the text, not before it";

    Eng().RunFor(0.5);
    EXPECT_EQ(bar(Draw(), idle).rows, 0) << "blinked off";
    Eng().RunFor(0.5);
    EXPECT_EQ(bar(Draw(), idle).left, on.left) << "and on again";

    field->Type("c");
    const Picture typed = Draw();
    field->DeactivateInputField();
    const Bar moved = bar(typed, Draw());
    field->ActivateInputField();
    EXPECT_GT(moved.left, on.left) << "after the new character, shown at once";

    field->SetText("");
    Bar empty = bar(Draw(), [&] { field->DeactivateInputField(); auto p = Draw(); field->ActivateInputField(); return p; }());
    EXPECT_GE(empty.rows, 16) << "an empty field shows its caret too";
    EXPECT_LT(empty.left, 14) << "where the text would begin";

    Tap({175, 50});
    EXPECT_FALSE(field->IsFocused());
    field->SetText("ab");
    EXPECT_EQ(bar(Draw(), idle).rows, 0) << "no caret once the editing ended";
}

TEST_F(RendererTest, SceneSpritesAreProjectedAndTheNearerCoversTheFarther)
{
    auto* cameraObject = NewObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // the screen is 4 × 2 units
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto sprite = [&](const char* name, Vec3 at, uint8_t r, uint8_t g) {
        auto* o = NewObject(name);
        o->GetTransform().localPosition = at;
        auto* s = o->AddComponent<render::SpriteRenderer>();
        s->sprite = std::make_shared<const ui::Sprite>(name, 1, 1, std::vector<uint8_t>{r, g, 0, 255});
        s->pixelsPerUnit = 1;  // one unit square
    };
    sprite("Near", {0, 0, 0}, 255, 0);
    sprite("Far", {0.5f, 0, 5}, 0, 255);  // added last, still behind
    Picture p = Draw();
    EXPECT_EQ(At(p, 100, 50), 0xff0000ffu);   // the centre: the near sprite
    EXPECT_EQ(At(p, 140, 50), 0x00ff00ffu);   // the far one shows past the near one's edge
    EXPECT_EQ(At(p, 10, 50), kBlack);
}

TEST_F(RendererTest, AMeshIsDrawnThroughAPerspectiveCameraInItsMaterialsColour)
{
    auto* cameraObject = NewObject("Camera");
    cameraObject->AddComponent<Camera>();  // 60 degrees, looking along +z
    cameraObject->GetTransform().localPosition = {0, 0, -5};
    auto* box = NewObject("Box");
    auto* r = box->AddComponent<render::MeshRenderer>();
    r->mesh = render::Mesh::MakeBox({0, 0, 0}, {1, 1, 1});
    r->SetSharedMaterial(render::Material::Make("Red", {1, 0, 0, 1}));
    box->GetTransform().localRotation = Quat::Euler({0, 30, 0});  // two faces towards the camera
    Picture p = Draw();
    uint32_t centre = At(p, 100, 50);
    EXPECT_GT(centre >> 24, 100u);                // red, shaded
    EXPECT_EQ((centre >> 8) & 0xffff, 0u);        // no green or blue
    EXPECT_EQ(At(p, 100, 95), kBlack);            // a 1-unit box at 5 units stays clear of the top
    box->SetActive(false);
    EXPECT_EQ(At(Draw(), 100, 50), kBlack);
}

// A floor that reaches behind the camera (a room seen from inside it): the
// part in front is drawn to the screen's edge without holes, whatever size
// its faces are, and a box standing on it shows over it.
TEST_F(RendererTest, AFloorReachingBehindTheCameraIsDrawnWholeUnderWhatStandsOnIt)
{
    auto* cameraObject = NewObject("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().localPosition = {0, 2, -2};
    cameraObject->GetTransform().localRotation = Quat::Euler({25, 0, 0});  // looking down ahead
    auto* floor = NewObject("Floor")->AddComponent<render::MeshRenderer>();
    floor->mesh = render::Mesh::MakeBox({0, -0.05f, 5}, {60, 0.1f, 30});  // from 10 behind to 20 ahead
    floor->SetSharedMaterial(render::Material::Make("Floor", {0, 0, 1, 1}));
    auto* table = NewObject("Table")->AddComponent<render::MeshRenderer>();
    table->mesh = render::Mesh::MakeBox({0, 0.5f, 3}, {1, 1, 1});
    table->SetSharedMaterial(render::Material::Make("Table", {1, 0, 0, 1}));
    Picture p = Draw();
    int holes = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) holes += At(p, x, y) == kBlack;
    EXPECT_EQ(holes, 0);  // the floor fills the lower part of the screen
    Vec3 onTable = cameraObject->GetComponent<Camera>()->WorldToScreenPoint({0, 0.9f, 2.5f});
    uint32_t table_ = At(p, static_cast<int>(onTable.x), static_cast<int>(onTable.y));
    EXPECT_GT(table_ >> 24, 100u);          // red
    EXPECT_EQ((table_ >> 8) & 0xff, 0u);    // not the blue floor
}

TEST_F(RendererTest, LinesAndTintedSpritesDrawInSortingOrderBeforeDepth)
{
    auto* cameraObject = NewObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // 4 × 2 units, 50 pixels a unit
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto* near = NewObject("Near")->AddComponent<render::SpriteRenderer>();
    near->sprite = std::make_shared<const ui::Sprite>("white", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    near->pixelsPerUnit = 1;
    near->color = {0, 0, 1, 1};  // tinted blue
    auto* line = NewObject("Line")->AddComponent<render::LineRenderer>();
    line->Owner()->GetTransform().localPosition = {0, 0, 5};  // behind the sprite, but sorted above it
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 1, 0, 1};
    line->sortingOrder = 1;
    Picture p = Draw();
    EXPECT_EQ(At(p, 100, 60), 0x0000ffffu);  // the sprite beside the line
    uint32_t onLine = At(p, 100, 50);
    EXPECT_NEAR(static_cast<int>(onLine >> 24), 128, 3);          // half way from red
    EXPECT_NEAR(static_cast<int>((onLine >> 16) & 0xff), 128, 3);  // to green
    EXPECT_GT(At(p, 3, 50) >> 24, 240u);  // red at its start
    EXPECT_EQ(At(p, 100, 85), kBlack);
    line->sortingOrder = 0;  // the same order: now the nearer sprite covers it
    EXPECT_EQ(At(Draw(), 100, 50), 0x0000ffffu);
}

TEST_F(RendererTest, ALargeSpriteDrawsOnlyItsOwnPixels)
{
    // A screen-sized picture: left half red, right half blue, its last row green.
    ui::Screen::SetSize(600, 1000);
    const int w = 600, h = 1000;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
            p[0] = x < w / 2 && y < h - 1 ? 255 : 0;
            p[1] = y == h - 1 ? 255 : 0;
            p[2] = x >= w / 2 && y < h - 1 ? 255 : 0;
            p[3] = 255;
        }
    auto* cameraObject = NewObject("Camera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 500;  // a unit a pixel
    auto* s = NewObject("Big")->AddComponent<render::SpriteRenderer>();
    s->sprite = std::make_shared<const ui::Sprite>("Big", w, h, std::move(rgba));
    s->pixelsPerUnit = 1;
    Picture p = Draw();
    for (auto [x, y, rgba] : {std::tuple{10, 990, 0xff0000ffu}, {590, 990, 0x0000ffffu}, {10, 10, 0xff0000ffu},
                              {590, 10, 0x0000ffffu}, {300 - 5, 500, 0xff0000ffu}, {300 + 5, 500, 0x0000ffffu}})
        EXPECT_EQ(At(p, x, y), rgba) << x << "," << y;
    uint32_t bottom = At(p, 150, 0);  // the last rows: its own green or red, nothing else
    EXPECT_TRUE(bottom == 0x00ff00ffu || bottom == 0xff0000ffu) << std::hex << bottom;
}

TEST_F(RendererTest, AnImageTurnedByAHalfTurnIsDrawnAboutItsPivot)
{
    std::vector<uint8_t> rgba;  // red on the left half, blue on the right
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) rgba.insert(rgba.end(), {uint8_t(x < 10 ? 255 : 0), 0, uint8_t(x < 10 ? 0 : 255), 255});
    auto* image = Box(*canvas_->Owner(), "Turned", {100, 50, 40, 20}, Color::White());
    image->SetSprite(std::make_shared<const ui::Sprite>("Turned", 20, 10, std::move(rgba)));
    image->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 1});  // about its top middle
    image->Owner()->GetTransform().localRotation = Quat::Euler({0, 0, 180});
    Picture p = Draw();
    // Its top middle stands at (100, 50); turned about it, the image lies
    // above that point, blue on the left.
    EXPECT_EQ(At(p, 90, 60), 0x0000ffffu);
    EXPECT_EQ(At(p, 110, 60), 0xff0000ffu);
    EXPECT_EQ(At(p, 90, 40), kBlack);
}

namespace {

// A pass that lays a colour over the camera's picture through an overlay shader.
struct OverlayPass : render::ScriptableRenderPass {
    std::shared_ptr<render::Material> material;
    void Execute(render::ScriptableRenderContext& context, render::RenderingData&) override
    {
        auto buffer = render::CommandBufferPool::Get("Overlay");
        buffer->Blit(render::RenderTargetIdentifier::CameraTarget(), render::RenderTargetIdentifier::CameraTarget(), material);
        context.ExecuteCommandBuffer(*buffer);
        render::CommandBufferPool::Release(std::move(buffer));
    }
};
struct OverlayFeature : render::ScriptableRendererFeature {
    OverlayPass pass;
    void Create() override {}
    void AddRenderPasses(render::ScriptableRenderer& renderer, render::RenderingData&) override { renderer.EnqueuePass(&pass); }
};

}  // namespace

TEST_F(RendererTest, ACamerasImageEffectIsDrawnOverItsPictureButNotOverTheUi)
{
    const render::Shader* shader = render::Shader::Register(
        "Test/Overlay", [](Color c, const render::Material&) { return c; },
        [](const render::Material& m) { return Color{m.color.r, m.color.g, m.color.b, m.GetFloat("_Strength")}; });
    auto* cameraObject = NewObject("Camera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    auto* s = NewObject("White")->AddComponent<render::SpriteRenderer>();
    s->sprite = std::make_shared<const ui::Sprite>("White", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    s->pixelsPerUnit = 0.25f;  // four units wide: the whole screen
    Box(*canvas_->Owner(), "Ui", {0, 0, 20, 20}, Color::White());
    auto feature = std::make_shared<OverlayFeature>();
    feature->pass.material = std::make_shared<render::Material>(shader);
    feature->pass.material->color = Color::Black();
    feature->pass.material->SetFloat("_Strength", 0.5f);
    camera->rendererFeatures.push_back(feature);

    EXPECT_EQ(At(Draw(), 100, 50), 0xffffffffu) << "post-processing is off";
    camera->renderPostProcessing = true;
    Picture p = Draw();
    uint32_t world = At(p, 100, 50);
    EXPECT_NEAR(static_cast<int>(world >> 24), 128, 2) << std::hex << world;
    EXPECT_EQ(At(p, 10, 10), 0xffffffffu) << "the UI lies above the camera's picture";
}
