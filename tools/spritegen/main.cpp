// tn-spritegen: placeholder pictures for every sprite the content names, and
// the shipped catalogue that lists them.
//
//   tn-spritegen --lists DIR --master DIR --font FILE --out CONTENTDIR
//
// Reads every *.txt of the lists folder. Each line names sprites:
//
//   Title/Background  1080 1920            a key, its size in pixels
//   Title/StartLabel  640 120 round        ... and a shape: rect (default), round, circle
//   Common/Button     320 110 round blank  ... "blank": no name written on it (for
//                                          pictures under a text of their own)
//   Common/ButtonPink 320 110 round blank colour=#F08CB4
//                                          ... a fill colour of its own
//   Cat/Body_mirror   120 120 circle mirror=Cat/Body
//                                          ... the picture of another key turned
//                                          left to right: the set a sprite shows
//                                          while turned about (seen from behind),
//                                          where it then reads as that key's does
//   @table mst_packs.json asset 256 256 prefix=ThumbnailPack/ circle
//   @table mst_item_interiors.json asset 200 200 where=type:2,4 ... only the rows whose field type is 2 or 4
//                                          one sprite per row of a master table:
//                                          the key is prefix + the row's field
//
// '#' starts a comment (after blanks; "colour=#" is a word). Every picture is
// a flat shape in a colour derived from its key unless it names one, with its short name (the key's last part) written on it, at its
// real size. It writes CONTENTDIR/sprites/... and CONTENTDIR/catalogs/placeholder_sprites.json.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/Digest.h"

namespace fs = std::filesystem;

namespace {

enum class Shape { Rect, Round, Circle };

struct SpriteEntry {
    std::string key;
    int width = 0;
    int height = 0;
    Shape shape = Shape::Rect;
    bool blank = false;  // no name written on it
    std::optional<SDL_Color> colour;  // the fill; none: derived from the key
    std::string mirrorOf;  // not empty: drawn as this key's picture, turned left to right
    std::string origin;  // list file and line, for messages
};

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Sha1Hex(std::string_view data)
{
    auto d = engine::crypto::Sha1(engine::crypto::AsBytes(data));
    return Hex(std::vector<uint8_t>(d.begin(), d.end()));
}

std::optional<Shape> ParseShape(const std::string& word)
{
    if (word == "rect") return Shape::Rect;
    if (word == "round") return Shape::Round;
    if (word == "circle") return Shape::Circle;
    return std::nullopt;
}

// "#RRGGBB"; none when it is written otherwise.
std::optional<SDL_Color> ParseColour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return SDL_Color{static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value), 255};
}

// A pastel colour from the key: the hue from its digest.
SDL_Color KeyColour(const std::string& key)
{
    auto d = engine::crypto::Sha1(engine::crypto::AsBytes(key));
    double hue = (d[0] * 256 + d[1]) / 65536.0 * 6.0;
    double s = 0.45 + d[2] / 255.0 * 0.2, v = 0.75 + d[3] / 255.0 * 0.15;
    double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto byte = [&](double f) { return static_cast<Uint8>(std::lround((f + m) * 255)); };
    return {byte(r), byte(g), byte(b), 255};
}

// Inside the shape, with a border of `inset` pixels taken off.
bool Inside(Shape shape, int x, int y, int w, int h, int inset)
{
    double fx = x + 0.5, fy = y + 0.5;
    double left = inset, top = inset, right = w - inset, bottom = h - inset;
    if (fx < left || fx > right || fy < top || fy > bottom) return false;
    switch (shape) {
    case Shape::Rect: return true;
    case Shape::Circle: {
        double rx = (right - left) / 2, ry = (bottom - top) / 2;
        double dx = (fx - (left + rx)) / rx, dy = (fy - (top + ry)) / ry;
        return dx * dx + dy * dy <= 1;
    }
    case Shape::Round: {
        double r = std::min(right - left, bottom - top) * 0.2;
        double cx = std::clamp(fx, left + r, right - r), cy = std::clamp(fy, top + r, bottom - r);
        return (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) <= r * r;
    }
    }
    return false;
}

