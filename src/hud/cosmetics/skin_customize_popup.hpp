// The cosmetics shop: Cosmetic coins buy gamblers' skins and floor designs, the player shares the unlocked skins out
// among the gamblers and picks the floor. The gamblers change into their skins when the shop closes.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Label;
} // namespace ui

class CasinoFloorPanelPresenter;
class CasinoFloorPanelView;
class CurrencyPresenter;
class CurrencyView;
class SkinCapsulePresenter;
class SkinCapsuleView;
class SkinInfoPanelPresenter;
class SkinInfoPanelView;
struct SkinInfoPanelData;

class SkinCustomizePopup : public PopupBaseBehaviour {
public:
    // The slots of the skin row: skins past them are not offered.
    static constexpr int kCapsuleSlots = 21;

    explicit SkinCustomizePopup(SceneObject& object);
    ~SkinCustomizePopup() override;

    void OnContinued();
    void ClearGamblerSkinPreferences();
    void UpdateInfoPanel(const SkinInfoPanelData* data);
    void TryToUnlockSkin(SkinInfoPanelPresenter& panel);
    void TryToIncreaseSkinCount(const std::string& skinId);
    void TryToDecreaseSkinCount(const std::string& skinId);
    int GetDistributedSkinAmount(std::string_view skinId) const;
    void RefreshSkinCountText();
    void RefreshSkinCapsules();
    void RefreshFloorPanel();

    const OrderedMap<std::string, int>& Distribution() const { return _skinDistributionDict; }
    int DistributedTotal() const;
    SkinInfoPanelPresenter& InfoPanel() const { return *_skinInfoPanelPresenter; }
    CasinoFloorPanelPresenter& FloorPanel() const { return *_casinoFloorPanelPresenter; }
    const std::vector<std::unique_ptr<SkinCapsulePresenter>>& Capsules() const { return _skinPresenters; }
    const ui::Label& SkinCountText() const { return *_skinCountText; }
    const ui::Label& Hint() const { return *_hint; }

    Event<> _onInsufficientFunds;
    Event<> _onUnlockedSkin;
    Event<> _onGamblerCapacityReached;

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    // The pad's east leaves the shop as its continue button does; Escape and the pad's start do nothing here, as in
    // every popup. A dialog over the shop takes the press first.
    void LeaveOnPadBack();
    void OnInsufficientFunds();
    void BuildLayout();

    Handle<CurrencyView> _currencyView;
    Handle<SkinInfoPanelView> _skinInfoPanelView;
    Handle<CasinoFloorPanelView> _casinoFloorPanelView;
    Handle<ui::Label> _skinCountText;
    Handle<ui::Button> _continueButton;
    Handle<ui::Button> _skinResetButton;
    Handle<SceneObject> _capsuleGrid;
    Handle<ui::Label> _hint;
    std::vector<std::unique_ptr<SkinCapsulePresenter>> _skinPresenters;
    std::unique_ptr<CurrencyPresenter> _currencyPresenter;
    std::unique_ptr<CasinoFloorPanelPresenter> _casinoFloorPanelPresenter;
    std::unique_ptr<SkinInfoPanelPresenter> _skinInfoPanelPresenter;
    OrderedMap<std::string, int> _skinDistributionDict;
};

} // namespace velmora
