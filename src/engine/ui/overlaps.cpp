// The check for what runs into what on screen: Ui::Overlaps.
#include "engine/render/picture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/text/world_text.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

using ui::Box;

// Outlines, kerning and rounding may reach a pixel or two into a neighbour, and edges that meet do not overlap.
constexpr float kSlack = 2.f;
constexpr std::size_t kLongestName = 48;

enum class Kind { Text, Control, Icon, Panel };

struct Part {
    Kind Type;
    // None for a text of the world.
    const Box* Owner = nullptr;
    // In drawing order: the world's texts come first, under all the UI.
    std::size_t Order = 0;
    // A text's lines, a picture's solid strips, or the one rectangle of the rest, as much of each as its clip lets
    // show; and a text's glyphs, where two lines that meet are looked at closer.
    std::vector<Rect> Pieces;
    std::vector<Rect> Marks;
    Rect Bounds;
    // All of a text, clipped or not.
    Rect Whole;
    // What it holds for the parts that stand in it: a picture's whole rectangle, not only where it is solid.
    Rect Frame;
    // The box declared floating that it lies in, if any: it is only counted against what lies in the same one.
    const Box* Floating = nullptr;
    std::string What;
};

Rect BoundsOf(const Transform& transform, const Rect& rect) {
    const std::array corners{transform.Apply(rect.min), transform.Apply({rect.max.x, rect.min.y}),
                             transform.Apply({rect.min.x, rect.max.y}), transform.Apply(rect.max)};
    Rect bounds{corners[0], corners[0]};
    for (const Vec2 corner : corners)
        bounds = {Min(bounds.min, corner), Max(bounds.max, corner)};
    return bounds;
}

Rect Union(const std::vector<Rect>& rects) {
    Rect bounds = rects.front();
    for (const Rect& rect : rects)
        bounds = {Min(bounds.min, rect.min), Max(bounds.max, rect.max)};
    return bounds;
}

bool Cross(const Rect& a, const Rect& b) {
    const Rect shared = a.Intersection(b);
    return shared.Width() > kSlack && shared.Height() > kSlack;
}

bool Holds(const Rect& outer, const Rect& inner) {
    return outer.Grown(kSlack).Contains(inner);
}

bool Within(const Box* box, const Box* root) {
    for (; box; box = box->ParentBox())
        if (box == root)
            return true;
    return false;
}

const Box* FloatingRoot(const Box& box) {
    const Box* found = nullptr;
    for (const Box* above = &box; above; above = above->ParentBox())
        if (above->IsFloating())
            found = above;
    return found;
}

std::string Quoted(std::string_view text) {
    std::string plain = StripMarkup(text);
    std::ranges::replace(plain, '\n', ' ');
    if (plain.size() > kLongestName) {
        std::size_t cut = kLongestName;
        // Not inside a character of several bytes.
        while (cut > 0 && (static_cast<unsigned char>(plain[cut]) & 0xc0) == 0x80)
            --cut;
        plain = plain.substr(0, cut) + "...";
    }
    return "'" + plain + "'";
}

std::string NameOf(const Box& box, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return Quoted(box.GetElement<ui::Label>()->Text());
    case Kind::Control: {
        const std::string& id = box.GetElement<ui::Control>()->Id();
        return "control " + (id.empty() ? box.Object().Name() : id);
    }
    case Kind::Icon:
        return fmt::format("icon {}", box.GetElement<ui::Image>()->Art.Address());
    case Kind::Panel:
        return fmt::format("panel {} ({})", box.Object().Name(), box.GetElement<ui::Image>()->Art.Address());
    }
    return {};
}

bool IsObject(const Part& part) {
    return part.Type == Kind::Text || part.Type == Kind::Control;
}

bool AnyCross(const std::vector<Rect>& some, const std::vector<Rect>& others) {
    return std::ranges::any_of(some, [&others](const Rect& one) {
        return std::ranges::any_of(others, [&one](const Rect& other) { return Cross(one, other); });
    });
}

// One part of a pair runs into the other, which may stand under it as its ground.
bool RunsInto(const Part& part, const Part& other) {
    // Lines first, then the glyphs of those that meet, as the descender of a title may pass between the letters of
    // the line under it.
    if (!AnyCross(part.Pieces, other.Pieces) ||
        !AnyCross(part.Marks.empty() ? part.Pieces : part.Marks, other.Marks.empty() ? other.Pieces : other.Marks))
        return false;
    // A text or a control drawn wholly on a picture or panel behind it stands on it, as on a backdrop, whatever the
    // picture leaves empty there.
    const bool ground = other.Type == Kind::Icon || other.Type == Kind::Panel;
    return !(ground && other.Order < part.Order && Holds(other.Frame, part.Bounds));
}