std::string ShortName(const std::string& key)
{
    auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// Writes the picture to `file` and returns its bytes; empty on failure (with `error`).
std::string Draw(const SpriteEntry& sprite, const std::string& fontFile, const fs::path& file, std::string& error)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return {};
    }
    const std::string& looksLike = sprite.mirrorOf.empty() ? sprite.key : sprite.mirrorOf;
    SDL_Color fill = sprite.colour ? *sprite.colour : KeyColour(looksLike);
    SDL_Color edge{static_cast<Uint8>(fill.r * 0.6), static_cast<Uint8>(fill.g * 0.6), static_cast<Uint8>(fill.b * 0.6), 255};
    int border = std::max(2, std::min(sprite.width, sprite.height) / 40);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x) {
            Uint8* p = pixels + y * surface->pitch + x * 4;
            SDL_Color c{0, 0, 0, 0};
            if (Inside(sprite.shape, x, y, sprite.width, sprite.height, border)) c = fill;
            else if (Inside(sprite.shape, x, y, sprite.width, sprite.height, 0)) c = edge;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }

    // The short name, as large as fits the inner box.
    std::string name = ShortName(looksLike);
    int boxW = sprite.width * 8 / 10, boxH = sprite.height * 6 / 10;
    if (sprite.shape == Shape::Circle) boxW = sprite.width * 65 / 100, boxH = sprite.height * 45 / 100;
    int size = std::clamp(boxH, 6, 160);
    if (sprite.blank) size = 0;
    TTF_Font* font = nullptr;
    int tw = 0, th = 0;
    while (size >= 6) {
        font = TTF_OpenFont(fontFile.c_str(), size);
        if (!font) {
            error = TTF_GetError();
            SDL_FreeSurface(surface);
            return {};
        }
        TTF_SizeUTF8(font, name.c_str(), &tw, &th);
        if (tw <= boxW && th <= boxH) break;
        TTF_CloseFont(font);
        font = nullptr;
        size = size * 9 / 10;
    }
    if (font) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{40, 40, 48, 255});
        if (text) {
            SDL_Rect at{(sprite.width - text->w) / 2, (sprite.height - text->h) / 2, text->w, text->h};
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(text, nullptr, surface, &at);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    }
    if (!sprite.mirrorOf.empty())
        for (int y = 0; y < sprite.height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + y * surface->pitch);
            std::reverse(row, row + sprite.width);
        }

    std::string out;
    fs::create_directories(file.parent_path());
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = IMG_GetError();
    } else {
        std::ifstream in(file, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), {});
    }
    SDL_FreeSurface(surface);
    return out;
}

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "tn-spritegen: %s\n", message.c_str());
    return false;
}

