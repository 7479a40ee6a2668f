// The look and sound of the UI, read from data/theme.json: palette, text roles, the art of each control, sounds.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/text.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

class DataNode;

namespace ui {

// The art of one kind of control: a nine-slice drawing, and the text and room that go inside it.
struct Skin {
    Sprite Art;
    // In art pixels, drawn at BorderScale canvas pixels each.
    Borders Slices;
    float BorderScale = 1.f;
    std::string TextRole = "body";
    // Between the edge and the content, in canvas pixels.
    Vec2 Padding{24.f, 12.f};
    Vec2 MinSize{0.f, 0.f};
};

class Theme {
public:
    // data/theme.json, read once for each run.
    static const Theme& Current();

    // A palette name, or "#rrggbb(aa)". An unknown name is an error.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const { return _palette.contains(std::string(name)); }
    // A role such as "title", "body", "button" or "caption". An unknown role is an error.
    TextStyle Text(std::string_view role) const;
    const Skin& GetSkin(std::string_view name) const;
    bool HasSkin(std::string_view name) const { return _skins.contains(std::string(name)); }
    // The event name of a sound such as "press", "hover", "toggle" or "open"; empty when it has none.
    const std::string& Sound(std::string_view name) const;
    float Number(std::string_view name, float fallback) const;

    void Read(const DataNode& node);

private:
    std::map<std::string, Color, std::less<>> _palette;
    std::map<std::string, TextStyle, std::less<>> _text;
    std::map<std::string, Skin, std::less<>> _skins;
    std::map<std::string, std::string, std::less<>> _sounds;
    std::map<std::string, float, std::less<>> _numbers;
};

} // namespace ui
} // namespace velmora
