#pragma once
// Graphics: what a canvas draws. A Graphic has a colour and may be a raycast
// target, the thing a pointer event hits (EventSystem.h).
//
//   Sprite  a picture by name and pixel size (the asset store makes them)
//   Image   shows a sprite, optionally filled to a fraction
//   Text    a string with a size, an alignment and a colour
//
// Headless runs draw nothing; what would be shown is read from these values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

// A colour of four bytes, as editors give it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// A picture: its name, its size in pixels and, when it was loaded from a
// file, its pixels (RGBA, four bytes a pixel, the top row first). A sprite
// without pixels draws as a rectangle in its image's colour.
class Sprite {
public:
    Sprite(std::string name, Vec2 size) : name_(std::move(name)), size_(size) {}
    // `rgba` holds width × height × 4 bytes.
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
        : name_(std::move(name)),
          size_{static_cast<float>(width), static_cast<float>(height)},
          pixels_(std::make_shared<const std::vector<uint8_t>>(std::move(rgba)))
    {
    }
    const std::string& Name() const { return name_; }
    Vec2 Size() const { return size_; }
    // Nullptr for a sprite that has only a size.
    const std::vector<uint8_t>* Pixels() const { return pixels_.get(); }

private:
    std::string name_;
    Vec2 size_;
    std::shared_ptr<const std::vector<uint8_t>> pixels_;
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Whether pointer events stop at this graphic (true by default).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // The rectangle of the same object; nullptr when it has none.
    RectTransform* GetRectTransform() const;
    // Drawn now: enabled, active, under an enabled canvas, not fully
    // transparent by its canvas groups.
    bool IsDrawn() const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

class Image : public Graphic {
public:
    enum class Type {
        Simple,  // the sprite stretched over the rectangle
        Sliced,  // nine-sliced by the sprite's borders
        Tiled,   // repeated
        Filled,  // a fraction, by fill method and amount
    };
    enum class FillMethod {
        Horizontal,  // left to right
        Vertical,    // bottom to top
        Radial90,    // a quarter circle
        Radial180,   // a half circle
        Radial360,   // a full circle
    };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0..1 (values outside are clamped); used when the type is Filled.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
};

class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    Anchor Alignment() const { return alignment_; }
    void SetAlignment(Anchor alignment) { alignment_ = alignment; }
    // The width the text needs on one line, in canvas units: half the font
    // size for each ASCII or half-width character, the full size for others.
    float PreferredWidth() const;
    // Automatic font sizing: the text shrinks to fit, up to the largest size.
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
    int ResizeTextMaxSize() const { return bestFitMaxSize_; }
    void SetResizeTextMaxSize(int size) { bestFitMaxSize_ = size < 1 ? 1 : size; }
    // Markup tags (<b>, <color=...>) are read as styling (on by default); off,
    // the text is drawn exactly as it stands, tags and all (texts from outside).
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { richText_ = on; }
    // A caret is drawn after the text (in its colour): the text field that
    // shows this text is being edited, and its caret is in the shown half of
    // its blink (InputField switches it).
    bool CaretShown() const { return caret_; }
    void SetCaretShown(bool shown) { caret_ = shown; }

private:
    std::string text_;
    bool richText_ = true;
    bool caret_ = false;
    bool bestFit_ = false;
    int bestFitMaxSize_ = 40;
    int fontSize_ = 14;
    Anchor alignment_ = Anchor::UpperLeft;
};

}  // namespace engine::ui