bool Related(const Part& a, const Part& b) {
    if (!a.Owner || !b.Owner)
        return false;
    return Within(a.Owner, b.Owner) || Within(b.Owner, a.Owner) || a.Owner->LiesOn(*b.Owner) ||
           b.Owner->LiesOn(*a.Owner);
}

} // namespace

std::vector<Ui::Overlap> Ui::Overlaps() {
    BuildEntries();
    const Rect window{{}, CanvasSize()};
    // Only what shows over the last modal layer or concealing canvas counts; under them lies a dim or nothing.
    std::size_t floor = ModalFloor();
    for (std::size_t index = 0; index < _entries.size(); ++index)
        if (const ui::Canvas* canvas = _entries[index].Box->GetElement<ui::Canvas>();
            (canvas && canvas->Conceals) || _entries[index].Box->DimsBeneath())
            floor = std::max(floor, index);

    std::vector<Part> parts;
    const auto add = [&parts, &window](Part part, const Rect& clip) {
        const auto shown = [&clip](const std::vector<Rect>& rects) {
            std::vector<Rect> visible;
            for (const Rect& rect : rects)
                if (const Rect cut = rect.Intersection(clip); !cut.IsEmpty())
                    visible.push_back(cut);
            return visible;
        };
        std::vector<Rect> pieces = shown(part.Pieces);
        if (pieces.empty() || window.Intersection(Union(pieces)).IsEmpty())
            return;
        part.Whole = Union(part.Pieces);
        part.Pieces = std::move(pieces);
        part.Marks = shown(part.Marks);
        part.Bounds = Union(part.Pieces);
        part.Frame = part.Frame.IsEmpty() ? part.Bounds : part.Frame.Intersection(clip);
        parts.push_back(std::move(part));
    };

    if (const Picture* picture = Engine::Find<Picture>(); picture && floor == 0) {
        const Transform worldToCanvas =
            Transform{{1.f / Scale(), 0.f}, {0.f, 1.f / Scale()}, {}} * picture->View.WorldToScreenTransform();
        // A text is laid out in art pixels, y down, about its object, as the picture draws it.
        const Transform artToLocal{{1.f / kPixelsPerUnit, 0.f}, {0.f, -1.f / kPixelsPerUnit}, {}};
        for (const WorldText* text : Scene::Current().Root().GetAllInChildren<WorldText>()) {
            if (!text->IsActiveAndEnabled() || text->Text().empty() || text->Tint.a <= 0.f)
                continue;
            const Transform toCanvas = worldToCanvas * text->Object().WorldTransform() * artToLocal;
            Part part{.Type = Kind::Text, .What = "world text " + Quoted(text->Text())};
            const TextLayout::InkMarks ink = text->Layout().Ink(text->Bounds());
            for (const Rect& line : ink.Lines)
                part.Pieces.push_back(BoundsOf(toCanvas, line));
            for (const Rect& mark : ink.Marks)
                part.Marks.push_back(BoundsOf(toCanvas, mark));
            add(std::move(part), window);
        }
    }

    for (std::size_t index = floor; index < _entries.size(); ++index) {
        const Entry& entry = _entries[index];
        const Box& box = *entry.Box;
        if (box.IsDecorativeInHierarchy())
            continue;
        const auto make = [&](Kind kind, std::vector<Rect> pieces, Rect frame = {}, std::vector<Rect> marks = {}) {
            Part part{.Type = kind, .Owner = &box, .Order = index + 1, .Floating = FloatingRoot(box)};
            for (const Rect& piece : pieces)
                part.Pieces.push_back(BoundsOf(entry.ToCanvas, piece));
            for (const Rect& mark : marks)
                part.Marks.push_back(BoundsOf(entry.ToCanvas, mark));
            if (!frame.IsEmpty())
                part.Frame = BoundsOf(entry.ToCanvas, frame);
            part.What = NameOf(box, kind);
            add(std::move(part), entry.Clip);
        };
        if (const ui::Label* label = box.GetElement<ui::Label>(); label && label->Tint.a > 0.f) {
            TextLayout::InkMarks ink = label->Ink();
            make(Kind::Text, std::move(ink.Lines), {}, std::move(ink.Marks));
        }
        if (const ui::Control* control = box.GetElement<ui::Control>())
            make(Kind::Control, {control->DrawnRect()});
        if (const ui::Image* image = box.GetElement<ui::Image>();
            image && image->Art && image->Tint.a > 0.f &&
            (image->Fill == ui::FillMethod::None || image->FillAmount > 0.f)) {
            // A picture by what it draws solid, not by its soft shadow; a panel by all of it.
            const Rect art = image->ArtRect();
            if (image->IsSliced()) {
                make(Kind::Panel, {art});
            } else {
                std::vector<Rect> solid;
                for (const Rect& strip : image->Art.SolidArea())
                    solid.push_back({art.min + strip.min * art.Size(), art.min + strip.max * art.Size()});
                make(Kind::Icon, std::move(solid), art);
            }
        }
    }

    // The panel, picture or control that each text or control stands in, if any, else the window.
    std::vector<const Part*> containers(parts.size(), nullptr);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Part& part = parts[index];
        if (!IsObject(part) || !part.Owner)
            continue;
        for (const Box* above = part.Type == Kind::Control ? part.Owner->ParentBox() : part.Owner;
             above && !containers[index]; above = above->ParentBox())
            for (const Part& other : parts)
                if (other.Owner == above && &other != &part && other.Type != Kind::Text) {
                    containers[index] = &other;
                    break;
                }
    }
    // What lies beneath the panel that a part stands wholly in is hidden by that panel, not run into.
    const auto beneath = [&](std::size_t index, const Part& other) {
        const Part* container = containers[index];
        return container && other.Order < container->Order && Holds(container->Frame, parts[index].Bounds);
    };

    // Windows opened over the floor hide the world's texts beneath them, as they hide the rest of the floor.
    const std::vector<Rect> covers = WorldCovers();
    const auto hidden = [&covers](const Part& a, const Part& b) {
        if (a.Owner && b.Owner)
            return false;
        const Rect shared = a.Bounds.Intersection(b.Bounds);
        return std::ranges::any_of(covers, [&shared](const Rect& cover) { return Holds(cover, shared); });
    };

    std::vector<Overlap> found;
    for (std::size_t first = 0; first < parts.size(); ++first) {
        // A heap of the world's labels is told once for each of them, not once for every two.
        bool toldWorld = false;
        for (std::size_t second = first + 1; second < parts.size(); ++second) {
            const Part& a = parts[first];
            const Part& b = parts[second];
            const bool world = !a.Owner && !b.Owner;
            if ((!IsObject(a) && !IsObject(b)) || a.Floating != b.Floating || !a.Bounds.Overlaps(b.Bounds) ||
                Related(a, b) || (world && toldWorld) || beneath(first, b) || beneath(second, a) || hidden(a, b))
                continue;
            toldWorld = toldWorld || (world && RunsInto(a, b));
            // Each side in turn is the one that runs, so that either may stand on the other as its ground.
            if (IsObject(a) && RunsInto(a, b))
                found.push_back({{a.What, a.Bounds}, {b.What, b.Bounds}});
            else if (IsObject(b) && RunsInto(b, a))
                found.push_back({{b.What, b.Bounds}, {a.What, a.Bounds}});
        }
    }

    // Each text or control against the panel, picture or control it stands in, else the window.
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Part& part = parts[index];
        const Part* container = containers[index];
        if (!IsObject(part))
            continue;
        if (container && (Holds(container->Frame, part.Bounds) || part.Owner->LiesOn(*container->Owner)))
            continue;
        if (!container && Holds(window, part.Bounds))
            continue;
        found.push_back(
            {{part.What, part.Bounds},
             container ? Overlap::Part{container->What, container->Frame} : Overlap::Part{"the window", window},
             true});
    }

    // A text cut off by the box it is shown in, such as a field too narrow for it. A list cuts the rows it scrolls
    // past its edges on purpose.
    for (const Part& part : parts) {
        if (part.Type != Kind::Text || !part.Owner)
            continue;
        for (const Box* above = part.Owner->ParentBox(); above; above = above->ParentBox()) {
            if (!above->ClipsChildren())
                continue;
            if (above->GetElement<ui::ScrollView>())
                break;
            if (const Rect clip = above->CanvasBounds(); !Holds(clip, part.Whole) && !part.Owner->LiesOn(*above)) {
                const ui::Control* control = above->GetElement<ui::Control>();
                found.push_back({{part.What, part.Whole},
                                 {control ? NameOf(*above, Kind::Control) : "box " + above->Object().Name(), clip},
                                 true});
                break;
            }
        }
    }
    return found;
}

} // namespace velmora
