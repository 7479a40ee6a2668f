/*
 * Lays out the cosmetics shop and joins its skin capsules, floor panel, info panel and token
 * counter. OnInit builds the views and then the presenters over them; OnOpen counts the skins in
 * use into _skinDistributionDict, the plan of how many gamblers wear each skin. Plus and minus in
 * the info panel edit that plan, and OnClose deals it out to the gamblers. Purchases of skins and
 * floors both arrive in TryToUnlockSkin. Whoever changes the plan must call RefreshSkinCountText
 * and RefreshSkinCapsules afterwards, because the screen does not follow the dictionary by itself.
 */
#include "hud/cosmetics/skin_customize_popup.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/math/random.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "floor/ground/tile_manager.hpp"
#include "hud/cosmetics/casino_floor_panel.hpp"
#include "hud/cosmetics/skin_capsule.hpp"
#include "hud/cosmetics/skin_info_panel.hpp"
#include "hud/counters/currency_counter.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <deque>

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1840.f, 1020.f};
constexpr int kCapsuleColumns = 7;
// The same size as kCapsuleSize in skin_capsule.cpp; change both together. Seven cells with gaps
// of 14 take 7 * 140 + 6 * 14 = 1064, so the grid ends at 1120 and the last selection ring at
// 1131, just short of kRight.
constexpr Vec2 kCapsuleCell{140.f, 184.f};
constexpr float kLeft = 56.f;
constexpr float kRight = 1140.f;
// The headings sit below the banner's ribbon, and the capsules' selection ring below the headings.
constexpr float kHeadingTop = 72.f;
constexpr float kContentTop = 152.f;
constexpr float kInfoTop = 630.f;
// The bar under the skins stops short of the info panel, whatever the language makes of its buttons.
constexpr float kBarSpacing = 20.f;
constexpr Vec2 kCountSize{320.f, 104.f};
constexpr Vec2 kResetSize{400.f, 104.f};
constexpr Vec2 kContinueSize{280.f, 104.f};

// The width is fixed and the height follows the text. A long translation stays on one line and
// shrinks to no less than 70 percent of the style's size.
ui::Label& AddHeading(ui::Parent parent, std::string key, Vec2 at, float width) {
    ui::Label& label = ui::AddLabel(parent, std::move(key), "heading");
    TextStyle style = label.Style();
    style.Wrap = false;
    style.MinSize = style.Size * 0.7f;
    label.SetStyle(style);
    label.GetBox().Place(ui::kTopLeft, at, {width, 0.f}).SetPivot(ui::kTopLeft).FitContent(false, true);
    return label;
}

// A button of the bar: a long word shrinks its text instead of widening the bar under the info panel.
ui::Button& AddBarButton(ui::Parent parent, std::string id, std::string key, std::string_view skin, Vec2 size) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(key), skin);
    // The fixed size is what the static_assert in BuildLayout counts on; a button fitted to its
    // text could outgrow that sum.
    button.GetBox().SetSize(size).FitContent(false, false);
    TextStyle style = button.GetLabel().Style();
    style.Wrap = false;
    style.MinSize = style.Size * 0.7f;
    button.GetLabel().SetStyle(style);
    return button;
}

} // namespace

SkinCustomizePopup::SkinCustomizePopup(SceneObject& object) : PopupBaseBehaviour(object) {}
// Defaulted here, where the presenters' headers are included, so that their full types are known
// when the popup destroys them.
SkinCustomizePopup::~SkinCustomizePopup() = default;

