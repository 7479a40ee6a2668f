/*
 * Builds the buttons of the floor editor's workshop and keeps what they show in step with their
 * models. A change of the hub's data adds item views where there are too few, pairs each one in
 * use with a presenter at the same index and hides the surplus. A click travels back from the
 * tile's button through the item presenter to the hub, which relights the tiles and then reports
 * the choice. The mode buttons and the grid switch update their own model first and raise their
 * event afterwards.
 */
#include "floor/workshop/editor_widgets.hpp"

#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"

namespace velmora {
namespace {

constexpr Vec2 kTileButtonSize{96.f, 96.f};
constexpr float kTileIconSize = 74.f;
constexpr Vec2 kModeButtonSize{136.f, 136.f};
constexpr float kModeIconSize = 78.f;

} // namespace

ui::Button& AddWorkshopIconButton(ui::Parent parent, std::string id, std::string_view icon, std::string_view skin,
                                  Vec2 size, float iconSide) {
    ui::Button& button = ui::AddButton(parent, std::move(id), "", skin);
    button.GetBox().SetSize(size).FitContent(false, false);
    ui::Image& image = ui::AddImage(button, Sprite(icon), {iconSide, iconSide}, "Icon");
    image.BlocksPointer = false;
    image.PreserveAspect = true;
    image.GetBox().Place(ui::kCenter, {}, {iconSide, iconSide});
    return button;
}

// Makes the button anew for one tile name, because the name is part of the button's id. Ring and
// icon are children of the button and go with the old one, so all three handles are set again
// here.
void PaletteItemView::Build(const std::string& name) {
    if (_button)
        _button->Object().Destroy();
    _builtFor = name;
    // With no earlier state on record, a tile that is built already lit does not pop.
    _wasSelected.reset();
    ui::Button& button = ui::AddButton(*this, "workshop.tile." + name, "", "button.tool");
    button.GetBox().SetSize(kTileButtonSize).FitContent(false, false);
    Listen(button.OnClick, [this] { OnClicked(); });
    // The chosen tile wears the neon frame that marks the cell under the pointer on the floor.
    ui::Image& ring = ui::AddImage(button, "workshop/highlight", kTileButtonSize - Vec2{6.f, 6.f}, "Ring");
    ring.BlocksPointer = false;
    ring.GetBox().Place(ui::kCenter, {}, kTileButtonSize - Vec2{6.f, 6.f});
    ring.Object().SetActive(false);
    _ring = ring;
    ui::Image& icon = ui::AddImage(button, Sprite(), {kTileIconSize, kTileIconSize}, "Tile");
    icon.BlocksPointer = false;
    icon.PreserveAspect = true;
    icon.GetBox().Place(ui::kCenter, {}, {kTileIconSize, kTileIconSize});
    _button = button;
    _icon = icon;
}

void PaletteItemView::UpdateDisplay(const PaletteItemData& data) {
    const std::string name = data.AssetRef ? data.AssetRef->DisplayName : std::string();
    // The test for a missing button matters for an empty name, which equals the initial _builtFor
    // and would otherwise build nothing. Another tile with the same name keeps the button and just
    // changes its art.
    if (!_button || name != _builtFor)
        Build(name);
    if (ui::Box* box = ui::Box::Find(Object()))
        box->SetSize(kTileButtonSize);
    _icon->Art = data.AssetRef ? data.AssetRef->GetSprite() : Sprite();
    _button->SetSelected(data.IsSelected);
    _ring->Object().SetActive(data.IsSelected);
    // The lit tile pops; a redraw that changes nothing stays still.
    if (data.IsSelected && _wasSelected == false) {
        // A pop still running is stopped first, so that two tweens do not scale the button at
        // once.
        _pop.Kill();
        _pop = tween::PunchScale(_button->Object(), {0.12f, 0.12f}, 0.25f);
    }
    _wasSelected = data.IsSelected;
}

PaletteItemPresenter::PaletteItemPresenter(std::shared_ptr<Model<PaletteItemData>> model, PaletteItemView& view)
    : Presenter(std::move(model), view) {
    Listen(view.OnClicked, [this] { OnClickedEvent(Data()); });
}

void PaletteItemPresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

ModeButtonView::ModeButtonView(SceneObject& object, std::string id, std::string icon, std::string labelKey)
    : BaseView(object), _id(std::move(id)), _iconAddress(std::move(icon)), _labelKey(std::move(labelKey)) {}

ui::Button& AddToolButton(ui::Parent parent, std::string id, std::string_view icon, std::string labelKey,
                          const ToolButtonLook& look) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(labelKey), "button.tool");
    button.GetBox().SetSize(look.Size).FitContent(false, false);
    ui::Label& label = button.GetLabel();
    TextStyle style = ui::Theme::Current().Text("button");
    style.Size = look.TextSize;
    style.MinSize = 16.f;
    style.Wrap = false;
    style.Align = TextAlign::Center;
    label.SetStyle(style);
    // With the default look and a size of 136 by 136, the word gets 136 - 2 * 8 = 120 across and
    // takes up 98 to 128 from the top, while the icon ends at 12 + 78 = 90, which leaves 8 between
    // them.
    label.GetBox().Place(ui::kBottom, {0.f, -look.Margin}, {look.Size.x - 2.f * look.Margin, look.LabelHeight});
    const Vec2 iconSize{look.IconSide, look.IconSide};
    ui::Image& image = ui::AddImage(button, Sprite(icon), iconSize, "Icon");
    image.BlocksPointer = false;
    image.PreserveAspect = true;
    image.GetBox().Place(ui::kTop, {0.f, look.IconTop}, iconSize);
    return button;
}

