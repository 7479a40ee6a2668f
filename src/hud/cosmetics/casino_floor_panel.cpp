/*
 * Lets the player browse floor designs in small pictures, see the price of a locked one, and
 * unlock or lay one. The presenter copies the chosen design from TileManager into the panel's
 * data, and each redraw sets lock, badge, price, picture and dots from it. A press on a dot
 * travels from the dot's presenter through the view's event to the panel's presenter, and ends in
 * ShowFloor just as the arrows do. The pictures are built one by one in a task started by OnInit,
 * so a redraw may come before they exist.
 */
#include "hud/cosmetics/casino_floor_panel.hpp"

#include "core/sound/audio_event.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "hud/cosmetics/skin_capsule.hpp"
#include "hud/cosmetics/skin_info_panel.hpp"
#include "hud/root/hud_box.hpp"

namespace velmora {
namespace {

// The picture, its frame, and the arrows beside it with a little air between: the width of the panel.
constexpr Vec2 kPreviewSize{440.f, 246.f};
constexpr float kFrameBorder = 20.f;
constexpr Vec2 kPictureSize = kPreviewSize + Vec2{2.f * kFrameBorder, 2.f * kFrameBorder};
constexpr float kArrowSize = 84.f;
// The arrows take 84 + 6 pixels on each side, 660 in all with the picture's 480; a narrower panel
// doesn't compile.
static_assert(kPictureSize.x + 2.f * (kArrowSize + 6.f) <= CasinoFloorPanelView::kSize.x);
constexpr float kDotSlot = 52.f;
constexpr float kDotsTop = kPictureSize.y + 10.f;
constexpr Vec2 kButtonSize{kPictureSize.x, 100.f};
// The dots start at 296 and end at 348; with 12 pixels of air and the button's 100, the panel must
// be at least 460 high.
static_assert(kDotsTop + kDotSlot + 12.f <= CasinoFloorPanelView::kSize.y - kButtonSize.y);
// The cells of a preview: enough to show the border, the base and a few strewn variants.
constexpr int kPreviewColumns = 9;
constexpr int kPreviewRows = 5;

// Gives -1 when no design has the id, and callers have to test for it before they index.
int IndexOf(const std::vector<CasinoGroundData>& floors, std::string_view id) {
    const auto found = std::ranges::find(floors, id, &CasinoGroundData::Id);
    return found == floors.end() ? -1 : static_cast<int>(found - floors.begin());
}

} // namespace

void MapIndexIndicatorView::OnInit() {
    HudBox(Object()).SetSize({kDotSlot, kDotSlot});
    ui::Button& button = Object().Add<ui::Button>("cosmetics.floor.dot", "");
    button.GetBox().SetSize({kDotSlot, kDotSlot});
    _button = button;
    ui::Image& dot = ui::AddImage(button, "cosmetics/floor_dot", {34.f, 34.f}, "Dot");
    dot.GetBox().Place(ui::kCenter, {}, {34.f, 34.f});
    dot.BlocksPointer = false;
    _dot = dot;
    // UpdateDisplay raises these events and reads the two flags straight afterwards, so it relies
    // on the handlers having run by then.
    Listen(_onSelected, [this] { _selected = true; });
    Listen(_onDeselected, [this] { _selected = false; });
    Listen(_onLocked, [this] { _locked = true; });
    Listen(_onUnlocked, [this] { _locked = false; });
}

void MapIndexIndicatorView::UpdateDisplay(const MapIndexIndicatorData& data) {
    _button->SetId("cosmetics.floor.dot." + data.MapId);
    data.IsSelected ? _onSelected() : _onDeselected();
    data.IsLocked ? _onLocked() : _onUnlocked();
    _dot->Art = Sprite(_selected ? "cosmetics/floor_dot_selected" : "cosmetics/floor_dot");
    _dot->Tint = _locked ? Color{0.62f, 0.55f, 0.7f, 1.f} : Color::White();
    _dot->GetBox().SetSize(_selected ? Vec2{42.f, 42.f} : Vec2{30.f, 30.f});
}

MapIndexIndicatorPresenter::MapIndexIndicatorPresenter(MapIndexIndicatorData data, MapIndexIndicatorView& view)
    : Presenter(std::move(data), view) {
    Listen(view.ButtonRef().OnClick, [this] { OnClicked(Data()); });
}

// Paints a design in small from its tile sprites, one image for each cell of a 9 by 5 grid. The
// cells are cut from size while the box stretches to its parent, so size must match the parent's
// inner area.
SceneObject& BuildFloorPreview(SceneObject& parent, const CasinoGroundData& floor, Vec2 size) {
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    const GroundLayout& layout = TileManager::Instance().Layout();
    ui::Box& box = ui::AddBox(parent, "Preview_" + floor.Id);
    box.Stretch();
    // Each tile is drawn one pixel larger than its cell and so overlaps its neighbours; clipping
    // cuts what sticks out at the right and lower edges.
    box.SetClipsChildren(true);
    const Vec2 cell{size.x / kPreviewColumns, size.y / kPreviewRows};
    const CellBounds bounds{{0, 0, 0}, {kPreviewColumns, kPreviewRows, 1}};
    for (const auto& [at, name] : LayDesign(floor.Look, bounds)) {
        const RuntimeTileRef tile = palette.Database.GetByName(name);
        if (!tile)
            continue;
        // At the panel's preview size a cell is about 48.9 by 49.2 pixels. World row 0 lands at 5
        // - 1 - 0 = 4, the lowest row of the picture, and row 4 at 0, the top.
        ui::Image& image = ui::AddImage(box, tile->GetSprite(), cell, "Tile");
        // World rows count upwards; the picture's go down.
        image.GetBox().Place(ui::kTopLeft,
                             {cell.x * static_cast<float>(at.x), cell.y * static_cast<float>(kPreviewRows - 1 - at.y)},
                             cell + Vec2{1.f, 1.f});
        image.GetBox().SetPivot(ui::kTopLeft);
        image.Tint = layout.FloorTint;
        image.BlocksPointer = false;
    }
    return box.Object();
}

void CasinoFloorPanelView::OnInit() {
    HudBox(Object()).SetSize(kSize);

    // The picture is the select button: pressing an unlocked design lays it.
    ui::Button& icon = Object().AddChild("Picture").Add<ui::Button>("cosmetics.floor.picture", "");
    icon.GetBox().Place(ui::kTop, {0.f, 0.f}, kPictureSize).SetPivot(ui::kTop);
    _iconButton = icon;
    const ui::Insets inside = ui::Insets::All(kFrameBorder);
    ui::Box& container = ui::AddBox(icon, "Floors");
    container.Stretch(inside);
    _mapContainer = container.Object();
    ui::Image& shade = ui::AddImage(icon, "cosmetics/floor_locked", kPreviewSize, "Locked");
    shade.GetBox().Stretch(inside);
    // Shade, fill, frame and badge let the pointer through to the picture's button, which also
    // answers while the design is locked.
    shade.BlocksPointer = false;
    _lockShade = shade;
    ui::Image& fill = ui::AddImage(icon, "cosmetics/unlock_fill", kPreviewSize, "Fill");
    fill.GetBox().Stretch(inside);
    fill.Fill = ui::FillMethod::Horizontal;
    fill.FillAmount = 0.f;
    fill.BlocksPointer = false;
    _fillImage = fill;
    ui::Image& frame = ui::AddImage(icon, "cosmetics/floor_frame", kPictureSize, "Frame");
    frame.GetBox().Stretch();
    frame.BlocksPointer = false;
    // The seal stands out over the frame's corner, short of the next arrow.
    ui::Image& badge = ui::AddImage(icon, "cosmetics/in_use", {120.f, 120.f}, "InUse");
    badge.GetBox().Place(ui::kTopRight, {6.f, -16.f}, {120.f, 120.f}).SetPivot(ui::kTopRight);
    badge.BlocksPointer = false;
    _inUseBadge = badge;

    const float arrowTop = (kPictureSize.y - kArrowSize) * 0.5f;
    ui::Button& previous = ui::AddButton(Object(), "cosmetics.floor.previous", "", "button.arrow.left");
    previous.GetBox().Place(ui::kTopLeft, {0.f, arrowTop}, {kArrowSize, kArrowSize}).SetPivot(ui::kTopLeft);
    _previousButton = previous;
    ui::Button& next = ui::AddButton(Object(), "cosmetics.floor.next", "", "button.arrow.right");
    next.GetBox().Place(ui::kTopRight, {0.f, arrowTop}, {kArrowSize, kArrowSize}).SetPivot(ui::kTopRight);
    _nextButton = next;

    ui::Layout& dots = ui::AddRow(Object(), 6.f);
    dots.GetBox().Place(ui::kTop, {0.f, kDotsTop}, {0.f, kDotSlot}).SetPivot(ui::kTop);
    dots.SetCrossAlign(ui::Align::Center);
    _mapIndexIndicatorContainer = dots.Object();

    // A long name shrinks its text rather than widening the button past the picture.
    const auto addButton = [this](std::string id, std::string key, std::string_view skin) -> ui::Button& {
        ui::Button& button = ui::AddButton(Object(), std::move(id), std::move(key), skin);
        button.GetBox().Place(ui::kBottom, {0.f, 0.f}, kButtonSize).SetPivot(ui::kBottom).FitContent(false, false);
        TextStyle style = button.GetLabel().Style();
        style.Wrap = false;
        style.MinSize = style.Size * 0.7f;
        button.GetLabel().SetStyle(style);
        return button;
    };
    // Both buttons share one place at the bottom edge; the lock handlers below keep exactly one of
    // them active.
    _selectButton = addButton("cosmetics.floor.select", "Cosmetics.UseFloor", "button.primary");
    _unlockButton = addButton("cosmetics.floor.price", "", "button.gold");

    // The handlers come in opposite pairs that set the same parts, so a redraw can raise either
    // one whatever was shown before.
    Listen(_onMapIsLocked, [this] {
        _lockShade->Object().SetActive(true);
        _unlockButton->Object().SetActive(true);
        _selectButton->Object().SetActive(false);
    });
    Listen(_onMapIsUnlocked, [this] {
        _lockShade->Object().SetActive(false);
        _unlockButton->Object().SetActive(false);
        _selectButton->Object().SetActive(true);
    });
    Listen(_onMapIsSelected, [this] {
        _inUseBadge->Object().SetActive(true);
        _selectButton->GetLabel().SetKey("Cosmetics.FloorInUse");
        _selectButton->SetInteractable(false);
    });
    Listen(_onMapIsUnselected, [this] {
        _inUseBadge->Object().SetActive(false);
        _selectButton->GetLabel().SetKey("Cosmetics.UseFloor");
        _selectButton->SetInteractable(true);
    });

    TileManager& tiles = TileManager::Instance();
    // Dots are made in the order of the design list, and UpdateDisplay matches dot and design by
    // index; the two must keep the same order.
    for (const CasinoGroundData& floor : tiles.GetAllCasinoGroundData()) {
        ui::Box& slot = ui::AddBox(*_mapIndexIndicatorContainer, "Dot");
        auto& view = slot.Object().Add<MapIndexIndicatorView>();
        auto& presenter = *_mapIndexIndicators.emplace_back(std::make_unique<MapIndexIndicatorPresenter>(
            MapIndexIndicatorData{.MapId = floor.Id, .IsLocked = !tiles.IsMapUnlocked(floor.Id)}, view));
        Listen(presenter.OnClicked, [this](const MapIndexIndicatorData& data) { TryToJumpIndex(data); });
    }
    Start(LoadPreviewsAsync());
}

void CasinoFloorPanelView::UpdateDisplay(const CasinoFloorPanelData& data) {
    data.IsMapLocked ? _onMapIsLocked() : _onMapIsUnlocked();
    data.IsMapSelected ? _onMapIsSelected() : _onMapIsUnselected();
    _unlockButton->GetLabel().SetText(CosmeticPriceText(data.MapPrice));

    const TileManager& tiles = TileManager::Instance();
    const std::vector<CasinoGroundData> floors = tiles.GetAllCasinoGroundData();
    const int shown = IndexOf(floors, data.MapId);
    // Pops only on a move from one known design to another: 1 to 2 does, while -1 to 0 or a redraw
    // of 2 does not. Complete brings a running pop to its end, so the next one starts from the
    // resting scale and quick browsing doesn't add up.
    if (shown != _shownIndex && _shownIndex >= 0 && shown >= 0) {
        _pop.Complete();
        _pop = tween::PunchScale(*_mapContainer, {0.04f, 0.04f}, 0.25f);
    }
    // Stored before ShowPreviews, which reads it, and after the comparison above, which needs the
    // old value.
    _shownIndex = shown;
    ShowPreviews();
    const std::optional<std::string> active = tiles.GetActiveMapID();
    // Stops at the shorter list, so neither is read past its end. With no active map the optional
    // equals no id and no dot is active.
    for (std::size_t index = 0; index < _mapIndexIndicators.size() && index < floors.size(); ++index) {
        MapIndexIndicatorPresenter& dot = *_mapIndexIndicators[index];
        dot.GetModel().UpdateData({.MapId = floors[index].Id,
                                   .IsSelected = static_cast<int>(index) == shown,
                                   .IsActive = active == floors[index].Id,
                                   .IsLocked = !tiles.IsMapUnlocked(floors[index].Id)});
    }
}

// Previews stand in the order of the designs, so one index serves both. While they load, the list
// is shorter: with index 3 chosen and two previews made, both stay hidden. An index of -1 hides
// all.
void CasinoFloorPanelView::ShowPreviews() {
    for (std::size_t index = 0; index < _previewInstances.size(); ++index)
        if (_previewInstances[index])
            _previewInstances[index]->SetActive(static_cast<int>(index) == _shownIndex);
}

const SceneObject* CasinoFloorPanelView::ShownPreview() const {
    if (_shownIndex < 0 || _shownIndex >= static_cast<int>(_previewInstances.size()))
        return nullptr;
    return _previewInstances[static_cast<std::size_t>(_shownIndex)].Get();
}

Task<> CasinoFloorPanelView::LoadPreviewsAsync() {
    // Empties the list first, so a second run doesn't append behind the old previews and shift
    // their indexes.
    ReleaseAllPreviews();
    for (const CasinoGroundData& floor : TileManager::Instance().GetAllCasinoGroundData()) {
        // One design a frame, so that opening the game never waits on all of them at once.
        co_await Yield(LoopPhase::Update);
        SceneObject& preview = BuildFloorPreview(*_mapContainer, floor, kPreviewSize);
        // Hidden from the start; otherwise each new design would show along with the chosen one
        // until the next ShowPreviews.
        preview.SetActive(false);
        _previewInstances.emplace_back(preview);
    }
    // Those made after the last redraw show only when it is theirs to show.
    ShowPreviews();
}

void CasinoFloorPanelView::ReleaseAllPreviews() {
    for (const Handle<SceneObject>& preview : _previewInstances)
        if (preview)
            preview->Destroy();
    _previewInstances.clear();
}

void CasinoFloorPanelView::TryToJumpIndex(const MapIndexIndicatorData& data) {
    OnTryJumpToMapIndex(data.MapId);
}

// An earlier fill is killed first, so two don't drive the same image. onComplete is moved on to
// StartUnlockFill and must not be used here afterwards.
void CasinoFloorPanelView::StartUnlockTween(std::function<void()> onComplete) {
    _unlockTween.Kill();
    _onStartToUnlock();
    _unlockTween = StartUnlockFill(*this, _fillImage, _unlockDuration, _unlockDelay, std::move(onComplete));
}

void CasinoFloorPanelView::StopUnlockTween() {
    StopUnlockFill(_unlockTween, *_fillImage, _onUnlockCancel);
}

CasinoFloorPanelPresenter::CasinoFloorPanelPresenter(CasinoFloorPanelData data, CasinoFloorPanelView& view)
    : Presenter(std::move(data), view) {
    Listen(view.NextButton().OnClick, [this] { OnNextButtonClicked(); });
    Listen(view.PreviousButton().OnClick, [this] { OnPreviousButtonClicked(); });
    // The price button doesn't charge: it opens the info panel with the price, and paying is left
    // to Unlock.
    Listen(view.UnlockButton().OnClick, [this] { ShowFloorWhenLocked(); });
    Listen(view.IconButton().OnClick, [this] {
        if (!Data().IsMapLocked)
            OnSelectToggleClicked();
        else
            ShowFloorWhenLocked();
    });
    Listen(view.SelectButton().OnClick, [this] { OnSelectToggleClicked(); });
    Listen(view.OnTryJumpToMapIndex, [this](const std::string& mapId) { TryJumpToMapIndex(mapId); });
}

void CasinoFloorPanelPresenter::SetActivation(bool isActive) {
    isActive ? View().Show() : View().Hide();
}

// The data is filled and drawn once before the info panel is asked for, because both info methods
// read MapId from it, and the locked one MapPrice too.
void CasinoFloorPanelPresenter::ShowFloor(const CasinoGroundData& floor) {
    const TileManager& tiles = TileManager::Instance();
    Data().MapId = floor.Id;
    Data().IsMapSelected = tiles.GetActiveMapID() == floor.Id;
    Data().IsMapLocked = !tiles.IsMapUnlocked(floor.Id);
    Data().MapPrice = floor.Price;
    Data().MapName = floor.NameData;
    Data().MapDesc = floor.DescriptionData;
    GetModel().UpdateData();
    Data().IsMapLocked ? ShowFloorWhenLocked() : ShowFloorWhenUnlocked();
}

void CasinoFloorPanelPresenter::Browse(int step) {
    const std::vector<CasinoGroundData> floors = TileManager::Instance().GetAllCasinoGroundData();
    // An empty list would make the modulo below divide by zero.
    if (floors.empty())
        return;
    const int count = static_cast<int>(floors.size());
    const int at = IndexOf(floors, Data().MapId);
    // From no known floor, next shows the first and previous the last.
    const int from = at < 0 ? (step > 0 ? count - 1 : 0) : at;
    PlaySound("ui.tick");
    // Wraps round at both ends. Adding count keeps the sum from going negative, as % keeps the
    // sign in C++: with 4 designs, back from 0 is (0 - 1 + 4) % 4 = 3, and on from 3 is 8 % 4 = 0.
    ShowFloor(floors[static_cast<std::size_t>((from + step + count) % count)]);
}

void CasinoFloorPanelPresenter::OnNextButtonClicked() {
    Browse(1);
}

void CasinoFloorPanelPresenter::OnPreviousButtonClicked() {
    Browse(-1);
}

void CasinoFloorPanelPresenter::TryJumpToMapIndex(const std::string& mapId) {
    const CasinoGroundData* floor = TileManager::Instance().GetMapReferenceById(mapId);
    if (!floor)
        return;
    PlaySound("ui.tick");
    ShowFloor(*floor);
}

// Only turns a design on: a press on the one in use returns early. The lock isn't tested here, as
// the picture's listener tests it and the select button is hidden on a locked design.
void CasinoFloorPanelPresenter::OnSelectToggleClicked() {
    if (Data().IsMapSelected)
        return;
    ShowFloorWhenUnlocked();
    // Marked in use and drawn before the tile change is started, so the badge and button don't
    // wait for the floor.
    Data().IsMapSelected = true;
    GetModel().UpdateData();
    PlaySound("shop.upgrade");
    TileManager::Instance().StartSetActiveTileMap(Data().MapId);
}

// Opens the design but doesn't lay it; that takes a press on select. The lock is cleared in the
// data and drawn before Pay, and the info panel follows last in its unlocked form.
void CasinoFloorPanelPresenter::Unlock() {
    View().StopUnlockTween();
    View()._onUnlockComplete();
    Data().IsMapLocked = false;
    GetModel().UpdateData();
    CosmeticPurchase(Data().MapPrice, "Cosmetic_CasinoGround", "Ground_" + Data().MapId).Pay();
    ShowFloorWhenUnlocked();
}

// info lives on the stack and goes out by pointer, so a listener has to copy what it wants to
// keep. When the id is unknown the panel is still asked for, with neither text filled in.
void CasinoFloorPanelPresenter::ShowFloorWhenUnlocked() {
    SkinInfoPanelData info;
    info.ShowIcon = false;
    if (const CasinoGroundData* floor = TileManager::Instance().GetMapReferenceById(Data().MapId)) {
        info.UpperTitle = floor->NameData;
        info.LowerDesc = floor->DescriptionData;
    }
    info.IsGamblerSkin = false;
    info.IsLocked = false;
    info.BindId = Data().MapId;
    OnShowSkinInfoPanel(&info);
}

void CasinoFloorPanelPresenter::ShowFloorWhenLocked() {
    SkinInfoPanelData info;
    info.ShowIcon = false;
    // The price takes the place that the name has in the unlocked form, and the rarity goes below
    // it.
    info.UpperTitle = LocalizedEntryData{"Cosmetics.Price"}.With("price", CosmeticPriceText(Data().MapPrice));
    info.UpperDesc = {RarityKey(Data().MapRarity), {}};
    info.IsGamblerSkin = false;
    info.IsLocked = true;
    info.BindId = Data().MapId;
    // Raised for every look at a locked design, browsing included, since ShowFloor comes through
    // here as well as clicks.
    View()._onLockClick();
    OnShowSkinInfoPanel(&info);
}

} // namespace velmora
