/*
 * Loads the theme from its data tree and answers lookups by name. Read fills the maps in a fixed
 * order, palette first, because text roles may name palette colours. Every field of a text role or
 * skin must be a known one. A lookup of a colour, role or skin that is not there throws, while a
 * missing sound or number yields an empty name or the caller's fallback.
 */
#include "engine/ui/theme.hpp"

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

#include <fmt/format.h>

namespace velmora::ui {
namespace {

// An empty address becomes a default Sprite, which Read then puts to its test that a skin needs
// Art.
Sprite ReadArt(const DataNode& node) {
    const std::string address = ReadAssetAddress(node, AssetKind::Sprite);
    return address.empty() ? Sprite() : Sprite(address);
}

} // namespace

const Theme& Theme::Current() {
    return LoadData<Theme>("theme");
}

Color Theme::GetColor(std::string_view name) const {
    // The palette is asked before the text is parsed, so a palette entry wins over a colour
    // written the same way.
    if (const auto found = _palette.find(name); found != _palette.end())
        return found->second;
    if (const auto parsed = Color::Parse(name))
        return *parsed;
    throw std::invalid_argument(fmt::format("The theme has no colour '{}'", name));
}

// Returns a copy, so a caller can change the size or fill for one label without touching the
// theme.
TextStyle Theme::Text(std::string_view role) const {
    if (const auto found = _text.find(role); found != _text.end())
        return found->second;
    throw std::invalid_argument(fmt::format("The theme has no text role '{}'", role));
}

const Skin& Theme::GetSkin(std::string_view name) const {
    if (const auto found = _skins.find(name); found != _skins.end())
        return found->second;
    throw std::invalid_argument(fmt::format("The theme has no skin '{}'", name));
}

const std::string& Theme::Sound(std::string_view name) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    const auto found = _sounds.find(name);
    return found == _sounds.end() ? kNone : found->second;
}

float Theme::Number(std::string_view name, float fallback) const {
    const auto found = _numbers.find(name);
    return found == _numbers.end() ? fallback : found->second;
}

void Theme::Read(const DataNode& node) {
    for (const auto& [name, value] : node["Palette"].Members()) {
        const auto color = Color::Parse(value.As<std::string>());
        // Has to come before the dereference below, since an empty optional holds no colour to
        // store.
        value.Require(color.has_value(), "expected a colour such as #ffeecc");
        // emplace keeps the entry already there, so a name that comes twice holds its first value.
        // The other maps are filled the same way.
        _palette.emplace(name, *color);
    }
    // Works only once the palette loop is done. A member holding a palette name gets that entry's
    // colour; one holding "#ffeecc" finds no entry and is parsed as it stands.
    const auto color = [this](const DataNode& value) {
        const std::string name = value.As<std::string>();
        if (const auto found = _palette.find(name); found != _palette.end())
            return found->second;
        const auto parsed = Color::Parse(name);
        value.Require(parsed.has_value(), "expected a palette name or a colour such as #ffeecc");
        return *parsed;
    };

    for (const auto& [role, value] : node["Text"].Members()) {
        TextStyle style;
        for (const auto& [field, member] : value.Members()) {
            if (field == "Face")
                style.Face = member.As<FontFace>();
            else if (field == "Size")
                style.Size = member.As<float>();
            else if (field == "Fill")
                style.Fill = color(member);
            else if (field == "Outline")
                style.Outline = color(member);
            else if (field == "OutlineWidth")
                style.OutlineWidth = member.As<float>();
            else if (field == "Shadow")
                style.Shadow = color(member);
            else if (field == "ShadowOffset")
                style.ShadowOffset = member.As<Vec2>();
            else if (field == "Align")
                style.Align = member.As<TextAlign>();
            else if (field == "LineSpacing")
                style.LineSpacing = member.As<float>();
            else if (field == "MinSize")
                style.MinSize = member.As<float>();
            else
                member.Fail("is not a field of a text role");
        }
        // Tested after the loop, so the order of the fields does not matter and a role that leaves
        // Size out is held to the same rule.
        value.Require(style.Size > 0.f, "needs a Size above 0");
        _text.emplace(role, style);
    }

    for (const auto& [name, value] : node["Skins"].Members()) {
        Skin skin;
        for (const auto& [field, member] : value.Members()) {
            if (field == "Art") {
                skin.Art = ReadArt(member);
            } else if (field == "Slices") {
                const auto slices = member.As<std::array<float, 4>>();
                skin.Slices = {slices[0], slices[1], slices[2], slices[3]};
            } else if (field == "BorderScale") {
                skin.BorderScale = member.As<float>();
            } else if (field == "Text") {
                skin.TextRole = member.As<std::string>();
                // Looks in the data rather than in _text, so the failure points at the skin's own
                // field at load time instead of surfacing when a control first asks for the role.
                member.Require(node["Text"].Has(skin.TextRole), "names no text role");
            } else if (field == "Padding") {
                skin.Padding = member.As<Vec2>();
            } else if (field == "MinSize") {
                skin.MinSize = member.As<Vec2>();
            } else {
                member.Fail("is not a field of a skin");
            }
        }
        value.Require(static_cast<bool>(skin.Art), "needs Art");
        _skins.emplace(name, std::move(skin));
    }

    // Find makes Sounds and Numbers optional sections: without them the maps stay empty and
    // lookups give their defaults.
    if (const auto sounds = node.Find("Sounds"))
        for (const auto& [name, value] : sounds->Members())
            _sounds.emplace(name, ReadAssetAddress(value, AssetKind::Sound));
    if (const auto numbers = node.Find("Numbers"))
        for (const auto& [name, value] : numbers->Members())
            _numbers.emplace(name, value.As<float>());
}

} // namespace velmora::ui
