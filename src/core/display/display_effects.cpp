#include "core/display/display_effects.hpp"

#include "core/camera/camera_manager.hpp"
#include "core/display/effect_graphics_handlers.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/picture.hpp"

namespace velmora {

CrtScreenEffect::CrtScreenEffect(SceneObject& object)
    : Component(object), _look(LoadData<DisplayDefaults>("display").CrtEffect) {}

void CrtScreenEffect::SetShown(bool shown) {
    _fade.Kill();
    const float target = shown ? _look.Strength : 0.f;
    _fade = tween::Value(*this, _level, target, _look.FadeSeconds, [this](float level) { Show(level); })
                .SetEase(Ease::InOutQuad)
                .SetUnscaled();
}

void CrtScreenEffect::OnDestroy() {
    Show(0.f);
}

void CrtScreenEffect::Show(float level) {
    _level = level;
    Picture::Current().Effects.Crt = level;
}

JackpotScreenFlash::JackpotScreenFlash(SceneObject& object)
    : Component(object), _look(LoadData<DisplayDefaults>("display").JackpotEffect) {}

void JackpotScreenFlash::OnCreate() {
    // Above the floor's own bloom and the reboot's surge, so that the flash adds to them.
    const auto addVolume = [this](const char* name, PostProcessType type) {
        SceneObject& object = Object().AddChild(name);
        auto& volume = object.Add<PostProcessVolume>(PostProcessController::EffectOf(type), 1.f);
        volume.Priority = 15;
        return &object.Add<PostProcessController>(type, 0.f, &volume);
    };
    _bloom = addVolume("JackpotBloom", PostProcessType::Bloom);
    _surge = addVolume("JackpotSurge", PostProcessType::RamUpgrade);
    Start(FollowMachines());
}

Task<> JackpotScreenFlash::FollowMachines() {
    co_await AsyncWaitHelper::WaitUntil(+[] { return SlotMachinesManager::TryInstance() != nullptr; });
    SlotMachinesManager& machines = *SlotMachinesManager::TryInstance();
    Listen(machines.OnJackpotHit, [this] { Play(false); });
    Listen(machines.OnMegaJackpotHit, [this] { Play(true); });
}

void JackpotScreenFlash::SetAllowed(bool allowed) {
    _allowed = allowed;
    if (!allowed) {
        _flash.Kill();
        SetWeights(0.f);
    }
}

void JackpotScreenFlash::Play(bool mega) {
    if (!_allowed)
        return;
    _bloomPeak = mega ? _look.MegaBloom : _look.Bloom;
    _surgePeak = mega ? _look.MegaSurge : _look.Surge;
    _flash.Kill();
    // A second jackpot during a flash rises again from where the first one is.
    const float from = _bloomPeak > 0.f ? _bloom->GetWeight() / _bloomPeak : 0.f;
    const auto set = [this](float weight) { SetWeights(weight); };
    _flash = Sequence(*this)
                 .Append(tween::Value(*this, std::min(from, 1.f), 1.f, _look.RiseSeconds, set).SetEase(Ease::OutQuad))
                 .AppendInterval(_look.HoldSeconds)
                 .Append(tween::Value(*this, 1.f, 0.f, _look.FadeSeconds, set).SetEase(Ease::InQuad))
                 .SetUnscaled();
}

void JackpotScreenFlash::SetWeights(float weight) {
    _bloom->SetWeight(weight * _bloomPeak, true);
    _surge->SetWeight(weight * _surgePeak, true);
}

void AddDisplayEffects() {
    SceneObject& camera = CameraManager::Instance().Object();
    SceneObject& effects = camera.AddChild("DisplayEffects");
    auto& crt = effects.Add<CrtScreenEffect>();
    auto& crtHandler = effects.Add<CrtEffectGraphicsHandler>();
    crt.Listen(crtHandler.OnActivateCrtEffect, [&crt] { crt.SetShown(true); });
    crt.Listen(crtHandler.OnDeactivateCrtEffect, [&crt] { crt.SetShown(false); });

    auto& flash = effects.Add<JackpotScreenFlash>();
    auto& flashHandler = effects.Add<JackpotEffectGraphicsHandler>();
    flash.Listen(flashHandler.OnActive, [&flash] { flash.SetAllowed(true); });
    flash.Listen(flashHandler.OnDeactive, [&flash] { flash.SetAllowed(false); });
}

} // namespace velmora
