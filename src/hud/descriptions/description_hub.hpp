// A keyed stack of tooltip cards, shown top to bottom.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"

namespace velmora {

struct DescriptionHubData {
    std::vector<DescriptionFieldData> Descriptions;
};

// Add it to a UI node: the cards are as wide as that node and hang from its top.
class DescriptionHubView : public BaseView<DescriptionHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const DescriptionHubData&) override {}
};

class DescriptionHubPresenter : public Presenter<DescriptionHubData, DescriptionHubView> {
public:
    explicit DescriptionHubPresenter(DescriptionHubView& view);

    // An entry with the same key is replaced where it stands.
    void InsertDescriptionAt(DescriptionFieldData descriptionFieldData, std::size_t index = 0);
    void RemoveDescriptionByKey(std::string_view key);
    void ClearAllDescriptions();

    // Each goes on top in turn, so the last one ends highest.
    void Push(const std::vector<DescriptionFieldData>& fields);
    void Remove(const std::vector<DescriptionFieldData>& fields);
};

} // namespace velmora
