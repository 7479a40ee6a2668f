// The cosmetics shop's info panel, shared by gamblers' skins and floor designs: up to four texts, an icon, how many
// gamblers are to wear the skin with plus and minus buttons that repeat while held, and an unlock button.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tasks/task.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

struct SkinInfoPanelData {
    bool ShowIcon = true;
    SpriteRef Icon;
    LocalizedEntryData UpperTitle;
    LocalizedEntryData UpperDesc;
    LocalizedEntryData LowerTitle;
    LocalizedEntryData LowerDesc;
    int Amount = 0;
    bool IsLocked = true;
    // A skin id or a floor id.
    std::string BindId;
    bool IsGamblerSkin = true;
};

class SkinInfoPanelView : public BaseView<SkinInfoPanelData> {
public:
    using BaseView::BaseView;

    static constexpr Vec2 kSize{660.f, 340.f};

    void UpdateDisplay(const SkinInfoPanelData& data) override;

    ui::Button& UnlockButton() const { return *_unlockButton; }
    ui::Button& MinusButton() const { return *_minusButton; }
    ui::Button& PlusButton() const { return *_plusButton; }
    // Upper title, upper description, lower title, lower description.
    const ui::Label& TextField(int index) const { return *_fields.at(static_cast<std::size_t>(index)); }
    const ui::Label& AmountField() const { return *_amountField; }
    const ui::Image& IconImage() const { return *_iconImage; }

    SpriteRef _defaultIcon{"cosmetics/mystery"};

    Event<> _onLocked;
    Event<> _onUnlocked;
    Event<> _onShowingGambler;
    Event<> _onShowingFloor;

protected:
    void OnInit() override;

private:
    std::array<Handle<ui::Label>, 4> _fields;
    Handle<ui::Label> _amountField;
    Handle<SceneObject> _iconField;
    Handle<ui::Image> _iconImage;
    Handle<SceneObject> _countRow;
    Handle<ui::Button> _plusButton;
    Handle<ui::Button> _minusButton;
    Handle<ui::Button> _unlockButton;
    Handle<ui::Label> _unlockPrice;
};

class SkinInfoPanelPresenter : public Presenter<SkinInfoPanelData, SkinInfoPanelView> {
public:
    static constexpr float RepeatGapSeconds = 0.1f;

    SkinInfoPanelPresenter(SkinInfoPanelData data, SkinInfoPanelView& view);

    // Null takes the defaults and hides the panel. Showing something else stops a held plus or minus, so that a
    // repeat never carries over to another skin or to a floor.
    void UpdateData(const SkinInfoPanelData* data);
    void SetActive(bool isActive);
    void UpdateAmount(int amount);
    void IncrementSkinCount();
    void DecrementSkinCount();

    void StartIncreasing();
    void StopIncreasing();
    void StartDecreasing();
    void StopDecreasing();
    void StopRepeating();
    bool IsRepeating() const { return _increaseCts.IsRunning() || _decreaseCts.IsRunning(); }

    Event<const std::string&> OnTryToIncreaseSkinCount;
    Event<const std::string&> OnTryToDecreaseSkinCount;
    Event<SkinInfoPanelPresenter&> OnTryToUnlock;

private:
    Task<> RepeatActionAsync(bool increase);

    Job _increaseCts;
    Job _decreaseCts;
};

} // namespace velmora
