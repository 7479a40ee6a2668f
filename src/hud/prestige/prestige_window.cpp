/*
 * Shows the price of a reboot, takes the player through the confirmation, and offers the skill
 * tree preview once a reboot has been made. The window presenter builds one presenter for each
 * button over the views its own view has laid out. Price and affordability live in the reboot
 * button's data: activation, a reset or a change of difficulty fetches a new price, while a change
 * of Gold tests the held one again. Each such update goes out through the model, and the window
 * listens there to report its own refresh. A click leads from the affordability test to the
 * warning, and from its confirm callback to payment and the reboot state.
 */
#include "hud/prestige/prestige_window.hpp"

#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/items/shop_row.hpp"
#include "hud/root/hud_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

constexpr std::string_view kSkillTreeFieldKey = "PrestigeSkillTreeButton";
constexpr std::string_view kRebootFieldKey = "GrandReopenButton_Prestige";

// Needs no more than the HUD's base, so asking for it does not build the counters and buttons.
DescriptionHubPresenter& Descriptions() {
    return HudManager::Instance().Descriptions();
}

// Without a StatsManager the answer is false, so the preview stays hidden.
bool HasRebooted() {
    const StatsManager* stats = StatsManager::TryInstance();
    return stats && stats->StatsData().TotalRebootCount.Value() > 0;
}

Money Gold() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold);
}

// The price is all that stands in a reboot's way.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::NotAffordable};

// Built afresh from the button's data both for the test on click and for the payment on
// confirmation, so each uses the price held at that moment.
Purchase RebootPurchase(const GrandReopenButtonData& data) {
    return {.CoinType = CoinType::Gold, .Price = data.Cost, .Source = "Reboot"};
}

ModalWindowTemplate RebootConfirmWindow() {
    ModalWindowTemplate window;
    window.Name = "RebootConfirm";
    window.TitleKey = "Prestige.Confirm.Title";
    window.MessageKey = "Prestige.Confirm.Message";
    window.ConfirmKey = "Prestige.Confirm.Confirm";
    window.CancelKey = "Prestige.Confirm.Cancel";
    window.Portrait = "tutorial/otis_worried";
    window.ConfirmSkin = "button.gold";
    return window;
}

// Changes a copy of the theme's style, so other texts with the same role keep their size and
// colour.
TextStyle Styled(std::string_view role, float size, std::string_view fill) {
    const ui::Theme& theme = ui::Theme::Current();
    TextStyle style = theme.Text(role);
    style.Size = size;
    style.Fill = theme.GetColor(fill);
    return style;
}

} // namespace

// ---- The preview button ----

SkillTreeButtonView::SkillTreeButtonView(SceneObject& object) : BaseView(object) {
    // The object may already carry a box, and the sizing below needs one, so one is added just
    // where none is found.
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    // The width of 0 is filled by the window's column, which stretches its children across; the
    // height of 120 is this row's own.
    ui::Box::Of(object).SetSize({0.f, 120.f});
    ui::Button& button = ui::AddButton(object, "prestige.preview", "Prestige.Window.Preview", "button.secondary");
    button.GetBox().Stretch();
    _button = button;
}

void SkillTreeButtonView::UpdateDisplay(const SkillTreeButtonData& data) {
    SetActiveness(data.IsVisible);
}

SkillTreeButtonPresenter::SkillTreeButtonPresenter(SkillTreeButtonData data, SkillTreeButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnInteraction(); });
    Listen(view.ButtonRef().OnHover, [this] { OnHovered(); });
    Listen(view.ButtonRef().OnLeave, [this] { OnHoverEnded(); });
}

void SkillTreeButtonPresenter::SetVisible(bool isVisible) {
    // The flag has to change before UpdateData, which passes the data on as it then stands.
    Data().IsVisible = isVisible;
    GetModel().UpdateData();
}

void SkillTreeButtonPresenter::OnHovered() {
    // The key given here is the one OnHoverEnded and OnInteraction remove the note by, so all
    // three must use the same constant.
    Descriptions().InsertDescriptionAt({std::string(kSkillTreeFieldKey), {"Preview!", {}}, {"RebootPreviewInfo", {}}},
                                       0);
    Descriptions().ShowBeside(View().Object());
}

void SkillTreeButtonPresenter::OnHoverEnded() {
    Descriptions().RemoveDescriptionByKey(kSkillTreeFieldKey);
}

void SkillTreeButtonPresenter::OnInteraction() {
    // Removed here as well as on leave, so that the note does not depend on a leave event once the
    // panel has opened.
    Descriptions().RemoveDescriptionByKey(kSkillTreeFieldKey);
    RebootManager::Instance().OpenRebootPanel(true);
}

// ---- The reboot button ----

