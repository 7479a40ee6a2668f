// The small widgets of the floor editor: a palette tile, the mode buttons, the grid switch and the palette itself.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/tween/tween.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
class Layout;
class Parent;
} // namespace ui

// A button of the workshop that shows an icon of that side in its middle and no text.
ui::Button& AddWorkshopIconButton(ui::Parent parent, std::string id, std::string_view icon, std::string_view skin,
                                  Vec2 size, float iconSide);

// How a tool button of the workshop is drawn: an icon over a short word.
struct ToolButtonLook {
    Vec2 Size;
    float TextSize = 24.f;
    // From the button's sides and foot to the word.
    float Margin = 8.f;
    float LabelHeight = 30.f;
    float IconSide = 78.f;
    float IconTop = 12.f;
};

ui::Button& AddToolButton(ui::Parent parent, std::string id, std::string_view icon, std::string labelKey,
                          const ToolButtonLook& look);

struct PaletteItemData {
    RuntimeTileRef AssetRef;
    bool IsSelected = false;
};

// One tile of the palette; its button's id is "workshop.tile.<name>".
class PaletteItemView : public BaseView<PaletteItemData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PaletteItemData& data) override;
    ui::Button* ButtonRef() const { return _button.Get(); }

    Event<> OnClicked;

private:
    void Build(const std::string& name);

    std::string _builtFor;
    Handle<ui::Button> _button;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _ring;
    std::optional<bool> _wasSelected;
    Tween _pop;
};

class PaletteItemPresenter : public Presenter<PaletteItemData, PaletteItemView> {
public:
    PaletteItemPresenter(std::shared_ptr<Model<PaletteItemData>> model, PaletteItemView& view);

    void SetSelected(bool isSelected);

    Event<const PaletteItemData&> OnClickedEvent;
};

// Paint, erase and fill share one shape: a lit button that never switches itself off.
struct ModeButtonData {
    bool Enabled = false;
};

class ModeButtonView : public BaseView<ModeButtonData> {
public:
    ModeButtonView(SceneObject& object, std::string id, std::string icon, std::string labelKey);

    void UpdateDisplay(const ModeButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }

private:
    void OnInit() override;

    std::string _id;
    std::string _iconAddress;
    std::string _labelKey;
    Handle<ui::Button> _button;
    std::optional<bool> _wasEnabled;
};

class ModeButtonPresenter : public Presenter<ModeButtonData, ModeButtonView> {
public:
    ModeButtonPresenter(ModeButtonData data, ModeButtonView& view);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return Data().Enabled; }

    Event<> OnSelected;

private:
    void OnButtonClicked();
};

using PaintButtonData = ModeButtonData;
using EraseButtonData = ModeButtonData;
using BucketFillButtonData = ModeButtonData;
using PaintButtonPresenter = ModeButtonPresenter;
using EraseButtonPresenter = ModeButtonPresenter;
using BucketFillButtonPresenter = ModeButtonPresenter;

struct GridToggleButtonData {
    bool IsOn = false;
};

class GridToggleButtonView : public ModeButtonView {
public:
    GridToggleButtonView(SceneObject& object, std::string id, std::string icon, std::string labelKey)
        : ModeButtonView(object, std::move(id), std::move(icon), std::move(labelKey)) {}
};

class GridToggleButtonPresenter : public Owner {
public:
    GridToggleButtonPresenter(GridToggleButtonData data, GridToggleButtonView& view);

    bool IsOn() const { return _model.Data().IsOn; }

    Event<bool> OnToggleChanged;

private:
    void OnButtonClicked();

    Model<GridToggleButtonData> _model;
    Handle<GridToggleButtonView> _view;
};

struct PaletteHubData {
    std::vector<PaletteItemData> Items;
};

// The scrolling grid of tiles. Item views are made as needed and kept; the surplus hides.
class PaletteHubView : public BaseView<PaletteHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PaletteHubData& data) override;
    std::vector<Handle<PaletteItemView>>& PaletteItemViews() { return _itemViews; }

private:
    void OnInit() override;

    Handle<ui::Layout> _grid;
    std::vector<Handle<PaletteItemView>> _itemViews;
};

class PaletteHubPresenter : public Presenter<PaletteHubData, PaletteHubView> {
public:
    PaletteHubPresenter(std::shared_ptr<Model<PaletteHubData>> model, PaletteHubView& view);

    // The first lit item's tile.
    RuntimeTileRef SelectedTile() const;
    const std::vector<std::unique_ptr<PaletteItemPresenter>>& Items() const { return _paletteItems; }

    Event<const RuntimeTileRef&> OnTileSelected;

private:
    void OnDataChanged(const PaletteHubData& data);
    void OnPaletteItemClicked(const PaletteItemData& item);

    std::vector<std::unique_ptr<PaletteItemPresenter>> _paletteItems;
};

} // namespace velmora
