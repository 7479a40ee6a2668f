/*
 * Draws the community vote and turns a completed hold on a card into a submitted vote. A press
 * runs a tween that writes the fill into the card's model, which redraws the view; the tween's end
 * or the release reports the card to the hub presenter, which submits it if the fill reached 1.
 * Card N in the view, presenter N and option N belong together, so all three are matched by index.
 * The marked choice and the crown are asked from CommunityVoteManager each time the hub's data
 * changes.
 */
#include "menus/vote/vote_hub.hpp"

#include "core/utility/vlog.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

constexpr Vec2 kHubSize{1400.f, 960.f};
constexpr Vec2 kCardSize{240.f, 270.f};
constexpr Vec2 kFillSize{196.f, 34.f};
constexpr std::string_view kCardSkin = "vote.card";
constexpr std::string_view kChosenSkin = "vote.card.chosen";

ui::Image& Decoration(ui::Parent parent, std::string_view art, Vec2 size, std::string name) {
    ui::Image& image = ui::AddImage(parent, art, size, std::move(name));
    image.PreserveAspect = true;
    // Lets a press that lands on the fill, the badge or the crown reach the card's button beneath.
    image.BlocksPointer = false;
    return image;
}

// One option's card: its name, a fill bar along the bottom, the chosen badge and the winner's crown.
VoteButtonView& BuildVoteButton(ui::Layout& container, int index) {
    ui::Button& button = ui::AddButton(container, fmt::format("vote.option.{}", index), "", kCardSkin);
    button.GetBox().SetSize(kCardSize);
    button.GetLabel().Object().SetActive(false);

    ui::Label& name = ui::AddCenteredText(button, "", "body");
    TextStyle nameStyle = name.Style();
    nameStyle.Face = FontFace::Bold;
    nameStyle.Size = 36.f;
    nameStyle.MinSize = 22.f;
    name.SetStyle(nameStyle);
    name.GetBox().Place(ui::kTop, {0.f, 40.f}, {kCardSize.x - 40.f, 140.f}).FitContent(false, false);

    ui::Image& track = Decoration(button, "vote/fill_track", kFillSize, "FillTrack");
    track.PreserveAspect = false;
    track.GetBox().Place(ui::kBottom, {0.f, -34.f}, kFillSize);
    ui::Image& fill = Decoration(track, "vote/fill", kFillSize, "Fill");
    fill.PreserveAspect = false;
    fill.Fill = ui::FillMethod::Horizontal;
    fill.FillAmount = 0.f;
    fill.GetBox().Stretch();

    ui::Image& chosen = Decoration(button, "vote/check", {76.f, 76.f}, "Chosen");
    chosen.GetBox().Place(ui::kTopRight, {18.f, -18.f}, {76.f, 76.f});
    ui::Image& crown = Decoration(button, "vote/crown", {120.f, 90.f}, "Crown");
    crown.GetBox().Place(ui::kTop, {0.f, -58.f}, {120.f, 90.f});

    ui::Tooltip& tooltip = ui::AddTooltip(button, "");
    // The view holds these parts by reference. They are the button's own descendants, so
    // destroying one of them by itself would leave the view with a dangling reference.
    return button.Object().Add<VoteButtonView>(VoteButtonView::Parts{button, name, fill, chosen, crown, tooltip});
}

} // namespace

VoteButtonView::VoteButtonView(SceneObject& object, Parts parts) : BaseView(object), _parts(parts) {}

// These listeners do the drawing for UpdateDisplay, so they have to be in place before the first
// display or its states reach nobody.
void VoteButtonView::OnInit() {
    Listen(_onSelected, [this] { ShowSelected(true); });
    Listen(_onDeselected, [this] { ShowSelected(false); });
    Listen(_onWinner, [this] { ShowWinner(true); });
    Listen(_onLoser, [this] { ShowWinner(false); });
}

