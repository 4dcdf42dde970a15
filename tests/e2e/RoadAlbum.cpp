/*
 * Photographs the running engine off screen and gathers the pictures on one sheet. Shoot saves a
 * numbered PNG and keeps a reduced copy in pages_; WriteContactSheet lays those copies out in a
 * temporary scene, draws it and unloads it again. The renderer is created on first use and shared
 * from then on, and the sheet needs at least one successful Shoot before it. Drawing and saving
 * problems come back as text, with an empty string for success.
 */
#include "RoadAlbum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "support/game/Legibility.h"

namespace tn_test {

namespace {

// The key under which WriteContactSheet registers, loads and unloads its scene.
constexpr const char* kSheetScenePath = "Assets/Scenes/Test/ContactSheet.unity";
constexpr int kSheetSortingOrder = 30000;  // over every screen and dialog
constexpr float kCaptionHeight = 34;
constexpr float kGap = 8;

// The picture shrunk to width × height, each pixel the mean of the pixels it covers.
engine::render::Picture Shrunk(const engine::render::Picture& p, int width, int height)
{
    engine::render::Picture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source columns that column x covers, x1 excluded. From 100 to 25 wide, x = 3
            // covers 12 to 15. When enlarging from 10 to 20, x = 0 would cover nothing, so the
            // maximum makes it one column.
            const int x0 = x * p.width / width, x1 = std::max(x0 + 1, (x + 1) * p.width / width);
            const int y0 = y * p.height / height, y1 = std::max(y0 + 1, (y + 1) * p.height / height);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(p.width) + static_cast<size_t>(sx)) * 4 +
                                         static_cast<size_t>(c)];
            // At least 1 because both ranges hold a pixel, so the division below is defined; it
            // rounds down.
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(sum[c] / n);
        }
    return out;
}

// Columns and the tile's size for `count` pictures of the screen's shape on one screen.
struct Grid {
    int columns = 1;
    int tileWidth = 0, tileHeight = 0;
};
// Tries one column more each time until all rows fit the height, which gives the largest tiles.
// Four pictures on 800 × 600: two columns make tiles of 388 × 291 and need 674 in height, three
// make 256 × 192 and need 476, so three it is.
Grid GridFor(size_t count, engine::Vec2 screen)
{
    Grid g;
    for (g.columns = 1;; ++g.columns) {
        // There is a gap on both sides of every column, hence one gap more than columns.
        g.tileWidth = static_cast<int>((screen.x - kGap * static_cast<float>(g.columns + 1)) / static_cast<float>(g.columns));
        g.tileHeight = static_cast<int>(static_cast<float>(g.tileWidth) * screen.y / screen.x);
        // Rounds up, so that a last row only partly filled still counts: 7 pictures in 3 columns
        // take 3 rows.
        const size_t rows = (count + static_cast<size_t>(g.columns) - 1) / static_cast<size_t>(g.columns);
        if (static_cast<float>(rows) * (static_cast<float>(g.tileHeight) + kCaptionHeight + kGap) + kGap <= screen.y) return g;
    }
}

}  // namespace

RoadAlbum::RoadAlbum(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::error_code ec;
    // Empties the folder of everything in it, so it must belong to this album alone. A failed
    // removal is ignored, whereas create_directories throws when it fails.
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::create_directories(folder_);
}

RoadAlbum::~RoadAlbum() = default;

std::string RoadAlbum::Shoot(const std::string& name)
{
    std::string error;
    // If creation fails the pointer stays null, and the next call tries again.
    if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    if (!renderer_) return "no renderer: " + error;
    renderer_->Draw();
    char number[8];
    // Leading zeros keep the files in shooting order when sorted by name, up to 999. The number
    // comes from the pages already kept, so a picture that could not be saved leaves its number to
    // the next one.
    std::snprintf(number, sizeof number, "%03zu-", pages_.size() + 1);
    if (!renderer_->SavePng(folder_ / (number + name + ".png"), &error)) return error;
    // Kept at a quarter of the screen's size; the sheet shrinks it further to its tiles.
    auto picture = renderer_->ReadPixels();
    // 1920 × 1080 is kept as 480 × 270, a sixteenth of the bytes. The lower bound of 1 keeps a
    // tiny picture from shrinking to nothing.
    pages_.push_back({name, Shrunk(picture, std::max(1, picture.width / 4), std::max(1, picture.height / 4))});
    return {};
}