// Creates the objects and keeps handles to those that change later. It must run before the
// presenters are made, as they take the views by reference.
void SkinCustomizePopup::BuildLayout() {
    const ui::Theme& theme = ui::Theme::Current();
    ui::ColorFill& dim = ui::AddFill(Canvas(), theme.GetColor("midnight").WithAlpha(0.78f));
    dim.GetBox().Stretch();
    // Keeps clicks beside the frame from reaching what lies under the popup.
    dim.BlocksPointer = true;

    ui::Image& frame = ui::AddPanel(Canvas(), "panel", "Cosmetics");
    frame.GetBox().Place(ui::kCenter, {}, kFrameSize);
    PopInOnOpen(frame.GetBox());
    ui::Image& banner = ui::AddImage(frame, "cosmetics/banner", {620.f, 130.f}, "Banner");
    banner.GetBox().Place(ui::kTop, {0.f, -46.f}, {620.f, 130.f});
    banner.BlocksPointer = false;
    ui::Label& title = ui::AddCenteredLabel(banner, "Cosmetics.Title", "title");
    TextStyle titleStyle = title.Style();
    titleStyle.VerticalAlign = TextVerticalAlign::Middle;
    // Capped at 64 and allowed to shrink to 36, so the title stays on one line within the ribbon.
    titleStyle.Size = std::min(titleStyle.Size, 64.f);
    titleStyle.Wrap = false;
    titleStyle.MinSize = 36.f;
    title.SetStyle(titleStyle);
    title.GetBox().Stretch({60.f, 14.f, 60.f, 30.f}).FitContent(false, false);

    SceneObject& counter = frame.Object().AddChild("CosmeticCounter");
    HudBox(counter).Place(ui::kTopRight, {-kLeft, 40.f}, {300.f, 96.f}).SetPivot(ui::kTopRight);
    _currencyView = counter.Add<CurrencyView>();

    AddHeading(frame, "Cosmetics.Gamblers", {kLeft, kHeadingTop}, 700.f);
    ui::Layout& grid = ui::AddGrid(frame, kCapsuleCell, kCapsuleColumns, 14.f);
    grid.GetBox().Place(ui::kTopLeft, {kLeft, kContentTop}, {}).SetPivot(ui::kTopLeft);
    _capsuleGrid = grid.Object();
    // The slots are made once and reused: RefreshSkinCapsules hides those left over, and skins
    // beyond the last slot get no capsule.
    for (int slot = 0; slot < kCapsuleSlots; ++slot)
        ui::AddBox(grid, "Capsule").Object().Add<SkinCapsuleView>();

    // Under the skins: how many gamblers are dressed, and the two ways out of dressing them.
    ui::Layout& bar = ui::AddRow(frame, kBarSpacing);
    bar.GetBox().Place(ui::kBottomLeft, {kLeft, -44.f}, {0.f, 112.f}).SetPivot(ui::kBottomLeft);
    bar.SetCrossAlign(ui::Align::Center);
    ui::Box& count = ui::AddBox(bar, "SkinCount");
    count.SetSize(kCountSize);
    ui::Image& plate = ui::AddImage(count, "cosmetics/count_plate", kCountSize, "Plate");
    plate.GetBox().Stretch();
    plate.BlocksPointer = false;
    ui::Image& gambler = ui::AddImage(count, "cosmetics/hanger", {84.f, 84.f}, "Icon");
    gambler.GetBox().Place(ui::kLeft, {14.f, 0.f}, {84.f, 84.f}).SetPivot(ui::kLeft);
    gambler.BlocksPointer = false;
    ui::Label& countText = ui::AddCenteredText(count, "0 / 0", "number");
    TextStyle countStyle = countText.Style();
    countStyle.VerticalAlign = TextVerticalAlign::Middle;
    countStyle.Wrap = false;
    countStyle.MinSize = 24.f;
    countText.SetStyle(countStyle);
    countText.GetBox().Stretch({104.f, 6.f, 18.f, 6.f}).FitContent(false, false);
    _skinCountText = countText;
    _skinResetButton = AddBarButton(bar, "cosmetics.reset", "Cosmetics.Reset", "button.danger", kResetSize);
    _continueButton = AddBarButton(bar, "cosmetics.continue", "Cosmetics.Continue", "button.primary", kContinueSize);
    // With the present sizes, 56 + 320 + 400 + 280 + 40 = 1096 stays under 1140 - 24 = 1116.
    // Widening a button or the spacing by more than the slack stops the build here.
    static_assert(kLeft + kCountSize.x + kResetSize.x + kContinueSize.x + 2.f * kBarSpacing < kRight - 24.f);

    // Beside the counter, not under it.
    AddHeading(frame, "Cosmetics.Floors", {kRight, kHeadingTop}, 330.f);
    SceneObject& floors = frame.Object().AddChild("FloorPanel");
    HudBox(floors).Place(ui::kTopLeft, {kRight, kContentTop}, CasinoFloorPanelView::kSize).SetPivot(ui::kTopLeft);
    _casinoFloorPanelView = floors.Add<CasinoFloorPanelView>();

    // In the info panel's place, for while it is hidden.
    ui::Label& hint = ui::AddCenteredLabel(frame, "Cosmetics.Hint", "caption");
    hint.GetBox()
        .Place(ui::kTopLeft, {kRight + SkinInfoPanelView::kSize.x * 0.5f, kInfoTop + SkinInfoPanelView::kSize.y * 0.5f},
               {540.f, 0.f})
        .SetPivot(ui::kCenter)
        .FitContent(false, true);
    _hint = hint;
    SceneObject& info = frame.Object().AddChild("InfoPanel");
    HudBox(info).Place(ui::kTopLeft, {kRight, kInfoTop}, SkinInfoPanelView::kSize).SetPivot(ui::kTopLeft);
    _skinInfoPanelView = info.Add<SkinInfoPanelView>();
}

void SkinCustomizePopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();
    BuildLayout();

    // Starts with empty data; RefreshFloorPanel supplies a floor each time the shop opens.
    _casinoFloorPanelPresenter =
        std::make_unique<CasinoFloorPanelPresenter>(CasinoFloorPanelData{}, *_casinoFloorPanelView);
    Listen(_casinoFloorPanelPresenter->OnInsufficientFunds, [this] { OnInsufficientFunds(); });
    Listen(_casinoFloorPanelPresenter->OnShowSkinInfoPanel,
           [this](const SkinInfoPanelData* data) { UpdateInfoPanel(data); });

    Listen(_skinResetButton->OnClick, [this] { ClearGamblerSkinPreferences(); });
    // The signal belongs to the whole UI and not to this popup, so LeaveOnPadBack has to check
    // whether it is meant for the shop.
    Listen(Ui::Current().OnBack, [this] { LeaveOnPadBack(); });

    _skinInfoPanelPresenter = std::make_unique<SkinInfoPanelPresenter>(SkinInfoPanelData{}, *_skinInfoPanelView);
    Listen(_skinInfoPanelPresenter->OnTryToDecreaseSkinCount,
           [this](const std::string& skinId) { TryToDecreaseSkinCount(skinId); });
    Listen(_skinInfoPanelPresenter->OnTryToIncreaseSkinCount,
           [this](const std::string& skinId) { TryToIncreaseSkinCount(skinId); });
    Listen(_skinInfoPanelPresenter->OnTryToUnlock, [this](SkinInfoPanelPresenter& panel) { TryToUnlockSkin(panel); });

    CurrencyManager& wallet = CurrencyManager::Instance();
    _currencyPresenter = std::make_unique<CurrencyPresenter>(
        CurrencyCounterData{CoinType::Cosmetic, wallet.GetCurrencyAmount(CoinType::Cosmetic), true}, *_currencyView);
    _currencyView->SetLook("hud/plate", "icons/Cosmetic_Icon");

    Listen(_continueButton->OnClick, [this] { OnContinued(); });

    // Presenters are stored in the order of the views found, and RefreshSkinCapsules gives the
    // skin at a sorted position to the presenter at the same index.
    for (SkinCapsuleView* view : _capsuleGrid->GetAllInChildren<SkinCapsuleView>()) {
        auto& presenter =
            *_skinPresenters.emplace_back(std::make_unique<SkinCapsulePresenter>(SkinCapsuleData{}, *view));
        Listen(presenter.OnShowSkinInfoPanel, [this](const SkinInfoPanelData* data) { UpdateInfoPanel(data); });
    }

    // Feedback for the refusals and the purchases.
    Listen(_onInsufficientFunds, [this] { tween::Shake(_currencyView->Object(), {14.f, 0.f}, 0.3f); });
    Listen(_onGamblerCapacityReached, [this] {
        PlaySound("ui.error");
        tween::Shake(_skinCountText->Object(), {12.f, 0.f}, 0.3f);
    });
    Listen(_onUnlockedSkin, [] { PlaySound("shop.unlock"); });
}

void SkinCustomizePopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    if (TutorialManager* tutorial = TutorialManager::TryInstance())
        tutorial->DismissTutorialPanel<CustomizeTutorialPanel>();
    _casinoFloorPanelPresenter->SetActivation(true);
    UpdateInfoPanel(nullptr);

    // Emptied first so that skins are not counted twice. The list names a skin once for each
    // gambler recorded with it: "a", "b", "a" becomes a = 2 and b = 1. The refreshes below read
    // these counts and so must come after.
    _skinDistributionDict.clear();
    for (const std::string& skinId :
         GamblerManager::Instance().GetCurrentUsedSkinsForGambler(GamblerType::DefaultGambler))
        _skinDistributionDict[skinId] += 1;
    RefreshSkinCountText();
    RefreshSkinCapsules();
    RefreshFloorPanel();
}