GrandReopenButtonView::GrandReopenButtonView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    const ui::Theme& theme = ui::Theme::Current();
    // Both colours are fetched once, here; UpdateDisplay then picks between these public fields,
    // so a value assigned later shows from the next redraw.
    AffordablePriceColor = theme.GetColor("cream");
    UnaffordablePriceColor = theme.GetColor("red");
    // The layout sits on the view's own object, so the button and the price plate added to it
    // become cells of the row, in that order.
    ui::Layout& row = object.Add<ui::Layout>(ui::Layout::Kind::Row, 16.f);
    row.SetCrossAlign(ui::Align::Stretch);
    ui::Box::Of(object).SetSize({0.f, 140.f});
    ui::Button& button = ui::AddButton(object, "prestige.reboot", "Prestige.Window.Reboot", "button.gold");
    // Starts from no width and grows into what the plate leaves: in a row 800 wide that is 800 -
    // 340 - 16 = 444. Fitting to content is off in both directions so that the caption's length
    // does not decide the size.
    button.GetBox().SetSize({0.f, 0.f}).SetGrow(1.f).FitContent(false, false);
    _button = button;
    ui::Image& plate = ui::AddPanel(object, "panel.inset", "PricePlate");
    plate.GetBox().SetSize({340.f, 0.f});
    ui::Label& price = ui::AddText(plate, {}, "number");
    price.SetStyle(Styled("number", 52.f, "cream"));
    price.GetBox().Stretch({12.f, 0.f, 12.f, 0.f});
    _price = price;
}

const ModalWindowTemplate& GrandReopenButtonView::RebootConfirmWindowTemplate() const {
    // Built on the first call and kept for the rest of the run. OnInteraction passes its address
    // to the warning, so it must not be a temporary.
    static const ModalWindowTemplate window = RebootConfirmWindow();
    return window;
}

const std::string& GrandReopenButtonView::PriceText() const {
    return _price->Text();
}

Color GrandReopenButtonView::PriceColor() const {
    return _price->Style().Fill;
}

void GrandReopenButtonView::UpdateDisplay(const GrandReopenButtonData& data) {
    ++_redraws;
    _price->SetText(StringsUtility::FormatCurrency(data.Cost, CurrencyTag(CoinType::Gold)));
    _price->SetColor(data.IsAffordable ? AffordablePriceColor : UnaffordablePriceColor);
}

void GrandReopenButtonView::PlayInsufficientFundsFeedback() {
    // The shake moves the button and the punch scales the price, two different objects, so neither
    // tween works against the other.
    tween::Shake(_button->Object(), {16.f, 0.f}, 0.35f);
    tween::PunchScale(_price->Object(), {0.15f, 0.15f}, 0.3f);
    PlayRefusalFeedback(OnInsufficientFundsClick);
}

void GrandReopenButtonView::PlayPurchaseFeedback() {
    PlaySound("shop.buy");
    OnPurchaseClick();
}

GrandReopenButtonPresenter::GrandReopenButtonPresenter(GrandReopenButtonData data, GrandReopenButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnInteraction(); });
    Listen(view.ButtonRef().OnHover, [this] { OnHover(); });
    Listen(view.ButtonRef().OnLeave, [this] { OnHoverEnded(); });
}

void GrandReopenButtonPresenter::SetCost(Money amount) {
    // The new price is stored first, so that the test and the single redraw that follows already
    // use it.
    Data().Cost = amount;
    CheckForCost();
}

void GrandReopenButtonPresenter::CheckForCost() {
    // A balance equal to the price is enough: 500 Gold against a price of 500 gives true, 499
    // gives false. The flag is set before UpdateData because listeners, the window among them, may
    // read it at once.
    Data().IsAffordable = Gold() >= Data().Cost;
    GetModel().UpdateData();
}

void GrandReopenButtonPresenter::OnHover() {
    Descriptions().InsertDescriptionAt({std::string(kRebootFieldKey), {"Prestige", {}}, {"RebootInfo", {}}}, 0);
    Descriptions().ShowBeside(View().Object());
}

void GrandReopenButtonPresenter::OnHoverEnded() {
    Descriptions().RemoveDescriptionByKey(kRebootFieldKey);
}

void GrandReopenButtonPresenter::OnInteraction() {
    // Asks the purchase itself rather than the stored IsAffordable, so the click is judged by the
    // wallet and not by the last redraw.
    if (RebootPurchase(Data()).Refusal(kRefusalOrder)) {
        View().PlayInsufficientFundsFeedback();
        return;
    }
    // The warning takes the game's input away while it is open and gives back the player's own afterwards.
    WarningWindowManager::Instance().ShowWarning(
        {}, {}, [this] { OnConfirmPurchase(); }, [this] { OnCancelPurchase(); }, &View().RebootConfirmWindowTemplate());
}

