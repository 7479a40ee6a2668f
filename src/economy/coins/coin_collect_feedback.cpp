/*
 * Shows a label with the collected amount that grows and rises, and finds it a place among other
 * labels. Activate restarts a reused label, then Update animates it by its age and hands it back
 * through Return. FindLabelRoom looks for an offset from the resting place, which SettleBy can
 * apply. RestingBounds, Footprint and SettleBy rely on the start point and rise that Activate
 * sets.
 */
#include "economy/coins/coin_collect_feedback.hpp"

#include "core/utility/strings_utility.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/math/random.hpp"
#include "engine/text/world_text.hpp"

namespace velmora {
namespace {

// Smoothstep, flat at both ends: 0.25 gives 0.0625 * 2.5, about 0.16. The clamp holds a finished
// animation at 1.
float EaseInOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A duration of 0 counts as finished instead of dividing by it.
float Progress(float age, float duration) {
    return duration > 0.f ? age / duration : 1.f;
}

TextStyle LabelStyle() {
    TextStyle style;
    style.Face = FontFace::Bold;
    style.Outline = Color::FromRgb(0x2a1433);
    style.OutlineWidth = 4.f;
    style.Align = TextAlign::Center;
    style.VerticalAlign = TextVerticalAlign::Middle;
    return style;
}

// Between two labels side by side, room for a letter, so that "+ 10" and "+ 25" never read as one sum; between two
// stacked ones, a sliver, so that their outlines do not touch.
constexpr Vec2 kLabelGap{0.3f, 0.05f};

} // namespace

CoinCollectFeedback::CoinCollectFeedback(SceneObject& object, const CoinLabelSettings& settings)
    : Component(object), _settings(settings),
      _text(object.Add<WorldText>("", LabelStyle(), Vec2{}, 0, SortingLayer::WorldUi)) {}

float CoinCollectFeedback::FontSize() const {
    return _text.Style().Size;
}

void CoinCollectFeedback::Activate(CoinType type, Money amount, Vec2 position, bool largerFont) {
    _type = type;
    Color color = Color::White();
    if (type == CoinType::Gold)
        color = _settings.GoldVariationColors.ValueOr(amount, Color::White());
    else
        color = _settings.CoinColors.ValueOr(type, Color::White());

    // Only amounts towards 2^31 grow the text: the common ones all read at the smallest size.
    const float share = std::clamp(static_cast<float>(amount) / 2147483648.f, 0.f, 1.f);
    // An amount of 2^30 is a share of 0.5, halfway between the two sizes.
    float size = _settings.MinFontSize + share * (_settings.MaxFontSize - _settings.MinFontSize);
    if (largerFont)
        size *= _settings.FontScaleMultiplier;

    TextStyle style = LabelStyle();
    style.Fill = color;
    style.Size = size * CoinCollectFeedback::kArtPixelsPerSize;
    _text.SetStyle(style);
    // With an empty symbol the blank of FormatCurrency remains, so 1500 reads "+ 1.5K".
    _text.SetText("+" +
                  StringsUtility::FormatCurrency(amount, type == CoinType::RAM ? CurrencyTag(CoinType::RAM) : ""));

    _from = position;
    _rise = Random::Range(_settings.MoveY, _settings.MoveYMax);
    _age = 0.f;
    Object().SetPosition(position);
    Object().SetLocalScale(0.f);
    Object().SetActive(true);
}

void CoinCollectFeedback::Update() {
    _age += Time::Delta();
    const float rise = EaseInOut(Progress(_age, _settings.MoveDuration));
    Object().SetPosition({_from.x, _from.y + rise * _rise});
    Object().SetLocalScale(_settings.TargetScale * EaseInOut(Progress(_age, _settings.ScaleDuration)));
    // A delay of 0 or less leaves the label up until something else returns it.
    if (_settings.ReturnDelaySeconds > 0.f && _age >= _settings.ReturnDelaySeconds)
        Return();
}

// Full scale at the top of the rise, whatever the current age.
Rect CoinCollectFeedback::RestingBounds() const {
    const Vec2 size = _text.Bounds().Size() * (_settings.TargetScale / kPixelsPerUnit);
    return Rect::FromCenter({_from.x, _from.y + _rise}, size);
}

// Spans the way still to go: a label 1 high at y 0, due to rest at 2, covers -0.5 to 2.5.
Rect CoinCollectFeedback::Footprint() const {
    const Rect rest = RestingBounds();
    const Rect now = Rect::FromCenter(Object().Position(), rest.Size());
    return {Min(rest.min, now.min), Max(rest.max, now.max)};
}

// The offset counts from the resting place: start 0, rise 1 and offset 0.5 put the label at 1.5.
// Clearing the rise keeps it there while its scale goes on growing.
void CoinCollectFeedback::SettleBy(Vec2 offset) {
    _from += offset + Vec2{0.f, _rise};
    _rise = 0.f;
    Object().SetPosition(_from);
}

void CoinCollectFeedback::Return() {
    if (CoinsManager* manager = CoinsManager::TryInstance())
        manager->ReturnCollectFeedback(this, _type);
    else
        Object().Destroy();
}

// First choice is the untouched rise, then the cheapest offset, both free and allowed. If neither
// passes, the allowed test is dropped and the two are tried again; when everything is taken, the
// label gets the same default result as a free rise.
LabelRoom FindLabelRoom(const Rect& rise, const Rect& rest, std::span<const Rect> taken,
                        const std::function<bool(const Rect&)>& allowed) {
    // Rows of labels above and below, and half-widths to either side: enough for every label a busy floor shows at
    // once round one point, and to step out from under a button of the HUD.
    constexpr int kRowsAbove = 6;
    constexpr int kRowsBelow = 6;
    constexpr int kHalfWidths = 6;
    // Labels rise, and a stack that grows upward reads in the order it came.
    constexpr float kBelowCost = 1.5f;

    const auto free = [taken](const Rect& rect) {
        // Grown by only half the gap, so a neighbour one full gap away passes with room for
        // rounding.
        const Rect around{rect.min - kLabelGap / 2.f, rect.max + kLabelGap / 2.f};
        return std::ranges::none_of(taken, [&around](const Rect& other) { return other.Overlaps(around); });
    };
    const auto accepted = [&allowed](const Rect& rect) { return !allowed || allowed(rect); };
    if (free(rise) && accepted(rise))
        return {};
    // Two columns make one label plus its gap: a width of 2 gives steps of 1.15.
    const Vec2 step{(rest.Width() + kLabelGap.x) / 2.f, rest.Height() + kLabelGap.y};
    struct Candidate {
        Vec2 Offset;
        float Cost;
    };
    std::vector<Candidate> candidates;
    for (int row = -kRowsBelow; row <= kRowsAbove; ++row)
        for (int column = -kHalfWidths; column <= kHalfWidths; ++column) {
            const Vec2 offset{static_cast<float>(column) * step.x, static_cast<float>(row) * step.y};
            // With rows 0.55 apart, one row down costs 0.825: dearer than one up, cheaper than two
            // up at 1.1. Offset 0 costs nothing, so the resting place itself is tried first, for
            // when only the way up is blocked.
            candidates.push_back({offset, Vec2{offset.x, row < 0 ? offset.y * kBelowCost : offset.y}.Length()});
        }
    // Stable, so at equal cost the offset to the left comes before the one to the right.
    std::ranges::stable_sort(candidates, {}, &Candidate::Cost);
    for (const Candidate& candidate : candidates)
        if (const Rect moved = rest.Moved(candidate.Offset); free(moved) && accepted(moved))
            return {candidate.Offset, false};
    if (free(rise))
        return {};
    for (const Candidate& candidate : candidates)
        if (free(rest.Moved(candidate.Offset)))
            return {candidate.Offset, false};
    return {};
}

SceneObject& BuildCoinCollectFeedback(SceneObject& parent, const CoinLabelSettings& settings) {
    SceneObject& label = parent.AddChild("CoinCollectFeedback");
    label.Add<CoinCollectFeedback>(settings);
    label.SetActive(false);
    return label;
}

} // namespace velmora