// Leaves only if the pad's East button went down this time, the shop is the active popup and no
// modal is shown; otherwise one press could close the shop from under something on top of it.
void SkinCustomizePopup::LeaveOnPadBack() {
    if (Input::Current().Get(PadButton::East).WentDown && PopupManager::Instance().GetActivePopup() == this &&
        !Ui::Current().IsModalShown()) {
        ui::PlayThemeSound("close");
        OnContinued();
    }
}

void SkinCustomizePopup::OnContinued() {
    PopupManager::Instance().CloseActivePopup();
}

// Added up afresh on each call, so there is no separate total to keep in step with the dictionary.
int SkinCustomizePopup::DistributedTotal() const {
    int total = 0;
    for (const auto& [skinId, count] : _skinDistributionDict)
        total += count;
    return total;
}

// A skin that nobody is to wear has no entry and gives 0, as does the empty id of an unbound
// capsule.
int SkinCustomizePopup::GetDistributedSkinAmount(std::string_view skinId) const {
    if (skinId.empty())
        return 0;
    return _skinDistributionDict.ValueOr(skinId, 0);
}

void SkinCustomizePopup::RefreshSkinCountText() {
    const std::size_t gamblers = GamblerManager::Instance().GetGamblersByType(GamblerType::DefaultGambler).size();
    // The text's placeholders are called "0" and "1": the gamblers dressed by the plan, then all
    // gamblers of this type.
    _skinCountText->SetEntry(
        LocalizedEntryData{"Cosmetics.SkinCount"}.With("0", DistributedTotal()).With("1", gamblers));
}

void SkinCustomizePopup::RefreshSkinCapsules() {
    GamblerManager& gamblers = GamblerManager::Instance();
    std::vector<const GamblerSkinData*> skins = gamblers.GetPurchasableGamblerSkins();
    // Stable, so skins with an equal SortIndex keep the manager's order and do not trade capsules.
    std::ranges::stable_sort(skins, {}, &GamblerSkinData::SortIndex);
    // The selection follows the skin in the info panel, so rebuilding the capsules after a plus or
    // minus keeps the ring in place.
    const std::string& shown = _skinInfoPanelPresenter->Data().BindId;
    for (std::size_t index = 0; index < _skinPresenters.size(); ++index) {
        SkinCapsulePresenter& capsule = *_skinPresenters[index];
        if (index >= skins.size()) {
            capsule.SetActiveness(false);
            continue;
        }
        const GamblerSkinData& skin = *skins[index];
        // Dereferenced without a test: this relies on GetPurchasableGamblerSkins returning only
        // skins that have the trait.
        const PurchasableGamblerSkinTrait& trait = *skin.GetTrait<PurchasableGamblerSkinTrait>();
        capsule.SetActiveness(true);
        capsule.GetModel().UpdateData({.BindId = skin.SkinID,
                                       .Price = trait.Price,
                                       .Rarity = skin.CosmeticRarity,
                                       .Icon = trait.SkinIcon,
                                       .Amount = GetDistributedSkinAmount(skin.SkinID),
                                       .IsLocked = !gamblers.IsSkinUnlocked(skin.SkinID),
                                       .IsSelected = skin.SkinID == shown});
    }
}

// Shows the floor in use. If the active id matches no design, it shows a random owned one, marked
// as not selected.
void SkinCustomizePopup::RefreshFloorPanel() {
    TileManager& tiles = TileManager::Instance();
    std::string id = tiles.GetActiveMapID().value_or("");
    const CasinoGroundData* floor = tiles.GetMapReferenceById(id);
    bool selected = true;
    // Declared outside the branch because floor may point into it, and it has to live until
    // UpdateData has read the name, description and price.
    std::vector<CasinoGroundData> unlocked;
    if (!floor) {
        // A floor painted in the workshop is no design of the shop: show one that the player owns.
        unlocked = tiles.GetAllUnlockedCasinoGroundData();
        if (!unlocked.empty()) {
            // Counts on Range leaving out its upper bound: with three owned floors the index must
            // be 0, 1 or 2.
            floor = &unlocked[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unlocked.size())))];
            id = floor->Id;
        }
        selected = false;
    }
    // With neither an active design nor an owned one, the panel keeps what it had.
    if (!floor)
        return;
    _casinoFloorPanelPresenter->GetModel().UpdateData({.MapId = id,
                                                       .IsMapSelected = selected,
                                                       .IsMapLocked = false,
                                                       .MapName = floor->NameData,
                                                       .MapDesc = floor->DescriptionData,
                                                       .MapPrice = floor->Price});
}

