/*
 * Turns PNG bytes and SVG text into straight RGBA images and writes images back out as PNG. Both
 * decoders learn the picture's size from the raw input first and refuse bad input before SDL_image
 * sees it. What SDL_image loads then passes through one conversion step, which copies the pixels
 * into an Image, so the result depends neither on the SDL surface nor on the input bytes. Decoding
 * reports failure as an empty optional, while saving throws.
 */
#include "engine/render/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The caller must make sure that four bytes exist from the offset on. The bytes 00 00 01 00 give
// 256.
std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
    // overwrite the higher bits.
    for (std::size_t index = 0; index < 4; ++index)
        value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

// The size from the header chunk, which a valid file always has first.
std::optional<Vec2Int> PngSize(std::string_view bytes) {
    // Signature, then chunk length and type, then width and height: 8 bytes each. The type
    // therefore starts at 12, the width at 16 and the height at 20.
    constexpr std::size_t kHeaderEnd = 8 + 8 + 8;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kPngSignature) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t width = ReadBigEndian(bytes, 16);
    const std::uint32_t height = ReadBigEndian(bytes, 20);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return Vec2Int{static_cast<int>(width), static_cast<int>(height)};
}

// Takes ownership of the surface, and accepts null so that a failed load can be passed straight
// in.
std::optional<Image> ToImage(SDL_Surface* loaded) {
    const SurfacePtr source(loaded, SDL_FreeSurface);
    if (!source)
        return std::nullopt;
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0)
        return std::nullopt;
    Image image({rgba->w, rgba->h});
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Row by row, because a surface's pitch may be larger than its visible row, while Image has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba.get());
    return image;
}

// A number attribute of the opening <svg> tag, read without any unit that follows it.
std::optional<float> SvgAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != tag.npos; at = tag.find(name, at + 1)) {
        // The name must start a word and be followed by an equals sign and a quote, so that
        // searching for width passes over stroke-width="2".
        const bool wordStart = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t';
        const std::size_t quote = at + name.size() + 1;
        if (!wordStart || quote >= tag.size() || tag[quote - 1] != '=' || (tag[quote] != '"' && tag[quote] != '\''))
            continue;
        float value = 0.f;
        // Parsing stops at the first character that is not part of the number: "120px" gives 120.
        const auto [end, error] = std::from_chars(tag.data() + quote + 1, tag.data() + tag.size(), value);
        if (error == std::errc{} && value > 0.f)
            return value;
    }
    return std::nullopt;
}

} // namespace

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
    // Reached when either attribute is missing or unusable. The box lists x, y, width and height,
    // so "0 0 24 16" gives 24 by 16.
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

Color Image::ColorAt(int x, int y) const {
    const std::uint8_t* pixel = At(x, y);
    return {pixel[0] / 255.f, pixel[1] / 255.f, pixel[2] / 255.f, pixel[3] / 255.f};
}

std::optional<Image> DecodePng(std::string_view bytes, int maxSide) {
    const auto size = PngSize(bytes);
    if (!size || size->x > maxSide || size->y > maxSide)
        return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    auto image = ToImage(IMG_LoadPNG_RW(stream));
    // The loader leaves the stream open, so it is closed here, whether or not decoding worked.
    SDL_RWclose(stream);
    // The header and the pixels must agree, or the file lied about what it holds.
    if (image && image->Size != *size)
        return std::nullopt;
    return image;
}

std::optional<Image> RasteriseSvg(std::string_view text, Vec2Int size) {
    // Without a size the library would leak what it parsed.
    if (size.x <= 0 || size.y <= 0 || !SvgSize(text))
        return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    auto fitted = ToImage(IMG_LoadSizedSVG_RW(stream, size.x, size.y));
    SDL_RWclose(stream);
    if (!fitted || fitted->Size == size)
        return fitted;
    // Rounding may leave the fitted drawing a pixel short: centre it in the size that was asked for.
    Image image(size);
    // A drawing 62 wide in a size of 64 starts at column 1, and the uncovered border stays
    // transparent. Should the drawing be larger, the offset is clamped to 0 and the copy is cut to
    // the requested size.
    const Vec2Int offset{(size.x - fitted->Size.x) / 2, (size.y - fitted->Size.y) / 2};
    const Vec2Int copied{std::min(size.x, fitted->Size.x), std::min(size.y, fitted->Size.y)};
    for (int y = 0; y < copied.y; ++y)
        std::memcpy(image.At(std::max(offset.x, 0), std::max(offset.y, 0) + y), fitted->At(0, y),
                    static_cast<std::size_t>(copied.x) * 4);
    return image;
}

void SavePng(const Image& image, const std::filesystem::path& path) {
    // The surface borrows the image's pixels and freeing it leaves them alone. The cast is there
    // because SDL takes a mutable pointer.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.Pixels.data()),
                                                                image.Size.x, image.Size.y, 32, image.Size.x * 4,
                                                                SDL_PIXELFORMAT_RGBA32),
                             SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0)
        throw std::runtime_error("Cannot save the picture " + path.string() + ": " + SDL_GetError());
}

} // namespace velmora
