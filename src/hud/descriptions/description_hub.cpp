/*
 * Keeps a stack of tooltip cards and stands it beside the control being described. Each edit in
 * the presenter changes the entry list and then calls UpdateData; the view grows its pool of
 * cards, and OnDataChanged binds entry i to card i. The pool must have grown before the binding,
 * since views.at(i) throws past the end. Placement is separate: LateUpdate works it out anew from
 * the control's current bounds and the stack's current size.
 */
#include "hud/descriptions/description_hub.hpp"

#include "core/ui/font_scale_handler.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "hud/root/hud_box.hpp"

namespace velmora {

namespace {

constexpr float kCardSpacing = 12.f;
// Between the cards and the control they describe, clear of the panel frame around it.
constexpr float kControlGap = 44.f;
// The least distance kept between the cards and the edges of the canvas.
constexpr float kEdgeGap = 20.f;

TextStyle TitleStyle() {
    TextStyle style = ui::Theme::Current().Text("tooltip");
    style.Face = FontFace::Bold;
    style.Fill = ui::Theme::Current().GetColor("gold");
    style.Size = 34.f;
    return style;
}

// An empty entry is cleared and its label switched off, so a card can show a title alone or a body
// alone.
void SetLine(ui::Label& label, const LocalizedEntryData& entry) {
    if (entry.EntryKey.empty())
        label.SetText({});
    else
        label.SetEntry(entry);
    label.Object().SetActive(!entry.EntryKey.empty());
}

// Looks at the direct parent only; a control with no parent, or whose parent has no layout, does
// not count as being in a row.
bool InARow(const ui::Box& control) {
    const SceneObject* parent = control.Object().Parent();
    const ui::Layout* layout = parent ? parent->Get<ui::Layout>() : nullptr;
    return layout && layout->GetKind() == ui::Layout::Kind::Row;
}

} // namespace

void DescriptionFieldView::OnInit() {
    ui::Image& card = Object().Add<ui::Image>();
    // A card only tells: one that took the pointer from the control it describes would take itself down.
    card.BlocksPointer = false;
    card.SetSkin(ui::Theme::Current().GetSkin("tooltip"));
    const ui::Skin& skin = ui::Theme::Current().GetSkin("tooltip");
    Object().Add<ui::Layout>(ui::Layout::Kind::Column, 6.f, ui::Insets::Symmetric(skin.Padding.x, skin.Padding.y));
    HudBox(Object()).SetSize({}).FitContent(false, true);
    ui::Label& title = ui::AddText(*this, {}, "tooltip");
    title.SetStyle(TitleStyle());
    title.GetBox().FitContent(false, true);
    _titleText = title;
    ui::Label& description = ui::AddText(*this, {}, "tooltip");
    description.GetBox().FitContent(false, true);
    FollowLargerFonts(description);
    _descriptionText = description;
}

void DescriptionFieldView::UpdateDisplay(const DescriptionFieldData& data) {
    SetLine(*_titleText, data.Title);
    SetLine(*_descriptionText, data.Description);
}

void DescriptionHubView::OnInit() {
    Object().DestroyChildren();
    // A layout the scene already put here keeps its own spacing; kCardSpacing applies only when
    // there is none.
    if (!Object().Get<ui::Layout>())
        Object().Add<ui::Layout>(ui::Layout::Kind::Column, kCardSpacing);
}

void DescriptionHubView::StandBeside(ui::Box& control) {
    _control = control;
}

void DescriptionHubView::LateUpdate() {
    ui::Box& box = ui::Box::Of(Object());
    // The scene's own place is recorded once, before the first move. Recorded later, it would hold
    // a spot beside some control, and the cards could not return home.
    if (!_home)
        _home = Place{box.AnchorMin(), box.Pivot(), box.PositionOffset()};
    const ui::Box* control = _control.Get();
    Place place = *_home;
    // A control that was destroyed or hidden falls through to the home place.
    if (control && control->Object().IsActiveInHierarchy()) {
        const Rect rect = control->CanvasBounds();
        const Vec2 canvas = Ui::Current().CanvasSize();
        const Vec2 size = box.ArrangedSize();
        // A control in a row low on the screen (the skill bar) has neighbours beside it: the cards go above instead.
        // One in a column (a shop's rows) keeps them beside, where they hide no other row.
        const bool above = rect.Center().y > canvas.y * 0.66f && InARow(*control);
        // The cards go to the side with more room. On a canvas 1920 wide, a control spanning 1100
        // to 1300 has its center at 1200, past 960, so cards 400 wide start at 1100 - 44 - 400 =
        // 656.
        const bool onLeft = rect.Center().x > canvas.x / 2.f;
        Vec2 at{onLeft ? rect.min.x - kControlGap - size.x : rect.max.x + kControlGap, rect.min.y};
        if (above)
            at = {rect.min.x, rect.min.y - kControlGap - size.y};
        // The point worked out above is the cards' top left corner, so anchor and pivot must both
        // be top left for it to mean the same.
        place.Anchor = place.Pivot = ui::kTopLeft;
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // does not allow. Cards 1060 high on a canvas of 1080 give 1080 - 1060 - 20 = 0, raised to
        // 20, so they hold to the top edge.
        place.Position = {std::clamp(at.x, kEdgeGap, std::max(kEdgeGap, canvas.x - size.x - kEdgeGap)),
                          std::clamp(at.y, kEdgeGap, std::max(kEdgeGap, canvas.y - size.y - kEdgeGap))};
    }
    // Written only on a change, so cards that stay put do not have their box set again each frame.
    if (box.AnchorMin() != place.Anchor || box.Pivot() != place.Pivot || box.PositionOffset() != place.Position)
        box.SetAnchor(place.Anchor).SetPivot(place.Pivot).SetPosition(place.Position);
}

void DescriptionHubView::UpdateDisplay(const DescriptionHubData& data) {
    // An emptied stack forgets its control; the next entries stand at home unless ShowBeside is
    // called again.
    if (data.Descriptions.empty())
        _control.Reset();
    while (_descriptionFieldViews.size() < data.Descriptions.size()) {
        SceneObject& row = Object().AddChild("DescriptionField");
        // A new card stays off until the presenter has bound an entry to it and shows it.
        row.SetActive(false);
        _descriptionFieldViews.emplace_back(row.Add<DescriptionFieldView>());
    }
}

DescriptionHubPresenter::DescriptionHubPresenter(DescriptionHubView& view) : Presenter(DescriptionHubData{}, view) {
    Listen(GetModel().OnDataChanged, [this](const DescriptionHubData& data) { OnDataChanged(data); });
}

void DescriptionHubPresenter::InsertDescriptionAt(DescriptionFieldData descriptionFieldData, std::size_t index) {
    auto& entries = Data().Descriptions;
    // The key decides first: a match is overwritten in place. Otherwise the index is capped at the
    // list's size, so index 5 in a list of two appends.
    const auto existing = std::ranges::find(entries, descriptionFieldData.FieldKey, &DescriptionFieldData::FieldKey);
    if (existing != entries.end())
        *existing = std::move(descriptionFieldData);
    else
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, entries.size())),
                       std::move(descriptionFieldData));
    GetModel().UpdateData();
}