// Reads one list file into `sprites` (by key; a key listed twice must agree).
bool ReadList(const fs::path& file, const fs::path& masterDir, std::map<std::string, SpriteEntry>& sprites)
{
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line.erase(hash);
                break;
            }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        std::string origin = file.filename().string() + ":" + std::to_string(number);
        auto number_of = [&](const std::string& s, int& out) {
            try {
                size_t used = 0;
                out = std::stoi(s, &used);
                return used == s.size() && out > 0 && out <= 4096;
            } catch (...) {
                return false;
            }
        };
        std::vector<std::string> keys;
        size_t sizeAt = 1;
        if (w[0] == "@table") {
            if (w.size() < 5) return Fail(origin + ": @table FILE FIELD WIDTH HEIGHT [prefix=P] [shape]");
            std::string prefix, whereField;
            std::vector<std::string> whereValues;
            std::ifstream table(masterDir / w[1]);
            nlohmann::json rows = nlohmann::json::parse(table, nullptr, false);
            if (!rows.is_array()) return Fail(origin + ": " + w[1] + " is not a table of rows");
            for (size_t i = 5; i < w.size(); ++i) {
                if (w[i].rfind("prefix=", 0) == 0) prefix = w[i].substr(7);
                if (w[i].rfind("where=", 0) == 0) {
                    std::string cond = w[i].substr(6);
                    auto colon = cond.find(':');
                    if (colon == std::string::npos) return Fail(origin + ": where=FIELD:VALUE[,VALUE...]");
                    whereField = cond.substr(0, colon);
                    std::istringstream values(cond.substr(colon + 1));
                    for (std::string v; std::getline(values, v, ',');) whereValues.push_back(v);
                }
            }
            auto selected = [&](const nlohmann::json& row) {
                if (whereField.empty()) return true;
                auto f = row.find(whereField);
                if (f == row.end()) return false;
                std::string text = f->is_string() ? f->get<std::string>() : f->dump();
                return std::find(whereValues.begin(), whereValues.end(), text) != whereValues.end();
            };
            for (const auto& row : rows) {
                if (!selected(row)) continue;
                auto it = row.find(w[2]);
                if (it == row.end() || !it->is_string()) return Fail(origin + ": a row of " + w[1] + " has no text field " + w[2]);
                if (!it->get<std::string>().empty()) keys.push_back(prefix + it->get<std::string>());
            }
            sizeAt = 3;
        } else {
            keys.push_back(w[0]);
        }
        SpriteEntry sprite;
        if (w.size() < sizeAt + 2 || !number_of(w[sizeAt], sprite.width) || !number_of(w[sizeAt + 1], sprite.height))
            return Fail(origin + ": a width and a height (1 to 4096) must follow");
        for (size_t i = sizeAt + 2; i < w.size(); ++i) {
            if (w[i].rfind("prefix=", 0) == 0 || w[i].rfind("where=", 0) == 0) continue;
            if (w[i] == "blank") {
                sprite.blank = true;
                continue;
            }
            if (w[i].rfind("mirror=", 0) == 0) {
                sprite.mirrorOf = w[i].substr(7);
                continue;
            }
            if (w[i].rfind("colour=", 0) == 0) {
                sprite.colour = ParseColour(w[i].substr(7));
                if (!sprite.colour) return Fail(origin + ": a colour is written #RRGGBB: " + w[i]);
                continue;
            }
            auto shape = ParseShape(w[i]);
            if (!shape) return Fail(origin + ": unknown shape " + w[i] + " (rect, round, circle)");
            sprite.shape = *shape;
        }
        sprite.origin = origin;
        for (const auto& key : keys) {
            sprite.key = key;
            auto [it, added] = sprites.emplace(key, sprite);
            if (!added && (it->second.width != sprite.width || it->second.height != sprite.height))
                return Fail(origin + ": " + key + " was listed with another size at " + it->second.origin);
        }
    }
    return true;
}

// The file of a key below sprites/: the key itself when it is a safe
// relative name, else its digest.
std::string FileOf(const std::string& key)
{
    bool safe = !key.empty() && key.front() != '/' && key.find("..") == std::string::npos &&
                std::all_of(key.begin(), key.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.' || c == '/';
                }) && key.find("//") == std::string::npos && key.back() != '/';
    return "sprites/" + (safe ? key : Sha1Hex(key).substr(0, 20)) + ".png";
}

bool WriteIfChanged(const fs::path& path, const std::string& data)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), {}) == data) return true;
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !args.count("--lists") || !args.count("--master") || !args.count("--font") || !args.count("--out")) {
        std::fprintf(stderr, "usage: tn-spritegen --lists DIR --master DIR --font FILE --out CONTENTDIR\n");
        return 2;
    }
    std::vector<fs::path> lists;
    for (const auto& e : fs::directory_iterator(args["--lists"]))
        if (e.path().extension() == ".txt") lists.push_back(e.path());
    std::sort(lists.begin(), lists.end());
    std::map<std::string, SpriteEntry> sprites;
    for (const auto& list : lists)
        if (!ReadList(list, args["--master"], sprites)) return 1;

    if (SDL_Init(0) != 0 || TTF_Init() != 0) return Fail(std::string("SDL: ") + SDL_GetError()), 1;
    const fs::path out = args["--out"];
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& [key, sprite] : sprites) {
        std::string error;
        std::string file = FileOf(key);
        std::string png = Draw(sprite, args["--font"], out / file, error);
        if (png.empty()) return Fail(key + ": " + error), 1;
        entries.push_back({{"key", key}, {"kind", "sprite"}, {"labels", nlohmann::json::array({"Placeholder"})},
                           {"size", png.size()}, {"hash", Sha1Hex(png)}, {"location", file}});
    }
    TTF_Quit();
    SDL_Quit();
    nlohmann::ordered_json catalog = {{"version", 1}, {"entries", entries}};
    if (!WriteIfChanged(out / "catalogs" / "placeholder_sprites.json", catalog.dump(1) + "\n"))
        return Fail("cannot write the catalogue"), 1;
    return 0;
}