// Takes the info for a skin or a floor, or null to hide the panel. A skin also moves the selection
// ring to its capsule, a floor takes the ring away, and null leaves the capsules as they are.
void SkinCustomizePopup::UpdateInfoPanel(const SkinInfoPanelData* data) {
    // The hint takes the info panel's place while it is hidden, and would lie under it otherwise.
    _hint->Object().SetActive(data == nullptr);
    if (!data) {
        _skinInfoPanelPresenter->UpdateData(nullptr);
        return;
    }
    if (data->IsGamblerSkin) {
        // Copied because the sender's data is const and its amount may be out of date; the plan in
        // the dictionary decides the number shown.
        SkinInfoPanelData shown = *data;
        shown.Amount = GetDistributedSkinAmount(shown.BindId);
        // Going through all the capsules clears the old ring in the same pass that sets the new
        // one.
        for (const auto& capsule : _skinPresenters)
            capsule->SetSelected(capsule->Data().BindId == shown.BindId);
        _skinInfoPanelPresenter->UpdateData(&shown);
        return;
    }
    for (const auto& capsule : _skinPresenters)
        if (capsule->Data().IsSelected)
            capsule->SetSelected(false);
    _skinInfoPanelPresenter->UpdateData(data);
}

void SkinCustomizePopup::TryToIncreaseSkinCount(const std::string& skinId) {
    const int gamblers =
        static_cast<int>(GamblerManager::Instance().GetGamblersByType(GamblerType::DefaultGambler).size());
    // The plan may not dress more gamblers than there are: with 5 gamblers and 5 skins given out,
    // a further plus is refused, whichever skin it is for.
    if (DistributedTotal() >= gamblers) {
        _onGamblerCapacityReached();
        return;
    }
    // The panel keeps its own copy of the amount, so it is raised along with the dictionary, and
    // only once the limit has been checked.
    _skinInfoPanelPresenter->IncrementSkinCount();
    _skinDistributionDict[skinId] += 1;
    PlaySound("ui.tick");
    RefreshSkinCountText();
    RefreshSkinCapsules();
}

void SkinCustomizePopup::TryToDecreaseSkinCount(const std::string& skinId) {
    // No entry means that the count is already 0, so there is nothing to take away and no sound.
    int* count = _skinDistributionDict.Find(skinId);
    if (!count)
        return;
    // The last one removes the entry instead of leaving a 0. The pointer is dead after the erase
    // and must not be used below.
    if (*count <= 1)
        _skinDistributionDict.erase(skinId);
    else
        *count -= 1;
    _skinInfoPanelPresenter->DecrementSkinCount();
    PlaySound("ui.tick");
    RefreshSkinCountText();
    RefreshSkinCapsules();
}

// Empties both the manager's record and the plan. The gamblers are not changed here; if the plan
// is still empty when the shop closes, OnClose draws an owned skin for each of them.
void SkinCustomizePopup::ClearGamblerSkinPreferences() {
    GamblerManager::Instance().ClearSkinsLocalData(GamblerType::DefaultGambler);
    _skinDistributionDict.clear();
    _skinInfoPanelPresenter->UpdateAmount(0);
    RefreshSkinCountText();
    RefreshSkinCapsules();
}

