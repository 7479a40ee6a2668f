// The info tab's page of passive skills: one row for each passive that the bought skill-tree nodes grant, keyed by
// its id so that a later grant of the same passive takes the earlier row's place.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "engine/base/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Image;
class Label;
} // namespace ui

struct PassiveSkillData {
    // Compared exactly, letter case included.
    std::string SkillKeyID;
    std::string Name;
    DescriptionFieldData Description;
    Sprite Icon;
    bool IsActive = false;
};

struct PassiveSkillsHubData {
    std::vector<PassiveSkillData> SkillDataList;
};

class PassiveSkillView : public BaseView<PassiveSkillData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PassiveSkillData& data) override;
    const ui::Label& TitleText() const { return *_titleText; }
    const ui::Label& DescriptionText() const { return *_descriptionText; }

protected:
    void OnInit() override;

private:
    std::vector<Handle<ui::Image>> _iconList;
    Handle<ui::Label> _titleText;
    Handle<ui::Label> _descriptionText;
};

using PassiveSkillPresenter = Presenter<PassiveSkillData, PassiveSkillView>;

class PassiveSkillsHubView : public BaseView<PassiveSkillsHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PassiveSkillsHubData& data) override;
    bool IsShowingEmpty() const;

    // Pooled per place; it only grows.
    std::vector<Handle<PassiveSkillView>> PassiveSkillViews;

protected:
    void OnInit() override;

private:
    Handle<SceneObject> _skillsContainer;
    Handle<SceneObject> _emptyNote;
};

class PassiveSkillsHubPresenter : public Presenter<PassiveSkillsHubData, PassiveSkillsHubView> {
public:
    PassiveSkillsHubPresenter(PassiveSkillsHubData data, PassiveSkillsHubView& view);

    void SetActivation(bool active);
    // Replaces the row with the same key where it stands, or adds one at the end.
    void InsertPassiveSkill(PassiveSkillData row);
    void RemovePassiveSkillByID(const std::string& skillID);
    void ResetPassiveSkills();
    // Binds the rows again without redrawing the page.
    void PingForUpdates() { BindRows(); }

    const std::vector<std::unique_ptr<PassiveSkillPresenter>>& RowPresenters() const { return _passiveSkillPresenters; }

private:
    void BindRows();

    std::vector<std::unique_ptr<PassiveSkillPresenter>> _passiveSkillPresenters;
};

} // namespace velmora