void VoteButtonView::UpdateDisplay(const VoteButtonData& data) {
    // A name comes from the vote's settings and is shown as it stands, tags and all.
    if (_parts.Name.Text() != data.ConfigData.optionName)
        _parts.Name.SetLiteral(data.ConfigData.optionName);
    _parts.Fill.FillAmount = std::clamp(data.FillAmount, 0.f, 1.f);
    _parts.Tooltip.SetEntry({data.ConfigData.optionDescription, {}});
    data.IsWinner ? _onWinner() : _onLoser();
    data.IsSelected ? _onSelected() : _onDeselected();
    // Set last, so that the handlers above can still tell the first draw: they then apply the
    // state without comparing it, and the badge does not pop.
    _hasDrawn = true;
}

void VoteButtonView::ShowSelected(bool isSelected) {
    // A freshly built card has _isSelected false but its badge not yet hidden. If only a change
    // counted, a first draw with isSelected false would return early and leave the badge on an
    // unchosen card.
    const bool changed = isSelected != _isSelected || !_hasDrawn;
    _isSelected = isSelected;
    if (!changed)
        return;
    _parts.Button.SetSkin(std::string(isSelected ? kChosenSkin : kCardSkin));
    _parts.Button.GetBox().SetSize(kCardSize);
    _parts.Chosen.Object().SetActive(isSelected);
    const ui::Theme& theme = ui::Theme::Current();
    _parts.Name.SetColor(theme.GetColor(isSelected ? "cream" : "ink"));
    if (isSelected && _hasDrawn) {
        _pop.Kill();
        _parts.Chosen.Object().SetLocalScale(0.3f);
        _pop = tween::Scale(_parts.Chosen.Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
    }
}

void VoteButtonView::ShowWinner(bool isWinner) {
    if (isWinner == _isWinner && _hasDrawn)
        return;
    _isWinner = isWinner;
    _parts.Crown.Object().SetActive(isWinner);
}

VoteButtonPresenter::VoteButtonPresenter(std::shared_ptr<Model<VoteButtonData>> model, VoteButtonView& view)
    : Presenter(std::move(model), view) {
    Listen(view.ButtonRef().OnDown, [this] { OnClickStarted(); });
    Listen(view.ButtonRef().OnUp, [this] { OnClickStopped(); });
}

void VoteButtonPresenter::SetFillAmount(float amount) {
    Data().FillAmount = amount;
    GetModel().UpdateData();
}

void VoteButtonPresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

void VoteButtonPresenter::SetWinner(bool isWinner) {
    Data().IsWinner = isWinner;
    GetModel().UpdateData();
}

void VoteButtonPresenter::SetInteractability(bool isInteractable) {
    View().ButtonRef().SetInteractable(isInteractable);
}

void VoteButtonPresenter::OnClickStarted() {
    if (CommunityVoteManager::Instance().GetPlayerVote())
        return;
    _holdTween.Kill();
    // Real time, so that a hold fills the same under a paused floor.
    _holdTween = tween::Value(*this, Data().FillAmount, 1.f, _requiredHoldDuration,
                              [this](float amount) { SetFillAmount(amount); })
                     .SetEase(Ease::Linear)
                     .SetUnscaled()
                     .OnComplete([this] { OnClickStopped(); });
    OnVoteButtonClickStart(Data());
}

// A full hold can end here twice, on completion and again on release. If the vote is recorded by
// then, the second call returns at once. If it is still on its way, the hub has already put the
// fill back to 0, so the second event reads as an early release and submits nothing.
void VoteButtonPresenter::OnClickStopped() {
    if (CommunityVoteManager::Instance().GetPlayerVote())
        return;
    _holdTween.Kill();
    OnVoteButtonClickEnd(Data());
}

VoteHubView::VoteHubView(SceneObject& object, ui::Label& resultText, ui::Label& hint, ui::Layout& optionsContainer,
                         ButtonFactory voteButtonTemplate)
    : BaseView(object), _resultText(resultText), _hint(hint), _optionsContainer(optionsContainer),
      _voteButtonTemplate(std::move(voteButtonTemplate)) {}

void VoteHubView::OnInit() {
    // Clears active cards already standing in the container; inactive ones are kept. This must
    // come before UpdateDisplay builds any, since VoteButtons keeps plain pointers that a later
    // clearing would leave dangling.
    for (VoteButtonView* button : _optionsContainer.Object().GetAllInChildren<VoteButtonView>())
        if (button->Object().IsActiveSelf())
            button->Object().Destroy();
    Listen(_onVoteRecorded, [this] {
        _hint.SetKey("Vote.Voted");
        if (!_wasVoted) {
            _pop.Kill();
            _hint.Object().SetLocalScale(0.6f);
            _pop = tween::Scale(_hint.Object(), 1.f, 0.35f).SetEase(Ease::OutBack).SetUnscaled();
        }
        _wasVoted = true;
    });
    Listen(_onNoVoteRecorded, [this] {
        _hint.SetKey("Vote.Hold");
        _wasVoted = false;
    });
}

void VoteHubView::UpdateDisplay(const VoteHubData& data) {
    // The result names the options as they stand, so it is not read as markup either.
    _resultText.SetLiteral(data.ResultMsg.value_or(""));
    // Cards are added here but not removed: when four options become three, the fourth card stays
    // in VoteButtons and the presenter hides it. The size before the push is the new card's index.
    while (VoteButtons.size() < data.VoteOptions.size())
        VoteButtons.push_back(&_voteButtonTemplate(_optionsContainer, static_cast<int>(VoteButtons.size())));
    data.IsVoted ? _onVoteRecorded() : _onNoVoteRecorded();
}

VoteHubView& BuildVoteHubView(SceneObject& parent) {
    ui::Image& panel = ui::AddPanel(parent, "panel", "VoteHub");
    panel.GetBox().Place(ui::kCenter, {}, kHubSize);
    ui::Layout& column = ui::AddColumn(panel, 20.f, ui::Insets::Symmetric(56.f, 44.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Center);

    ui::Layout& header = ui::AddRow(column, 24.f);
    header.SetCrossAlign(ui::Align::Center);
    Decoration(header, "vote/ballot_box", {150.f, 130.f}, "BallotBox");
    ui::AddLabel(header, "Vote.Title", "title");

    ui::Label& hint = ui::AddCenteredLabel(column, "Vote.Hold", "caption", kHubSize.x - 140.f);
    // Five cards with gaps of 22 take 5 * 240 + 4 * 22 = 1288 and fit the panel's 1400; a sixth
    // would bring the row to 1550.
    ui::Layout& options = ui::AddRow(column, 22.f, ui::Insets::Symmetric(0.f, 40.f));
    options.SetCrossAlign(ui::Align::Center);

    ui::Image& inset = ui::AddPanel(column, "panel.inset", "ResultPanel");
    inset.GetBox().SetSize({kHubSize.x - 140.f, 290.f});
    ui::Label& result = ui::AddCenteredText(inset, "", "body");
    TextStyle resultStyle = result.Style();
    resultStyle.Size = 30.f;
    resultStyle.MinSize = 18.f;
    result.SetStyle(resultStyle);
    result.GetBox().Place(ui::kCenter, {}, {kHubSize.x - 190.f, 260.f}).FitContent(false, false);

    VoteHubView& view = panel.Object().Add<VoteHubView>(result, hint, options, BuildVoteButton);
    panel.Object().SetActive(false);
    return view;
}

VoteHubPresenter::VoteHubPresenter(std::shared_ptr<Model<VoteHubData>> model, VoteHubView& view)
    : Presenter(std::move(model), view) {
    Listen(GetModel().OnDataChanged, [this] { Start(OnDataChanged()); });
    Start(OnDataChanged());
}

Task<> VoteHubPresenter::OnDataChanged() {
    CommunityVoteManager& manager = CommunityVoteManager::Instance();
    const std::optional<VoteOptionConfigData> winner = co_await manager.GetWinnerAsync();
    const std::optional<std::string> playerVote = manager.GetPlayerVote();
    // Read after the wait, because the options may change while the winner is being fetched. No
    // further wait follows, so the loop works on one state of the data.
    const std::vector<VoteOptionConfigData>& options = Data().VoteOptions;
    for (std::size_t index = 0; index < options.size(); ++index) {
        const VoteOptionConfigData& option = options[index];
        VoteButtonData data{.ConfigData = option,
                            .FillAmount = 0.f,
                            .IsWinner = winner && winner->optionId == option.optionId,
                            .IsSelected = playerVote && !playerVote->empty() && *playerVote == option.optionId};
        // A missing presenter's index equals the current count, so appending keeps the positions
        // matched. The view must have built this many cards already, or at() throws.
        if (index >= _voteButtonPresenters.size()) {
            auto& presenter = *_voteButtonPresenters.emplace_back(std::make_unique<VoteButtonPresenter>(
                std::make_shared<Model<VoteButtonData>>(data), *View().VoteButtons.at(index)));
            // Subscribed once, at creation. A refresh reuses the presenter, and listening again
            // there would handle one hold several times.
            Listen(presenter.OnVoteButtonClickEnd, [this](const VoteButtonData& held) { Start(OnVoteClickEnd(held)); });
        }
        VoteButtonPresenter& presenter = *_voteButtonPresenters[index];
        presenter.GetModel().UpdateData(std::move(data));
        presenter.View().Show();
    }
    for (std::size_t index = options.size(); index < _voteButtonPresenters.size(); ++index)
        _voteButtonPresenters[index]->View().Hide();
}

void VoteHubPresenter::ShowCommunityHub() {
    if (Data().VoteOptions.empty())
        return;
    // Cancels the load of an earlier showing. Each showing has its own flag, so late text from the
    // old load cannot overwrite the new one's.
    Dispose();
    _showHubCts = std::make_shared<bool>(false);
    View().Show();
    Start(LoadResultText(_showHubCts));
}

Task<> VoteHubPresenter::LoadResultText(std::shared_ptr<bool> cancelled) {
    try {
        std::string text = co_await CommunityVoteManager::Instance().GetVoteResultMessageAsync();
        // The flag is shared with this call, so it stays readable after Dispose drops the
        // presenter's pointer. It is tested before Data() is touched, since the hub may have been
        // hidden or destroyed during the wait.
        if (*cancelled)
            co_return;
        Data().ResultMsg = std::move(text);
        GetModel().UpdateData();
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error fetching vote result message: {}", error.what()));
    }
}

void VoteHubPresenter::HideCommunityHub() {
    Dispose();
    View().Hide();
}

void VoteHubPresenter::Dispose() {
    if (_showHubCts)
        *_showHubCts = true;
    _showHubCts.reset();
}

void VoteHubPresenter::SetVoted(bool isVoted) {
    Data().IsVoted = isVoted;
    GetModel().UpdateData();
}

// Takes the data by value, because the resets below change the card's own data and the option id
// is still needed after them.
Task<> VoteHubPresenter::OnVoteClickEnd(VoteButtonData held) {
    // A fill of 0.4 with no vote on its way resets every card; while one is on its way, only the
    // held card goes back.
    if (held.FillAmount < 1.f || _isSubmitting) {
        // Released early, or a second card filled while the first one's vote is away: only the fills go back.
        for (const auto& presenter : _voteButtonPresenters)
            if (!_isSubmitting || presenter->Data().ConfigData.optionId == held.ConfigData.optionId)
                presenter->SetFillAmount(0.f);
        co_return;
    }
    _isSubmitting = true;
    for (const auto& presenter : _voteButtonPresenters) {
        presenter->Data().IsSelected = presenter->Data().ConfigData.optionId == held.ConfigData.optionId;
        presenter->Data().FillAmount = 0.f;
        presenter->GetModel().UpdateData();
        presenter->SetInteractability(false);
    }
    ui::PlayThemeSound("toggle");
    const VoteResult result = co_await CommunityVoteManager::Instance().SubmitVoteAsync(held.ConfigData.optionId);
    _isSubmitting = false;
    if (result == VoteResult::Success) {
        // The cards stay non-interactable, and the data change refreshes their marks from the
        // recorded vote.
        SetVoted(true);
        co_return;
    }
    for (const auto& presenter : _voteButtonPresenters) {
        presenter->SetSelected(false);
        presenter->SetInteractability(true);
    }
}

} // namespace velmora
