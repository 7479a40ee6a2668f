// The floor half of the cosmetics shop: browses the floor designs round and round with a picture of each, one dot a
// design, and makes an unlocked design the casino's floor. Texts and the purchase go through the shared info panel.
#pragma once

#include "characters/body/gambler_skin_data.hpp"
#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

struct CasinoGroundData;
struct SkinInfoPanelData;

struct CasinoFloorPanelData {
    std::string MapId;
    bool IsMapSelected = false;
    bool IsMapLocked = false;
    LocalizedEntryData MapName;
    LocalizedEntryData MapDesc;
    int MapPrice = 0;
    // Floor designs are sold without a rarity.
    skins::CosmeticRarity MapRarity = skins::CosmeticRarity::Common;
};

struct MapIndexIndicatorData {
    std::string MapId;
    bool IsSelected = false;
    // Not shown: the dot of the floor in use looks like the others.
    bool IsActive = false;
    bool IsLocked = false;
};

class MapIndexIndicatorView : public BaseView<MapIndexIndicatorData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MapIndexIndicatorData& data) override;
    ui::Button& ButtonRef() const { return *_button; }

    Event<> _onSelected;
    Event<> _onDeselected;
    Event<> _onLocked;
    Event<> _onUnlocked;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Image> _dot;
    bool _selected = false;
    bool _locked = false;
};

class MapIndexIndicatorPresenter : public Presenter<MapIndexIndicatorData, MapIndexIndicatorView> {
public:
    MapIndexIndicatorPresenter(MapIndexIndicatorData data, MapIndexIndicatorView& view);

    Event<const MapIndexIndicatorData&> OnClicked;
};

// A design laid out in a few cells, as it covers the casino.
SceneObject& BuildFloorPreview(SceneObject& parent, const CasinoGroundData& floor, Vec2 size);

class CasinoFloorPanelView : public BaseView<CasinoFloorPanelData> {
public:
    using BaseView::BaseView;

    static constexpr Vec2 kSize{660.f, 460.f};

    void UpdateDisplay(const CasinoFloorPanelData& data) override;
    Task<> LoadPreviewsAsync();
    void ReleaseAllPreviews();
    void TryToJumpIndex(const MapIndexIndicatorData& data);
    void StartUnlockTween(std::function<void()> onComplete);
    void StopUnlockTween();

    ui::Button& NextButton() const { return *_nextButton; }
    ui::Button& PreviousButton() const { return *_previousButton; }
    ui::Button& SelectButton() const { return *_selectButton; }
    ui::Button& UnlockButton() const { return *_unlockButton; }
    ui::Button& IconButton() const { return *_iconButton; }
    // The browsed design's picture, or null while it is still being made.
    const SceneObject* ShownPreview() const;
    std::size_t PreviewCount() const { return _previewInstances.size(); }

    Event<const std::string&> OnTryJumpToMapIndex;

    float _unlockDuration = 1.0f;
    float _unlockDelay = 0.3f;
    Event<> _onMapIsLocked;
    Event<> _onMapIsUnlocked;
    Event<> _onMapIsSelected;
    Event<> _onMapIsUnselected;
    Event<> _onStartToUnlock;
    Event<> _onUnlockComplete;
    Event<> _onUnlockCancel;
    Event<> _onLockClick;
    Event<> _onInSufficientFundsClick;

protected:
    void OnInit() override;

private:
    void ShowPreviews();

    Handle<ui::Button> _nextButton;
    Handle<ui::Button> _previousButton;
    Handle<ui::Button> _selectButton;
    Handle<ui::Button> _unlockButton;
    Handle<ui::Button> _iconButton;
    Handle<ui::Image> _fillImage;
    Handle<ui::Image> _lockShade;
    Handle<ui::Image> _inUseBadge;
    Handle<SceneObject> _mapContainer;
    Handle<SceneObject> _mapIndexIndicatorContainer;
    std::vector<std::unique_ptr<MapIndexIndicatorPresenter>> _mapIndexIndicators;
    std::vector<Handle<SceneObject>> _previewInstances;
    Tween _unlockTween;
    Tween _pop;
    int _shownIndex = -1;
};

class CasinoFloorPanelPresenter : public Presenter<CasinoFloorPanelData, CasinoFloorPanelView> {
public:
    CasinoFloorPanelPresenter(CasinoFloorPanelData data, CasinoFloorPanelView& view);

    void SetActivation(bool isActive);
    // Pays the price; the caller has checked the balance. The design is not laid on the floor by buying it.
    void Unlock();
    void ShowFloorWhenLocked();
    void ShowFloorWhenUnlocked();
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();
    void TryJumpToMapIndex(const std::string& mapId);
    void OnSelectToggleClicked();

    Event<> OnInsufficientFunds;
    Event<const SkinInfoPanelData*> OnShowSkinInfoPanel;

private:
    void ShowFloor(const CasinoGroundData& floor);
    void Browse(int step);
};

} // namespace velmora
