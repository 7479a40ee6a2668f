// The panel's lists keep one row view for each place and reuse it, rather than build the list anew each time its
// data changes.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"

#include <cstddef>
#include <fmt/format.h>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// Adds row views under the container until there are count, each on an object named the prefix and its place;
// prepare may add to a row's object before its view.
template <class RowView, class Prepare>
void GrowRows(std::vector<Handle<RowView>>& rows, SceneObject& container, std::size_t count, std::string_view prefix,
              Prepare prepare) {
    while (rows.size() < count) {
        SceneObject& row = container.AddChild(fmt::format("{}{}", prefix, rows.size()));
        row.Add<ui::Box>();
        prepare(row, rows.size());
        rows.push_back(row.Add<RowView>());
    }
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
