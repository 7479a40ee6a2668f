// Turns marked-up text into characters and inline sprites, each with the style that its tags give it.
#pragma once

#include "engine/math/color.hpp"
#include "engine/render/sprite.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct MarkupStyle {
    // Before any shrinking to fit.
    float Size = 0.f;
    Color Fill;
    bool Strike = false;

    bool operator==(const MarkupStyle&) const = default;
};

struct MarkupPiece {
    // 0 for an inline sprite.
    char32_t Character = 0;
    int Style = 0;
    int Sprite = -1;
};

struct ParsedMarkup {
    std::vector<MarkupPiece> Pieces;
    std::vector<MarkupStyle> Styles;
    std::vector<Sprite> Sprites;
};

// Both may be empty: then every colour name keeps the colour and every sprite draws nothing.
struct MarkupLookups {
    std::function<std::optional<Color>(std::string_view name)> ColorNamed;
    std::function<Sprite(std::string_view name)> SpriteNamed;
};

// Invalid UTF-8 becomes U+FFFD; nothing is dropped but the tags themselves and the ASCII controls other than \n.
ParsedMarkup ParseMarkup(std::string_view text, bool literal, MarkupStyle base, const MarkupLookups& lookups = {});
// The tags that take effect, in order, each as "name" or "name=value" in lower-case names ("sprite name" reads as
// "sprite"), so that two texts can be compared tag for tag.
std::vector<std::string> MarkupTags(std::string_view text);

} // namespace velmora
