// The VIP-token store by machine kind: one row per kind on the floor, its icon and the tokens it holds of how many.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "core/utility/money.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Image;
class Label;
class Layout;
} // namespace ui

struct SlotMachineTokenCapacityRowData {
    std::string Icon;
    Money CurrentValue = 0;
    Money MaxCapacity = 0;
};

class SlotMachineTokenCapacityRowView : public BaseView<SlotMachineTokenCapacityRowData> {
public:
    SlotMachineTokenCapacityRowView(SceneObject& object, ui::Image* icon, ui::Label* capacity, ui::Image* gauge);

    void UpdateDisplay(const SlotMachineTokenCapacityRowData& data) override;
    const ui::Label* CapacityText() const { return _capacityText.Get(); }

private:
    Handle<ui::Image> _iconImage;
    Handle<ui::Label> _capacityText;
    Handle<ui::Image> _gauge;
};

using SlotMachineTokenCapacityRowPresenter =
    Presenter<SlotMachineTokenCapacityRowData, SlotMachineTokenCapacityRowView>;

class VipTokenStatusPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    // Shown and hidden alike; rows are kept and reused by index.
    const std::vector<std::unique_ptr<SlotMachineTokenCapacityRowPresenter>>& RowPresenters() const {
        return _rowPresenters;
    }

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void RefreshRowViews();
    SlotMachineTokenCapacityRowView& MakeRowView();
    void OnCloseInteraction();

    ui::Layout* _rowParent = nullptr;
    std::vector<std::unique_ptr<SlotMachineTokenCapacityRowPresenter>> _rowPresenters;
    std::vector<Handle<SlotMachineTokenCapacityRowView>> _rowViews;
};

} // namespace velmora
