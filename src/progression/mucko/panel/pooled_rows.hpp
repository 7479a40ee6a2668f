// The panel's lists reuse one row view for each place, as every pooled list does, and bind a presenter to each.
#pragma once

#include "core/framework/view_pool.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// Adds row views under the container until there are count, each shown at once in a box of its own; prepare may add
// to a row's object before its view.
template <class RowView, class Prepare>
void GrowRows(std::vector<Handle<RowView>>& rows, SceneObject& container, std::size_t count, std::string_view prefix,
              Prepare prepare) {
    GrowViewPool(rows, container, count, prefix, [&prepare](SceneObject& row, std::size_t place) {
        row.Add<ui::Box>();
        prepare(row, place);
    });
}

template <class RowView>
void GrowRows(std::vector<Handle<RowView>>& rows, SceneObject& container, std::size_t count, std::string_view prefix) {
    GrowRows(rows, container, count, prefix, [](SceneObject&, std::size_t) {});
}

// Entry i goes to row view i, whose presenter is made on first use and handed the entry afterwards; the rows past the
// entries are hidden, not destroyed. The views must already be as many as the entries.
template <class RowPresenter, class Entry, class RowView>
void BindRows(std::vector<std::unique_ptr<RowPresenter>>& presenters, const std::vector<Entry>& entries,
              const std::vector<Handle<RowView>>& views) {
    std::size_t index = 0;
    for (; index < entries.size(); ++index) {
        if (index < presenters.size())
            presenters[index]->GetModel().UpdateData(entries[index]);
        else
            presenters.push_back(std::make_unique<RowPresenter>(entries[index], *views[index]));
        views[index]->Show();
    }
    for (; index < views.size(); ++index)
        views[index]->Hide();
}

} // namespace velmora