void DescriptionHubPresenter::RemoveDescriptionByKey(std::string_view key) {
    std::erase_if(Data().Descriptions, [key](const DescriptionFieldData& entry) { return entry.FieldKey == key; });
    GetModel().UpdateData();
}

void DescriptionHubPresenter::ClearAllDescriptions() {
    Data().Descriptions.clear();
    GetModel().UpdateData();
}

void DescriptionHubPresenter::ShowBeside(const SceneObject& control) {
    // A control without a box changes nothing: the cards keep the control they had.
    if (ui::Box* box = ui::Box::Find(control))
        View().StandBeside(*box);
}

void DescriptionHubPresenter::Push(const std::vector<DescriptionFieldData>& fields) {
    // Uses the default index 0, so new keys A, B, C end as C, B, A from the top; a key already in
    // the stack keeps its position.
    for (const DescriptionFieldData& field : fields)
        InsertDescriptionAt(field);
}

void DescriptionHubPresenter::Remove(const std::vector<DescriptionFieldData>& fields) {
    for (const DescriptionFieldData& field : fields)
        RemoveDescriptionByKey(field.FieldKey);
}

void DescriptionHubPresenter::OnDataChanged(const DescriptionHubData& data) {
    const auto& views = View().DescriptionFieldViews();
    for (std::size_t i = 0; i < data.Descriptions.size(); ++i) {
        DescriptionFieldView* view = views.at(i).Get();
        if (!view)
            continue;
        // Presenters are kept by position, not by key: after a removal the entries below move up
        // and are bound to the cards above.
        if (i < _descriptionFieldPresenters.size())
            _descriptionFieldPresenters[i]->GetModel().UpdateData(data.Descriptions[i]);
        else
            _descriptionFieldPresenters.push_back(
                std::make_unique<DescriptionFieldPresenter>(data.Descriptions[i], *view));
        view->Show();
    }
    // Surplus cards are hidden but keep their presenters, ready for the stack to grow again.
    for (std::size_t i = data.Descriptions.size(); i < _descriptionFieldPresenters.size(); ++i)
        if (DescriptionFieldView* view = views.at(i).Get())
            view->Hide();
}

} // namespace velmora
