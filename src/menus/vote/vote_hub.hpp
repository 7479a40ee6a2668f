// The community vote's widget: a card per option, voted by holding it until its fill completes, the player's choice
// marked, the winner crowned once the session has ended, and the result text under the cards.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "menus/vote/community_vote_manager.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
class Layout;
class Tooltip;
} // namespace ui

struct VoteButtonData {
    VoteOptionConfigData ConfigData;
    float FillAmount = 0.f;
    bool IsWinner = false;
    bool IsSelected = false;
};

// Draws one card. UpdateDisplay raises the events below, and the view's own listeners change the
// skin, badge and crown.
class VoteButtonView : public BaseView<VoteButtonData> {
public:
    struct Parts {
        ui::Button& Button;
        ui::Label& Name;
        ui::Image& Fill;
        ui::Image& Chosen;
        ui::Image& Crown;
        ui::Tooltip& Tooltip;
    };
    VoteButtonView(SceneObject& object, Parts parts);

    void UpdateDisplay(const VoteButtonData& data) override;
    ui::Button& ButtonRef() const { return _parts.Button; }

    Event<> _onWinner;
    Event<> _onLoser;
    Event<> _onSelected;
    Event<> _onDeselected;

protected:
    void OnInit() override;

private:
    void ShowSelected(bool isSelected);
    void ShowWinner(bool isWinner);

    Parts _parts;
    bool _isSelected = false;
    bool _isWinner = false;
    // False until the first display has finished, which makes that display apply every state.
    bool _hasDrawn = false;
    Tween _pop;
};

// Turns a press into a timed hold and reports its end. Whether the hold counts as a vote is left
// to the listener, which looks at FillAmount.
class VoteButtonPresenter : public Presenter<VoteButtonData, VoteButtonView> {
public:
    VoteButtonPresenter(std::shared_ptr<Model<VoteButtonData>> model, VoteButtonView& view);

    void SetFillAmount(float amount);
    void SetSelected(bool isSelected);
    void SetWinner(bool isWinner);
    void SetInteractability(bool isInteractable);

    Event<const VoteButtonData&> OnVoteButtonClickStart;
    // Also raised for a hold released early, so a listener has to check that FillAmount has
    // reached 1.
    Event<const VoteButtonData&> OnVoteButtonClickEnd;

private:
    void OnClickStarted();
    void OnClickStopped();

    // In seconds, and spent in full whatever the fill was when the press began.
    float _requiredHoldDuration = 1.f;
    Tween _holdTween;
};

struct VoteHubData {
    std::vector<VoteOptionConfigData> VoteOptions;
    std::optional<std::string> ResultMsg;
    // Chooses the hint's text only; the marks on the cards come from the manager's recorded vote.
    bool IsVoted = false;
};

class VoteHubView : public BaseView<VoteHubData> {
public:
    using ButtonFactory = std::function<VoteButtonView&(ui::Layout& container, int index)>;
    VoteHubView(SceneObject& object, ui::Label& resultText, ui::Label& hint, ui::Layout& optionsContainer,
                ButtonFactory voteButtonTemplate);

    void UpdateDisplay(const VoteHubData& data) override;

    // Card N shows option N. UpdateDisplay grows the list and does not shrink it, and the pointers
    // do not own the cards.
    std::vector<VoteButtonView*> VoteButtons;
    Event<> _onVoteRecorded;
    Event<> _onNoVoteRecorded;

protected:
    void OnInit() override;

private:
    ui::Label& _resultText;
    ui::Label& _hint;
    ui::Layout& _optionsContainer;
    ButtonFactory _voteButtonTemplate;
    bool _wasVoted = false;
    Tween _pop;
};

// Builds the hub's view, hidden, in a panel under the parent; a hosting screen places the panel.
VoteHubView& BuildVoteHubView(SceneObject& parent);

class VoteHubPresenter : public Presenter<VoteHubData, VoteHubView> {
public:
    VoteHubPresenter(std::shared_ptr<Model<VoteHubData>> model, VoteHubView& view);
    // Cancels a text load still running, which would otherwise write into a presenter that is
    // gone.
    ~VoteHubPresenter() override { Dispose(); }

    void ShowCommunityHub();
    void HideCommunityHub();
    // Cancels the text load only; a vote already on its way goes on, and the cards stay.
    void Dispose();
    void SetVoted(bool isVoted);

    const std::vector<std::unique_ptr<VoteButtonPresenter>>& ButtonPresenters() const { return _voteButtonPresenters; }

private:
    Task<> OnDataChanged();
    Task<> LoadResultText(std::shared_ptr<bool> cancelled);
    Task<> OnVoteClickEnd(VoteButtonData data);

    std::vector<std::unique_ptr<VoteButtonPresenter>> _voteButtonPresenters;
    // Shared with the running load; true means its text is to be dropped. Null while no showing is
    // open.
    std::shared_ptr<bool> _showHubCts;
    bool _isSubmitting = false;
};

} // namespace velmora
