#include "hud/descriptions/description_hub.hpp"

namespace velmora {

DescriptionHubPresenter::DescriptionHubPresenter(DescriptionHubView& view) : Presenter(DescriptionHubData{}, view) {}

void DescriptionHubPresenter::InsertDescriptionAt(DescriptionFieldData descriptionFieldData, std::size_t index) {
    auto& entries = Data().Descriptions;
    const auto existing = std::ranges::find(entries, descriptionFieldData.FieldKey, &DescriptionFieldData::FieldKey);
    if (existing != entries.end())
        *existing = std::move(descriptionFieldData);
    else
        entries.insert(entries.begin() + std::min(index, entries.size()), std::move(descriptionFieldData));
    GetModel().UpdateData();
}

void DescriptionHubPresenter::RemoveDescriptionByKey(std::string_view key) {
    std::erase_if(Data().Descriptions, [key](const DescriptionFieldData& entry) { return entry.FieldKey == key; });
    GetModel().UpdateData();
}

void DescriptionHubPresenter::ClearAllDescriptions() {
    GetModel().UpdateData({});
}

void DescriptionHubPresenter::Push(const std::vector<DescriptionFieldData>& fields) {
    for (const DescriptionFieldData& field : fields)
        InsertDescriptionAt(field);
}

void DescriptionHubPresenter::Remove(const std::vector<DescriptionFieldData>& fields) {
    for (const DescriptionFieldData& field : fields)
        RemoveDescriptionByKey(field.FieldKey);
}

} // namespace velmora
