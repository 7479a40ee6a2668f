/*
 * Offers the links of the "menus/links" record as buttons, each built only when its link passes
 * IsWebAddress. A press reads the record again and goes through OpenLink, the one place here that
 * calls the browser. OnInit builds the modal and stores the pointers that OnOpen animates and
 * focuses, so it has to run before the first opening.
 */
#include "menus/help_us/help_us_popup.hpp"

#include "core/platform/platform_service.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/assets/assets.hpp"
#include "engine/host/host.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1320.f, 820.f};
constexpr Vec2 kButtonSize{420.f, 116.f};

// Tests the address again at the press, so an unusable link returns false and never reaches the
// browser. True means the request was handed over, not that a page has appeared.
bool OpenLink(const std::string& url) {
    if (!IsWebAddress(url))
        return false;
    Service<PlatformService>().Wrapper().OpenWebBrowser(url);
    return true;
}

} // namespace

const CommunityLinks& CommunityLinks::Current() {
    return LoadData<CommunityLinks>("menus/links");
}

bool OpenCommunityChat() {
    return OpenLink(CommunityLinks::Current().CommunityChatUrl);
}

// Returns null when the chat link is not a web address, so a caller must test the result before
// placing it. The press handler captures nothing and therefore holds no reference to the caller's
// menu.
ui::Button* AddCommunityButton(SceneObject& parent, std::string id, std::string_view skin) {
    if (!IsWebAddress(CommunityLinks::Current().CommunityChatUrl))
        return nullptr;
    ui::Button& button = ui::AddButton(parent, std::move(id), "HelpUs.Community", skin);
    button.Listen(button.OnClick, [] { OpenCommunityChat(); });
    return &button;
}

void HelpUsPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();

    const ui::ModalParts modal = ui::AddModal(Canvas(), "HelpUs", kFrameSize);
    _layer = &modal.Layer;
    _frame = &modal.Frame;
    Listen(modal.Layer.OnOutsidePressed, [this] { ClosePopup(); });

    ui::Layout& column = ui::AddColumn(modal.Frame, 22.f, ui::Insets::Symmetric(70.f, 54.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Center);
    column.SetMainAlign(ui::Align::Center);

    ui::Image& art = ui::AddImage(column, "vote/suggestion_box", {260.f, 220.f}, "Art");
    art.PreserveAspect = true;
    art.BlocksPointer = false;

    ui::AddCenteredLabel(column, "HelpUs.Title", "heading", kFrameSize.x - 160.f);

    ui::Label& body = ui::AddCenteredLabel(column, "HelpUs.Body", "body", kFrameSize.x - 200.f);
    // The style is changed as a copy; wrapping takes effect only once SetStyle hands it back.
    TextStyle bodyStyle = body.Style();
    bodyStyle.Wrap = true;
    body.SetStyle(bodyStyle);
    FollowLargerFonts(body);

    ui::Layout& row = ui::AddRow(column, 26.f);
    row.SetCrossAlign(ui::Align::Center);
    const CommunityLinks& links = CommunityLinks::Current();
    // There is no data-sharing choice to offer, so no such toggle is built.
    if (IsWebAddress(links.FeedbackFormUrl)) {
        // Stays null without a usable link, and OnOpen relies on that null to pick another button.
        _sendFeedbackButton = &ui::AddButton(row, "help.feedback", "HelpUs.Feedback", "button.gold");
        _sendFeedbackButton->GetBox().SetSize(kButtonSize);
        Listen(_sendFeedbackButton->OnClick, [this] { OnSendFeedbackButtonClicked(); });
    }
    if (IsWebAddress(links.CommunityChatUrl)) {
        _discordButton = &ui::AddButton(row, "help.community", "HelpUs.Community", "button.primary");
        _discordButton->GetBox().SetSize(kButtonSize);
        Listen(_discordButton->OnClick, [this] { DiscordJoin(); });
    }
    // Built without any condition, so the popup can be closed from the row and OnOpen has a button
    // to focus.
    _closeButton = &ui::AddButton(row, "help.close", "HelpUs.Close", "button.secondary");
    _closeButton->GetBox().SetSize({260.f, kButtonSize.y});
    Listen(_closeButton->OnClick, [this] { ClosePopup(); });
}

void HelpUsPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    // Ends the former opening's motion first, so that two animations do not drive the same layer
    // and frame.
    _motion.Kill();
    _motion = ui::ShowModal({*_layer, *_frame});
    // The chat button is never chosen here: with a chat link but no feedback link, focus goes to
    // the close button.
    Ui::Current().SetFocus(_sendFeedbackButton ? _sendFeedbackButton : _closeButton);
}

void HelpUsPopup::OnSendFeedbackButtonClicked() {
    OpenLink(CommunityLinks::Current().FeedbackFormUrl);
}

void HelpUsPopup::DiscordJoin() {
    OpenCommunityChat();
}

void HelpUsPopup::ClosePopup() {
    PopupManager::Instance().CloseActivePopup();
}

} // namespace velmora