std::string RoadAlbum::IllegibleTexts(engine::SceneObject& window)
{
    std::string error;
    if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    if (!renderer_) return "no renderer: " + error;
    // The namespace is needed: inside the class the plain name finds this member, not the free
    // function.
    return tn_test::IllegibleTexts(*renderer_, window);
}

std::string RoadAlbum::WriteContactSheet(engine::Engine& engine)
{
    if (pages_.empty()) return "no pictures";
    if (!renderer_) return "no renderer";
    auto& scenes = engine.GetSceneManager();
    const engine::Vec2 screen = engine::ui::Screen::Size();
    const Grid grid = GridFor(pages_.size(), screen);
    // The builder refers to locals of this call, so the scene may be built only while the call
    // runs.
    scenes.Register(kSheetScenePath, [&](engine::Scene& scene) {
        auto* canvas = engine::ui::CreateRootCanvas(scene, "ContactSheet", kSheetSortingOrder)->Owner();
        auto* ground = engine::ui::CreateStretchedUiObject(*canvas, "Ground")->Owner()->AddComponent<engine::ui::Image>();
        ground->SetColor({0.16f, 0.16f, 0.18f, 1});
        for (size_t i = 0; i < pages_.size(); ++i) {
            // Fills row by row from the left: with 3 columns, picture 4, counted from 0, lands in
            // column 1 of row 1.
            const int column = static_cast<int>(i) % grid.columns, row = static_cast<int>(i) / grid.columns;
            const float x = kGap + static_cast<float>(column) * (static_cast<float>(grid.tileWidth) + kGap);
            // Heights count from the bottom of the screen, so later rows subtract. At a height of
            // 600 with tiles 192 high, row 0 has its top at 592 and row 1 at 358.
            const float top = screen.y - kGap - static_cast<float>(row) * (static_cast<float>(grid.tileHeight) + kCaptionHeight + kGap);
            const auto& page = pages_[i];
            auto tile = Shrunk(page.small, grid.tileWidth, grid.tileHeight);
            auto* image = engine::ui::CreateImage(*canvas, page.name);
            image->SetSprite(std::make_shared<engine::ui::Sprite>(page.name, tile.width, tile.height, std::move(tile.rgba)));
            auto* rect = image->GetComponent<engine::ui::RectTransform>();
            // Anchored to the bottom left corner with the pivot at the tile's own top left, so x
            // and top can be used directly as its position.
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0, 1});
            rect->SetAnchoredPosition({x, top});
            rect->SetSizeDelta({static_cast<float>(grid.tileWidth), static_cast<float>(grid.tileHeight)});
            char caption[96];
            // A longer name is cut to fit the buffer, and the font size below is worked out from
            // the cut caption.
            std::snprintf(caption, sizeof caption, "%zu %s", i + 1, page.name.c_str());
            auto* text = engine::ui::CreateText(*canvas, page.name + "Caption", caption);
            // As large as fits on one line (a letter of the caption is half the font size wide).
            text->SetFontSize(std::clamp(static_cast<int>(2.0f * static_cast<float>(grid.tileWidth) / static_cast<float>(std::string(caption).size() + 1)), 10, 22));
            text->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
            auto* textRect = text->GetComponent<engine::ui::RectTransform>();
            textRect->SetAnchors({0, 0}, {0, 0});
            textRect->SetPivot({0, 1});
            // The caption's top edge is the tile's bottom edge.
            textRect->SetAnchoredPosition({x, top - static_cast<float>(grid.tileHeight)});
            textRect->SetSizeDelta({static_cast<float>(grid.tileWidth), kCaptionHeight});
        }
    });
    auto* sheet = scenes.LoadScene(kSheetScenePath);
    if (!sheet) return "the contact sheet did not build";
    renderer_->Draw();
    std::string error;
    // The result is held back so that the sheet's scene is unloaded whether or not the file was
    // written.
    const bool saved = renderer_->SavePng(folder_ / "contact-sheet.png", &error);
    auto unload = scenes.UnloadSceneAsync(kSheetScenePath);
    // The unload is asynchronous, so the engine is run on for it to finish before the caller
    // continues.
    engine.RunUntil([&] { return unload.IsDone(); }, 60);
    return saved ? std::string() : error;
}

}  // namespace tn_test