// Handles the info panel's unlock request for skins and floors alike. Each successful purchase
// returns early, so whatever reaches the end is a refusal, including a skin that is unknown or
// cannot be bought.
void SkinCustomizePopup::TryToUnlockSkin(SkinInfoPanelPresenter& panel) {
    const SkinInfoPanelData& data = panel.Data();
    if (data.IsGamblerSkin) {
        GamblerManager& gamblers = GamblerManager::Instance();
        const GamblerSkinData* skin = FindShopSkin(data.BindId);
        const PurchasableGamblerSkinTrait* trait = skin ? skin->GetTrait<PurchasableGamblerSkinTrait>() : nullptr;
        // This purchase serves only to ask whether the price can be paid, so it needs no source or
        // detail. The capsule's Unlock builds the one that is paid.
        if (trait && !CosmeticPurchase(trait->Price).Refusal(kCosmeticRefusalOrder)) {
            // Copied because data refers to the panel's live contents, which OnClickedWhenUnlocked
            // replaces further down.
            const std::string bindId = data.BindId;
            const auto capsule = std::ranges::find(_skinPresenters, bindId,
                                                   [](const auto& presenter) { return presenter->Data().BindId; });
            if (capsule != _skinPresenters.end())
                (*capsule)->Unlock();
            // The capsule has changed its own display and paid; this makes the manager count the
            // skin as owned, which the next RefreshSkinCapsules reads.
            gamblers.UnlockSkin(bindId);
            _onUnlockedSkin();
            if (TutorialManager* tutorial = TutorialManager::TryInstance())
                tutorial->SetCustomizeTutorialComplete();
            // Fills the info panel again for the same skin, now with its name, icon and
            // description in place of the price.
            if (capsule != _skinPresenters.end())
                (*capsule)->OnClickedWhenUnlocked();
            return;
        }
    } else if (!CosmeticPurchase(_casinoFloorPanelPresenter->Data().MapPrice).Refusal(kCosmeticRefusalOrder)) {
        // The id comes from the info panel but the price tested above from the floor panel, so
        // both must stand for the same floor here.
        TileManager::Instance().UnlockTileMap(data.BindId);
        _casinoFloorPanelPresenter->Unlock();
        PlaySound("shop.unlock");
        if (TutorialManager* tutorial = TutorialManager::TryInstance())
            tutorial->SetCustomizeTutorialComplete();
        return;
    }
    OnInsufficientFunds();
}

void SkinCustomizePopup::OnInsufficientFunds() {
    // The counter's shake is attached to this event in OnInit; the haptic part of the feedback is
    // turned off.
    PlayRefusalFeedback(_onInsufficientFunds, {.Haptic = false});
}

void SkinCustomizePopup::OnClose() {
    PopupBaseBehaviour::OnClose();
    _casinoFloorPanelPresenter->SetActivation(false);
    // A held plus or minus never hears its release once the shop has gone.
    _skinInfoPanelPresenter->SetActive(false);

    GamblerManager& gamblers = GamblerManager::Instance();
    // Cleared before the loop below writes one record per gambler; otherwise old records would be
    // counted along with the new ones at the next opening.
    gamblers.ClearSkinsLocalData(GamblerType::DefaultGambler);
    std::deque<std::string> queue;
    // Spreads the counts into single skins: a = 2 and b = 1 give a, a, b. With five gamblers, the
    // first three in the manager's order take these and the other two get a random owned skin.
    // Skins left over when the gamblers run out are dropped.
    for (const auto& [skinId, count] : _skinDistributionDict)
        for (int index = 0; index < count; ++index)
            queue.push_back(skinId);
    for (GamblerCharacter* gambler : gamblers.GetGamblersByType(GamblerType::DefaultGambler)) {
        std::string skin;
        if (!queue.empty()) {
            skin = std::move(queue.front());
            queue.pop_front();
        } else if (const std::vector<const GamblerSkinData*> owned = gamblers.GetAvailableGamblerSkins();
                   !owned.empty()) {
            skin = owned[static_cast<std::size_t>(Random::Range(0, static_cast<int>(owned.size())))]->SkinID;
        } else {
            // Nothing owned to choose from: the gambler keeps the body it has.
            skin = gambler->BodyID().value_or("");
        }
        // Without an owned skin or a body id there is nothing to put on and nothing to record.
        if (skin.empty())
            continue;
        // The change is started on the gambler and not on the popup, so it does not depend on the
        // shop staying open.
        gambler->Start(gambler->ChangeSkin(skin));
        // Random picks are recorded as well, so the next OnOpen counts them like skins the player
        // gave out.
        gamblers.AddUsedSkinForGambler(GamblerType::DefaultGambler, skin);
    }
    // The plan lives only while the shop is open; OnOpen builds it again from the manager's
    // records.
    _skinDistributionDict.clear();
}

} // namespace velmora
