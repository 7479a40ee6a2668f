/*
 * Lays out a match count and a payout text side by side and fills both from the row's data. The
 * labels are created once in OnInit, and later updates only replace their text.
 */
#include "progression/mucko/panel/info_row_content.hpp"

#include "engine/assets/assets.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

#include <fmt/format.h>

namespace velmora {

void InfoRowContentView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize({0.f, look.PayoutEntryHeight});
    ui::Layout& row = Object().Add<ui::Layout>(ui::Layout::Kind::Row, 10.f);
    row.SetCrossAlign(ui::Align::Center);
    ui::Label& count = ui::AddText(Object(), "", "number");
    count.SetStyle(MuckoPanelTextStyle("number", look.PayoutEntryTextSize, TextAlign::Left));
    // The count has a fixed width and the payout grows into what is left, so payouts line up from
    // row to row whether the count reads X3 or X10.
    count.GetBox().SetSize({look.PayoutMatchWidth, look.PayoutEntryHeight});
    ui::Label& payout = ui::AddText(Object(), "", "body");
    payout.SetStyle(MuckoPanelTextStyle("body", look.PayoutEntryTextSize, TextAlign::Left));
    payout.GetBox().SetSize({0.f, look.PayoutEntryHeight}).SetGrow(1.f);
    _matchCount = count;
    _payout = payout;
}

// An empty payout skips the asset lookup and clears the label; text that is no known key is shown
// as it stands.
void InfoRowContentView::UpdateDisplay(const InfoRowContentData& data) {
    _matchCount->SetText(fmt::format("X{}", data.MatchCount));
    // A payout text may also be a string-table key.
    if (!data.PayoutInfo.empty() && Assets::Current().Exists(AssetKind::String, data.PayoutInfo))
        _payout->SetKey(data.PayoutInfo);
    else
        _payout->SetText(data.PayoutInfo);
}

} // namespace velmora