void GrandReopenButtonPresenter::OnConfirmPurchase() {
    // Payment comes first and the change of state last, so that OnPurchaseClick listeners run
    // before the reboot state is requested.
    RebootPurchase(Data()).Pay();
    View().PlayPurchaseFeedback();
    StateManager::Instance().ChangeState<RebootState>();
}

void GrandReopenButtonPresenter::OnCancelPurchase() {
    PlaySound("reboot.cancel");
}

// ---- The window ----

PrestigeWindowView::PrestigeWindowView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    ui::Box::Of(object).Stretch();
    ui::ScrollView& scroll = ui::AddScrollView(object);
    scroll.GetBox().Stretch();
    _scroll = scroll;
    ui::Layout& column = ui::AddColumn(scroll, 24.f, kListPadding);
    column.SetCrossAlign(ui::Align::Stretch);
    // Children stand in the order they are added, so the reboot button leads the column and the
    // preview follows it.
    _grandReopenButtonView = column.Object().AddChild("RebootButton").Add<GrandReopenButtonView>();
    _skillTreeButtonView = column.Object().AddChild("PreviewButton").Add<SkillTreeButtonView>();
    ui::Label& intro = ui::AddLabel(column, "Prestige.Window.Intro", "body");
    // The width comes from the column and the height follows the text, so a longer translation
    // pushes down what lies below.
    intro.GetBox().FitContent(false, true);
    FollowLargerFonts(intro);
    ui::Image& art = ui::AddImage(column, Sprite("prestige/window_art"), {0.f, 260.f}, "Art");
    art.PreserveAspect = true;
    // The picture is decoration and must not catch the pointer in place of the scroll view beneath
    // it.
    art.BlocksPointer = false;
    ui::Label& keeps = ui::AddLabel(column, "Prestige.Window.Keeps", "caption");
    keeps.SetColor(ui::Theme::Current().GetColor("lavender"));
    keeps.GetBox().FitContent(false, true);
    FollowLargerFonts(keeps);
}

void PrestigeWindowView::ResetScroll() {
    _scroll->ScrollTo(0.f);
}

PrestigeWindowPresenter::PrestigeWindowPresenter(SceneObject& frame)
    : PrestigeWindowPresenter(frame.Add<PrestigeWindowView>()) {}

PrestigeWindowPresenter::PrestigeWindowPresenter(PrestigeWindowView& view) : Presenter(PrestigeWindowData{}, view) {
    _skillTreeButtonPresenter =
        std::make_unique<SkillTreeButtonPresenter>(SkillTreeButtonData{HasRebooted()}, view.SkillTreeButtonViewRef());
    // Read once, so that the stored price and the affordability worked out from it agree.
    const Money cost = RebootManager::Instance().GetCostForReboot();
    _grandReopenButtonPresenter = std::make_unique<GrandReopenButtonPresenter>(
        GrandReopenButtonData{cost, Gold() >= cost}, view.GrandReopenButtonViewRef());
    Listen(_grandReopenButtonPresenter->GetModel().OnDataChanged, [this] { OnWindowRefreshed(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnCurrencyUpdated(coinType, balance); });
    // Registered after the button presenters exist, because OnDifficultyChanged goes through
    // RefreshCost to the reboot button's presenter.
    GameDifficultyManager::Instance().RegisterListener(*this);
}

void PrestigeWindowPresenter::SetActivation(bool isActive) {
    if (isActive) {
        // Refreshed before showing, so the window opens with the present price.
        RefreshCost();
        View().Show();
    } else {
        View().Hide();
    }
}

void PrestigeWindowPresenter::Reset() {
    View().ResetScroll();
    // Asked anew each time, so the preview appears after the first reboot and goes again if the
    // count is back at 0.
    _skillTreeButtonPresenter->SetVisible(HasRebooted());
    RefreshCost();
}

bool PrestigeWindowPresenter::HasOffer() const {
    // Gives the result of the last CheckForCost and does not test again, so it is as fresh as the
    // last change of Gold, price or difficulty.
    return _grandReopenButtonPresenter->Data().IsAffordable;
}

void PrestigeWindowPresenter::RefreshCost() {
    _grandReopenButtonPresenter->SetCost(RebootManager::Instance().GetCostForReboot());
}

void PrestigeWindowPresenter::OnDifficultyChanged(GameDifficultyType) {
    RefreshCost();
}

void PrestigeWindowPresenter::OnCurrencyUpdated(CoinType coinType, Money) {
    // Other coins cannot change the answer. The balance passed along is ignored, as CheckForCost
    // reads the wallet itself.
    if (coinType == CoinType::Gold)
        _grandReopenButtonPresenter->CheckForCost();
}

} // namespace velmora
