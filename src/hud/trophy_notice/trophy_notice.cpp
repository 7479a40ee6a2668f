#include "hud/trophy_notice/trophy_notice.hpp"

#include "engine/time.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/build.hpp"
#include "hud/info_tab/info_tab.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "progression/achievements/achievements_manager.hpp"

#include <algorithm>

namespace velmora {

namespace {

constexpr float kIconSize = 88.f;
// Below the counters and the passive income that rises into them: those are read while the card is out.
constexpr float kBelowCounters = 64.f;
// Wide enough that a short name does not make a stub of a card.
constexpr float kMinTextWidth = 360.f;
constexpr Vec2 kCardPadding{36.f, 20.f};
constexpr float kIconGap = 24.f;
// What the card takes beside its name, with a margin on each side of the span it rests in.
constexpr float kCardChrome = 2.f * kCardPadding.x + kIconSize + kIconGap + 2.f * 24.f;

const AchievementContentData* FindAchievement(const std::string& id) {
    for (const AchievementContentData& achievement : AchievementsManager::Instance().GetAchievements())
        if (achievement.AchievementID == id)
            return &achievement;
    return nullptr;
}

} // namespace

TrophyNotice::TrophyNotice(SceneObject& object) : Component(object) {
    ui::Box& card = HudBox(object);
    card.SetAnchor(ui::kTop).SetPivot(ui::kBottom).SetSize({}).FitContent(true, true);
    ui::Image& frame = object.Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel"));
    // It only tells: presses go to whatever lies beneath it.
    frame.BlocksPointer = false;
    ui::Layout& row =
        object.Add<ui::Layout>(ui::Layout::Kind::Row, kIconGap, ui::Insets::Symmetric(kCardPadding.x, kCardPadding.y));
    row.SetCrossAlign(ui::Align::Center);

    ui::Image& icon = ui::AddImage(row, {}, {kIconSize, kIconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    _icon = icon;

    ui::Layout& texts = ui::AddColumn(row, 2.f);
    texts.SetCrossAlign(ui::Align::Start);
    ui::Label& header = ui::AddLabel(texts, "InfoTab.Achievements", "caption");
    TextStyle headerStyle = header.Style();
    headerStyle.Fill = ui::Theme::Current().GetColor("gold");
    headerStyle.Wrap = false;
    header.SetStyle(headerStyle);
    // A long name shrinks to stay clear of an open shop or ledger beside the card.
    ui::Label& name = ui::AddText(texts, "", "heading");
    TextStyle nameStyle = name.Style();
    nameStyle.Wrap = false;
    nameStyle.MinSize = nameStyle.Size * 0.6f;
    name.SetStyle(nameStyle);
    name.GetBox().FitContent(false, true);
    _name = name;
    ui::AddBox(texts, "MinWidth").SetSize({kMinTextWidth, 0.f});

    object.SetActive(false);
    Listen(AchievementsManager::Instance().OnAchievementUnlocked, [this](const std::string& id) { Enqueue(id); });
}

void TrophyNotice::OnStart() {
    Place(0.f);
}

void TrophyNotice::Enqueue(const std::string& achievementID) {
    _queue.push_back(achievementID);
    if (_shownID.empty())
        ShowNext();
}

bool TrophyNotice::ShowNext() {
    while (!_queue.empty()) {
        const std::string id = std::move(_queue.front());
        _queue.pop_front();
        const AchievementContentData* achievement = FindAchievement(id);
        if (!achievement)
            continue;
        _shownID = id;
        _elapsed = 0.f;
        _icon->Art = achievement->AchievedIcon.empty() ? Sprite() : Sprite(achievement->AchievedIcon);
        _name->SetKey(achievement->AchievementName);
        _nameWidth = _name->ContentSize().value_or(Vec2{}).x;
        FitName(Ui::Current().CanvasSize().x);
        Object().SetActive(true);
        Place(0.f);
        return true;
    }
    _shownID.clear();
    Object().SetActive(false);
    return false;
}

void TrophyNotice::Update() {
    if (_shownID.empty())
        return;
    _elapsed += Time::RealDelta();
    const float total = kSlideSeconds * 2.f + kHoldSeconds;
    if (_elapsed >= total) {
        ShowNext();
        return;
    }
    if (_elapsed < kSlideSeconds)
        Place(ApplyEase(Ease::OutBack, _elapsed / kSlideSeconds));
    else if (_elapsed < kSlideSeconds + kHoldSeconds)
        Place(1.f);
    else
        Place(1.f - ApplyEase(Ease::InCubic, (_elapsed - kSlideSeconds - kHoldSeconds) / kSlideSeconds));
}

// The stretch of the top edge that no open window covers, in canvas pixels from the left.
std::pair<float, float> TrophyNotice::FreeSpan() const {
    float left = 0.f;
    float right = Ui::Current().CanvasSize().x;
    HudManager& hud = HudManager::Instance();
    if (!hud.IsInitialized())
        return {left, right};
    if (InfoTabController& ledger = hud.InfoTab(); ledger.IsOpen())
        left = std::max(left, ui::Box::Of(ledger.View().Object()).CanvasBounds().max.x);
    if (SideHubPresenter& shop = hud.SideHub(); shop.IsOpen())
        right = std::min(right, ui::Box::Of(shop.View().Object()).CanvasBounds().min.x);
    return {left, right};
}

void TrophyNotice::FitName(float span) {
    const float width = std::min(_nameWidth, std::max(span - kCardChrome, kMinTextWidth));
    if (ui::Box& box = _name->GetBox(); box.Size().x != width)
        box.SetSize({width, 0.f});
}

// From just above the top edge (0) down to its resting place below the counters (1), in the middle of what the open
// windows leave free.
void TrophyNotice::Place(float shown) {
    ui::Box& card = ui::Box::Of(Object());
    // Before its first layout the card knows only its icon's height.
    const float height = std::max(card.ArrangedSize().y, kIconSize + 40.f);
    const HudConfig& hud = HudConfig::Current();
    const float rest = hud.Margin + hud.CounterSize.y + kBelowCounters;
    const float canvasWidth = Ui::Current().CanvasSize().x;
    // Out of sight it waits in the middle; the HUD's windows may not all be built yet.
    const auto [left, right] = shown > 0.f ? FreeSpan() : std::pair{0.f, canvasWidth};
    if (shown > 0.f)
        FitName(right - left);
    const float halfWidth = card.ArrangedSize().x / 2.f;
    // A span too narrow for the card leaves it as near its middle as the screen allows.
    const float center = std::clamp((left + right) / 2.f, std::min(halfWidth, canvasWidth / 2.f),
                                    std::max(canvasWidth - halfWidth, canvasWidth / 2.f));
    card.SetPosition({center - canvasWidth / 2.f, shown * (height + rest)});
    card.SetAlpha(std::clamp(shown * 2.f, 0.f, 1.f));
}

} // namespace velmora
