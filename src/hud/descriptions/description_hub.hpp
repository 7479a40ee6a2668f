// A keyed stack of tooltip cards, shown top to bottom.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class Box;
class Label;
} // namespace ui

// One card: a title over a body, both string-table entries. An empty key leaves its line empty.
class DescriptionFieldView : public BaseView<DescriptionFieldData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const DescriptionFieldData& data) override;

    const ui::Label& TitleText() const { return *_titleText; }
    const ui::Label& DescriptionText() const { return *_descriptionText; }

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _titleText;
    Handle<ui::Label> _descriptionText;
};

class DescriptionFieldPresenter : public Presenter<DescriptionFieldData, DescriptionFieldView> {
public:
    using Presenter::Presenter;
};

struct DescriptionHubData {
    // Index 0 is the top card.
    std::vector<DescriptionFieldData> Descriptions;
};

// Add it to a UI node: the cards are as wide as that node and hang from its top. Cards are pooled: there are as
// many as the most entries ever shown, and the ones not needed are hidden.
class DescriptionHubView : public BaseView<DescriptionHubData> {
public:
    using BaseView::BaseView;

    // Grows the pool to the number of entries; the presenter binds them.
    void UpdateDisplay(const DescriptionHubData& data) override;

    const std::vector<Handle<DescriptionFieldView>>& DescriptionFieldViews() const { return _descriptionFieldViews; }

    // Stands the cards beside that control, on the side of the screen with more room, until the stack empties;
    // without one they stand where the scene put them.
    void StandBeside(ui::Box& control);

protected:
    // Clears whatever cards a scene left under the container.
    void OnInit() override;
    void LateUpdate() override;

private:
    struct Place {
        Vec2 Anchor;
        Vec2 Pivot;
        Vec2 Position;
    };

    std::vector<Handle<DescriptionFieldView>> _descriptionFieldViews;
    Handle<ui::Box> _control;
    std::optional<Place> _home;
};

class DescriptionHubPresenter : public Presenter<DescriptionHubData, DescriptionHubView> {
public:
    explicit DescriptionHubPresenter(DescriptionHubView& view);

    // An entry with the same key is replaced where it stands, whatever the index.
    void InsertDescriptionAt(DescriptionFieldData descriptionFieldData, std::size_t index = 0);
    // Every entry with that key.
    void RemoveDescriptionByKey(std::string_view key);
    void ClearAllDescriptions();
    // The cards stand beside that control until the stack empties.
    void ShowBeside(const SceneObject& control);

    // Each goes on top in turn, so the last one ends highest.
    void Push(const std::vector<DescriptionFieldData>& fields);
    void Remove(const std::vector<DescriptionFieldData>& fields);

    std::size_t RowPresenterCount() const { return _descriptionFieldPresenters.size(); }

private:
    void OnDataChanged(const DescriptionHubData& data);

    std::vector<std::unique_ptr<DescriptionFieldPresenter>> _descriptionFieldPresenters;
};

} // namespace velmora
