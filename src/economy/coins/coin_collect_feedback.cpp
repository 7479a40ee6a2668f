#include "economy/coins/coin_collect_feedback.hpp"

#include "core/utility/strings_utility.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/math/random.hpp"
#include "engine/text/world_text.hpp"

namespace velmora {
namespace {

float EaseInOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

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
    float size = _settings.MinFontSize + share * (_settings.MaxFontSize - _settings.MinFontSize);
    if (largerFont)
        size *= _settings.FontScaleMultiplier;

    TextStyle style = LabelStyle();
    style.Fill = color;
    style.Size = size * CoinCollectFeedback::kArtPixelsPerSize;
    _text.SetStyle(style);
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
    if (_settings.ReturnDelaySeconds > 0.f && _age >= _settings.ReturnDelaySeconds)
        Return();
}

void CoinCollectFeedback::Return() {
    if (CoinsManager* manager = CoinsManager::TryInstance())
        manager->ReturnCollectFeedback(this, _type);
    else
        Object().Destroy();
}

SceneObject& BuildCoinCollectFeedback(SceneObject& parent, const CoinLabelSettings& settings) {
    SceneObject& label = parent.AddChild("CoinCollectFeedback");
    label.Add<CoinCollectFeedback>(settings);
    label.SetActive(false);
    return label;
}

} // namespace velmora