void ModeButtonView::OnInit() {
    ui::Button& button =
        AddToolButton(*this, _id, _iconAddress, _labelKey, {.Size = kModeButtonSize, .IconSide = kModeIconSize});
    if (ui::Box* box = ui::Box::Find(Object()))
        box->SetSize(kModeButtonSize);
    _button = button;
}

void ModeButtonView::UpdateDisplay(const ModeButtonData& data) {
    _button->SetSelected(data.Enabled);
    // An empty _wasEnabled is not equal to false, so the first display of a lit button stays still
    // and only a change from off to on punches.
    if (data.Enabled && _wasEnabled == false)
        tween::PunchScale(_button->Object(), {0.1f, 0.1f}, 0.22f);
    _wasEnabled = data.Enabled;
}

ModeButtonPresenter::ModeButtonPresenter(ModeButtonData data, ModeButtonView& view) : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(); });
}

void ModeButtonPresenter::SetEnabled(bool enabled) {
    Data().Enabled = enabled;
    GetModel().UpdateData();
}

void ModeButtonPresenter::OnButtonClicked() {
    // Pressing the lit button does nothing, so OnSelected is not raised again. Otherwise the flag
    // is set before the event, and a listener that asks IsEnabled gets true.
    if (Data().Enabled)
        return;
    SetEnabled(true);
    OnSelected();
}

GridToggleButtonPresenter::GridToggleButtonPresenter(GridToggleButtonData data, GridToggleButtonView& view)
    : _model(data), _view(view) {
    // Initialize comes first because UpdateDisplay and ButtonRef both use the button that OnInit
    // makes. The first state is drawn by hand, since the listener below hears just later changes.
    view.Initialize();
    view.UpdateDisplay({data.IsOn});
    Listen(_model.OnDataChanged, [this](const GridToggleButtonData& changed) {
        if (_view)
            _view->UpdateDisplay({changed.IsOn});
    });
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(); });
}

void GridToggleButtonPresenter::OnButtonClicked() {
    _model.UpdateData(GridToggleButtonData{!_model.Data().IsOn});
    OnToggleChanged(_model.Data().IsOn);
}

void PaletteHubView::OnInit() {
    ui::ScrollView& scroll = ui::AddScrollView(*this);
    scroll.GetBox().Stretch({.Left = 14.f, .Top = 14.f, .Right = 14.f, .Bottom = 14.f});
    ui::Layout& grid = ui::AddGrid(scroll, kTileButtonSize, 3, 10.f, ui::Insets::All(6.f));
    _grid = grid;
}

void PaletteHubView::UpdateDisplay(const PaletteHubData& data) {
    while (_itemViews.size() < data.Items.size()) {
        SceneObject& item = _grid->Object().AddChild("PaletteItem");
        item.Add<ui::Box>().SetSize(kTileButtonSize);
        _itemViews.emplace_back(item.Add<PaletteItemView>());
    }
}

PaletteHubPresenter::PaletteHubPresenter(std::shared_ptr<Model<PaletteHubData>> model, PaletteHubView& view)
    : Presenter(std::move(model), view) {
    OnDataChanged(Data());
    Listen(GetModel().OnDataChanged, [this](const PaletteHubData& data) { OnDataChanged(data); });
}

RuntimeTileRef PaletteHubPresenter::SelectedTile() const {
    for (const auto& item : _paletteItems)
        if (item->Data().IsSelected)
            return item->Data().AssetRef;
    return nullptr;
}

void PaletteHubPresenter::OnDataChanged(const PaletteHubData& data) {
    auto& views = View().PaletteItemViews();
    for (std::size_t index = 0; index < data.Items.size() && index < views.size(); ++index) {
        if (index < _paletteItems.size()) {
            // Overwrites the whole item, lit flag included, so after a refresh the selection is
            // the one in the hub's data.
            _paletteItems[index]->GetModel().UpdateData(data.Items[index]);
        } else {
            auto presenter = std::make_unique<PaletteItemPresenter>(
                std::make_shared<Model<PaletteItemData>>(data.Items[index]), *views[index]);
            presenter->Listen(presenter->OnClickedEvent,
                              [this](const PaletteItemData& item) { OnPaletteItemClicked(item); });
            _paletteItems.push_back(std::move(presenter));
        }
        views[index]->Show();
    }
    // After a drop from 8 items to 5, the presenters at 5, 6 and 7 stay and their views hide.
    for (std::size_t index = data.Items.size(); index < _paletteItems.size(); ++index)
        _paletteItems[index]->View().Hide();
}

void PaletteHubPresenter::OnPaletteItemClicked(const PaletteItemData& item) {
    // Compares addresses, not tiles: item is the clicked presenter's own data, so one entry lights
    // even if two hold the same tile. Passing a copy would light none.
    for (const auto& presenter : _paletteItems)
        presenter->SetSelected(&presenter->Data() == &item);
    OnTileSelected(item.AssetRef);
}

} // namespace velmora
