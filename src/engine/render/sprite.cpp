/*
 * Turns an address into a sprite source, which all sprites of that address share, and works out
 * which parts of a picture are solid. A source is either an SVG drawing, kept as a file path and a
 * size, or a bitmap held in memory. Loading problems are logged and leave a sprite without a
 * source, and the methods here accept such a sprite. The solid area is worked out on first request
 * and kept in the shared source.
 */
#include "engine/render/sprite.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sprite_source.hpp"

#include <fmt/format.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

// A drawing wins over a bitmap of the same address. Once its file has been read, a drawing without
// a size fails outright and the PNG is not tried.
std::shared_ptr<const SpriteSource> Load(std::string_view address) {
    const Assets& assets = Engine::Current().GetAssets();
    auto source = std::make_shared<SpriteSource>();
    source->Address = address;
    const fs::path svg = assets.PathOf(fmt::format("art/{}.svg", address));
    if (const auto text = ReadFile(svg)) {
        const auto size = SvgSize(*text);
        if (!size) {
            Log::Error(fmt::format("The drawing {} has no size", svg.string()));
            return nullptr;
        }
        source->Size = *size;
        source->SvgFile = svg;
        return source;
    }
    const fs::path png = assets.PathOf(fmt::format("art/{}.png", address));
    if (const auto bytes = ReadFile(png)) {
        auto image = DecodePng(*bytes);
        if (!image) {
            Log::Error(fmt::format("The picture {} is broken or too large", png.string()));
            return nullptr;
        }
        // Read before the next line moves the image away.
        source->Size = image->Size.ToVec2();
        source->Bitmap = std::move(*image);
        return source;
    }
    Log::Error(fmt::format("No sprite has the address '{}'", address));
    return nullptr;
}

// Each address is read once for each run, and an unknown one is reported once.
class SpriteLibrary : public System {
public:
    std::shared_ptr<const SpriteSource> Find(std::string_view address) {
        auto found = _sources.find(address);
        // A failed load is stored as a null pointer, so later requests neither read the files nor
        // log again.
        if (found == _sources.end())
            found = _sources.emplace(std::string(address), Load(address)).first;
        return found->second;
    }

private:
    // The transparent comparison lets `find` take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>> _sources;
};

} // namespace

// The library is a system of the running engine, so the engine has to be checked before it is
// asked for.
Sprite::Sprite(std::string_view address) {
    if (address.empty())
        Log::Error("A sprite was asked for with no address");
    else if (!Engine::IsRunning())
        Log::Error(fmt::format("The sprite '{}' was asked for with no game running", address));
    else
        _source = Engine::Get<SpriteLibrary>().Find(address);
}

// Does not go through the library: each call makes a source of its own, with no address set.
Sprite Sprite::FromImage(Image image) {
    auto source = std::make_shared<SpriteSource>();
    source->Size = image.Size.ToVec2();
    source->Bitmap = std::move(image);
    Sprite sprite;
    sprite._source = std::move(source);
    return sprite;
}

bool Sprite::Exists(std::string_view address) {
    return !address.empty() && Engine::IsRunning() && Engine::Current().GetAssets().Exists(AssetKind::Sprite, address);
}

Vec2 Sprite::Size() const {
    return _source ? _source->Size : Vec2{};
}

std::string_view Sprite::Address() const {
    return _source ? std::string_view(_source->Address) : std::string_view();
}

const std::vector<Rect>& Sprite::SolidArea() const {
    // Fine enough to tell a shadow from the thing that casts it, and a round drawing from its square.
    constexpr float kLargestSide = 256.f;
    constexpr int kCells = 16;
    static const std::vector<Rect> kWhole{{{0.f, 0.f}, {1.f, 1.f}}};
    if (!_source)
        return kWhole;
    if (_source->Solid)
        return *_source->Solid;
    std::optional<Image> rasterised;
    if (_source->IsDrawing()) {
        // Only ever scales down, and keeps the proportions: 512 by 128 is rasterised at 256 by 64.
        // Very thin drawings still get at least one pixel each way.
        const Vec2 size =
            _source->Size * std::min(1.f, kLargestSide / std::max({_source->Size.x, _source->Size.y, 1.f}));
        if (const auto text = ReadFile(_source->SvgFile))
            rasterised = RasteriseSvg(*text, {std::max(1, RoundToInt(size.x)), std::max(1, RoundToInt(size.y))});
    }
    const Image& image = rasterised ? *rasterised : _source->Bitmap;
    // A drawing that could not be read or rasterised counts as solid all over. That answer is kept
    // too, so it is not tried again.
    if (image.Pixels.empty())
        return *(_source->Solid = kWhole);
    // A cell is solid where any of its pixels is; runs of solid cells along a row make one strip.
    const auto edge = [](int cell, int pixels) { return cell * pixels / kCells; };
    std::vector<Rect> strips;
    for (int row = 0; row < kCells; ++row) {
        int runStart = -1;
        // Goes one column past the end. That column is never solid, so it closes a run that
        // reaches the right edge.
        for (int column = 0; column <= kCells; ++column) {
            bool solid = false;
            // Neighbouring cells share their edges, so no pixel is missed: in a width of 40, cell
            // 1 covers pixels 2 to 4 and cell 2 starts at 5. A pixel counts from about half
            // opacity.
            for (int y = edge(row, image.Size.y); column < kCells && !solid && y < edge(row + 1, image.Size.y); ++y)
                for (int x = edge(column, image.Size.x); !solid && x < edge(column + 1, image.Size.x); ++x)
                    solid = image.At(x, y)[3] >= 128;
            if (solid && runStart < 0)
                runStart = column;
            // Solid cells 3 to 5 in row 2 make one strip from 3/16 to 6/16 across and from 2/16 to
            // 3/16 down.
            if (!solid && runStart >= 0) {
                strips.push_back({{static_cast<float>(runStart) / kCells, static_cast<float>(row) / kCells},
                                  {static_cast<float>(column) / kCells, static_cast<float>(row + 1) / kCells}});
                runStart = -1;
            }
        }
    }
    // A fully transparent picture gives an empty list, unlike a sprite with no source, which
    // counts as solid all over.
    return *(_source->Solid = std::move(strips));
}

void Sprite::Read(const DataNode& node) {
    // An empty address is handled here, because the constructor would log it as an error.
    const std::string address = ReadAssetAddress(node, AssetKind::Sprite);
    *this = address.empty() ? Sprite() : Sprite(address);
}

} // namespace velmora
