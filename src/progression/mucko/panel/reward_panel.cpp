/*
 * Shows a win's prizes as pooled rows under a headline, with a mascot that bounces while the panel
 * is shown. The data covers only the rows: the view grows them and the presenter binds them, while
 * the headline is set separately through ShowTitleFor and stays until the next call.
 */
#include "progression/mucko/panel/reward_panel.hpp"

#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"
#include "progression/mucko/panel/pooled_rows.hpp"

namespace velmora {

void RewardPanelView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Image& frame = ui::AddPanel(Object(), "mucko.table", "Frame");
    frame.GetBox().Stretch();
    ui::Label& title = ui::AddLabel(Object(), "Mucko.YouWin", "title");
    title.SetStyle(MuckoPanelTextStyle("title", look.TableTitleSize * 1.3f));
    title.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop).SetPosition({0.f, 26.f});
    title.GetBox().SetSize({0.f, look.TableTitleSize * 1.7f});
    ui::Layout& column = ui::AddColumn(Object(), 14.f);
    column.SetCrossAlign(ui::Align::Stretch);
    // Starts below the title: at a title size of 44 its box ends at 26 + 74.8 = 100.8 and the rows
    // begin at 124.8.
    column.GetBox().Stretch({26.f, 50.f + look.TableTitleSize * 1.7f, 26.f, 30.f});
    // The machine's mascot cheers under the prizes.
    const float mascotSize = look.RewardMascotSize;
    ui::Image& mascot = ui::AddImage(Object(), Sprite(look.RewardMascot), {mascotSize, mascotSize}, "Mascot");
    mascot.GetBox().Place(ui::kBottom, {0.f, -40.f}, {mascotSize, mascotSize}).SetPivot(ui::kBottom);
    mascot.PreserveAspect = true;
    mascot.BlocksPointer = false;
    _title = title;
    _container = column;
    _mascot = mascot;
}

void RewardPanelView::OnShow() {
    BaseView::OnShow();
    // A punch still running is brought to its end first, so that the new one starts from the
    // title's resting scale.
    _pop.Complete();
    _pop = tween::PunchScale(_title->Object(), {0.2f, 0.2f}, 0.4f);
    _cheer.Kill();
    // The killed loop may have stopped in mid-bounce; without this reset the next one would take
    // that distorted scale as its base.
    _mascot->Object().SetLocalScale(1.f);
    _cheer = tween::PunchScale(_mascot->Object(), {0.12f, -0.1f}, 0.6f).SetLoops(Tween::kForever);
}

void RewardPanelView::OnHide() {
    // The cheer loops forever and has no end of its own, so hiding has to stop it.
    _cheer.Kill();
    BaseView::OnHide();
}

// Tests run from the highest threshold down and the first match wins: 12 cells give Mucko_Win10, 4
// give Mucko_Win3, and 2 fall through to the plain headline.
void RewardPanelView::ShowTitleFor(int matchCount) {
    // The more cells a win covers, the louder its headline.
    const char* key = matchCount >= 15   ? "Mucko_Win15"
                      : matchCount >= 10 ? "Mucko_Win10"
                      : matchCount >= 5  ? "Mucko_Win5"
                      : matchCount >= 3  ? "Mucko_Win3"
                                         : "Mucko.YouWin";
    _title->SetKey(key);
}

void RewardPanelView::UpdateDisplay(const RewardPanelData& data) {
    GrowRows(_rows, _container->Object(), data.RewardInfoDataList.size(), "Reward");
}

RewardPanelPresenter::RewardPanelPresenter(RewardPanelData data, RewardPanelView& view)
    : Presenter(std::move(data), view) {
    Listen(GetModel().OnDataChanged, [this](const RewardPanelData&) { Refresh(); });
    Refresh();
}

void RewardPanelPresenter::Refresh() {
    // Rows beyond the current prizes are hidden and kept, so a smaller win after a larger one
    // leaves none of the old prizes on show.
    BindRows(_rows, Data().RewardInfoDataList, View().RewardInfoFields());
}

} // namespace velmora
