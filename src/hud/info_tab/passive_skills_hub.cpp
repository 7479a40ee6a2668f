/*
 * Shows the granted passive skills as a scrolling list, or a centred note when there are none. The
 * hub's presenter owns the list: inserting, removing and resetting each change it and then call
 * UpdateData, which leads to BindRows. The hub's view grows a pool of row views, and BindRows
 * pairs each row of data with the view at the same index. Views and row presenters are kept when
 * the list shrinks, so spare ones are hidden and used again later.
 */
#include "hud/info_tab/passive_skills_hub.hpp"

#include "core/framework/view_pool.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/ui/build.hpp"
#include "hud/info_tab/info_tab_look.hpp"
#include "hud/root/hud_box.hpp"

#include <algorithm>

namespace velmora {

void PassiveSkillView::OnInit() {
    const InfoTabLook& look = InfoTabLook::Current();
    ui::Box& box = HudBox(Object());
    // Only the height follows the content, so a longer description makes the row taller and not
    // wider.
    box.FitContent(false, true);
    ui::Image& frame = Object().Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel.inset"));
    frame.BlocksPointer = false;

    ui::Layout& row = Object().Add<ui::Layout>(ui::Layout::Kind::Row, 20.f, ui::Insets::Symmetric(22.f, 10.f));
    row.SetCrossAlign(ui::Align::Center);
    ui::Image& icon = ui::AddImage(row, {}, {look.RowIconSize, look.RowIconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    _iconList.emplace_back(icon);

    ui::Layout& texts = ui::AddColumn(row, 4.f);
    // Takes the width that the icon leaves over, which gives the wrapped texts a definite width to
    // work out their height from.
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    ui::Label& title = ui::AddText(texts, "", "heading");
    // Changes a copy of the style, so the heading keeps everything but its size.
    TextStyle titleStyle = title.Style();
    titleStyle.Size = look.RowNameSize;
    title.SetStyle(titleStyle);
    title.GetBox().FitContent(false, true);
    _titleText = title;
    ui::Label& description = ui::AddText(texts, "", "caption");
    description.GetBox().FitContent(false, true);
    FollowLargerFonts(description);
    _descriptionText = description;
}

void PassiveSkillView::UpdateDisplay(const PassiveSkillData& data) {
    _titleText->SetEntry(data.Description.Title);
    _descriptionText->SetEntry(data.Description.Description);
    for (const Handle<ui::Image>& icon : _iconList)
        icon->Art = data.Icon;
}

void PassiveSkillsHubView::OnInit() {
    Object().DestroyChildren();
    HudBox(Object()).Stretch();
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    ui::Layout& column = ui::AddColumn(scroll, InfoTabLook::Current().Spacing, ui::Insets{4.f, 4.f, 30.f, 4.f});
    column.SetCrossAlign(ui::Align::Stretch);
    // Row views are added under the scroll view's content, so they move with it; the empty note is
    // a child of the page itself and stays put.
    _skillsContainer = scroll.Content();

    // What an empty page says instead of nothing.
    ui::Layout& empty = ui::AddColumn(Object(), 18.f, ui::Insets::All(40.f));
    // Fills the page and does not shrink to its content, since centring needs the spare room.
    empty.GetBox().Stretch().FitContent(false, false);
    empty.SetMainAlign(ui::Align::Center).SetCrossAlign(ui::Align::Center);
    ui::Image& picture = ui::AddImage(empty, "info_tab/empty_perks", {220.f, 220.f}, "Picture");
    picture.PreserveAspect = true;
    picture.BlocksPointer = false;
    ui::Label& note = ui::AddLabel(empty, "InfoTab.Passives.Empty", "body");
    TextStyle style = note.Style();
    style.Align = TextAlign::Center;
    note.SetStyle(style);
    note.GetBox().SetSize({560.f, 0.f}).FitContent(false, true);
    FollowLargerFonts(note);
    _emptyNote = empty.Object();
    // Hidden until UpdateDisplay has seen the list, so the note does not show before there is data
    // to judge by.
    _emptyNote->SetActive(false);
}

bool PassiveSkillsHubView::IsShowingEmpty() const {
    // False as well before OnInit has set the handle.
    return _emptyNote && _emptyNote->IsActiveSelf();
}

void PassiveSkillsHubView::UpdateDisplay(const PassiveSkillsHubData& data) {
    // Makes sure there is a view for each row, which BindRows depends on when it indexes the pool.
    GrowViewPool(PassiveSkillViews, *_skillsContainer, data.SkillDataList.size(), "PassiveSkill");
    _emptyNote->SetActive(data.SkillDataList.empty());
}

PassiveSkillsHubPresenter::PassiveSkillsHubPresenter(PassiveSkillsHubData data, PassiveSkillsHubView& view)
    : Presenter(std::move(data), view) {
    // Rows passed to the constructor are not bound here; that waits for the next data change or a
    // PingForUpdates.
    Listen(GetModel().OnDataChanged, [this] { BindRows(); });
}

void PassiveSkillsHubPresenter::SetActivation(bool active) {
    active ? View().Show() : View().Hide();
}

void PassiveSkillsHubPresenter::InsertPassiveSkill(PassiveSkillData row) {
    std::vector<PassiveSkillData>& rows = Data().SkillDataList;
    // Replacing in place keeps one row per key and leaves the order as it was. Granting A, B and
    // then A again gives the new A first and B second.
    const auto found = std::ranges::find(rows, row.SkillKeyID, &PassiveSkillData::SkillKeyID);
    if (found == rows.end())
        rows.push_back(std::move(row));
    else
        *found = std::move(row);
    GetModel().UpdateData();
}

void PassiveSkillsHubPresenter::RemovePassiveSkillByID(const std::string& skillID) {
    // An unknown id removes nothing, yet the update below still runs.
    std::erase_if(Data().SkillDataList, [&skillID](const PassiveSkillData& row) { return row.SkillKeyID == skillID; });
    GetModel().UpdateData();
}

void PassiveSkillsHubPresenter::ResetPassiveSkills() {
    Data().SkillDataList.clear();
    GetModel().UpdateData();
}

// Row presenters are created on first need and reused by index, so one presenter may show
// different skills over time.
void PassiveSkillsHubPresenter::BindRows() {
    PassiveSkillsHubView& view = View();
    const std::vector<PassiveSkillData>& rows = Data().SkillDataList;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index < _passiveSkillPresenters.size())
            _passiveSkillPresenters[index]->GetModel().UpdateData(rows[index]);
        else
            _passiveSkillPresenters.push_back(
                std::make_unique<PassiveSkillPresenter>(rows[index], *view.PassiveSkillViews[index]));
        view.PassiveSkillViews[index]->Show();
    }
    // After a drop from three rows to one, this hides views 1 and 2 but keeps their presenters.
    // The next insert gives presenter 1 the new data and shows its view again.
    for (std::size_t index = rows.size(); index < _passiveSkillPresenters.size(); ++index)
        view.PassiveSkillViews[index]->Hide();
}

} // namespace velmora
