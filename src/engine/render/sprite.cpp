#include "engine/render/sprite.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/render/sprite_source.hpp"

#include <charconv>
#include <fmt/format.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

// A number attribute of the opening <svg> tag, read without any unit that follows it.
std::optional<float> SvgAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != tag.npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t';
        const std::size_t quote = at + name.size() + 1;
        if (!wordStart || quote >= tag.size() || tag[quote - 1] != '=' || (tag[quote] != '"' && tag[quote] != '\''))
            continue;
        float value = 0.f;
        const auto [end, error] = std::from_chars(tag.data() + quote + 1, tag.data() + tag.size(), value);
        if (error == std::errc{} && value > 0.f)
            return value;
    }
    return std::nullopt;
}

// The drawing's own size, from its width and height or else from its view box.
std::optional<Vec2> SvgSize(std::string_view text) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = text.find('>', open);
    if (open == text.npos || close == text.npos)
        return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    const auto width = SvgAttribute(tag, "width");
    const auto height = SvgAttribute(tag, "height");
    if (width && height)
        return Vec2{*width, *height};
    if (const std::size_t box = tag.find("viewBox=\""); box != tag.npos) {
        std::array<float, 4> numbers{};
        const char* cursor = tag.data() + box + 9;
        const char* end = tag.data() + tag.size();
        for (float& number : numbers) {
            while (cursor < end && (*cursor == ' ' || *cursor == ','))
                ++cursor;
            const auto result = std::from_chars(cursor, end, number);
            if (result.ec != std::errc{})
                return std::nullopt;
            cursor = result.ptr;
        }
        if (numbers[2] > 0.f && numbers[3] > 0.f)
            return Vec2{numbers[2], numbers[3]};
    }
    return std::nullopt;
}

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
        if (found == _sources.end())
            found = _sources.emplace(std::string(address), Load(address)).first;
        return found->second;
    }

private:
    std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>> _sources;
};

} // namespace

Sprite::Sprite(std::string_view address) {
    if (address.empty())
        Log::Error("A sprite was asked for with no address");
    else if (!Engine::IsRunning())
        Log::Error(fmt::format("The sprite '{}' was asked for with no game running", address));
    else
        _source = Engine::Get<SpriteLibrary>().Find(address);
}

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

void Sprite::Read(const DataNode& node) {
    const std::string address = ReadAssetAddress(node, AssetKind::Sprite);
    *this = address.empty() ? Sprite() : Sprite(address);
}

} // namespace velmora
