/*
 * Drives two screen effects: the CRT glass, which fades in and out as its graphics option is
 * switched, and the jackpot flash, which raises bloom and surge for a moment. Their strengths and
 * times come from the display record, and the graphics handlers decide whether they may show. The
 * flash needs its volumes first, so FollowMachines waits for the graphics manager, adds them, and
 * only then starts listening for jackpots.
 */
#include "core/display/display_effects.hpp"

#include "core/camera/camera_manager.hpp"
#include "core/display/effect_graphics_handlers.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/framework/services_above.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/picture.hpp"

namespace velmora {

namespace {

// Read when first needed, inside start-up, where a broken file is reported as such.
const DisplayDefaults& Looks() {
    return LoadData<DisplayDefaults>("display");
}

} // namespace

// Fades from the level shown now, so a switch in mid-fade does not jump: turned off at 0.2, the
// glass goes from 0.2 to 0 over the full fade time. The old fade is killed first, or both would
// write the level.
void CrtScreenEffect::SetShown(bool shown) {
    _fade.Kill();
    const DisplayDefaults::Crt& look = Looks().CrtEffect;
    const float target = shown ? look.Strength : 0.f;
    _fade = tween::Value(*this, _level, target, look.FadeSeconds, [this](float level) { Show(level); })
                .SetEase(Ease::InOutQuad)
                .SetUnscaled();
}

// The level is held by the current Picture, not by this component, so it has to be cleared there.
void CrtScreenEffect::OnDestroy() {
    Show(0.f);
}

void CrtScreenEffect::Show(float level) {
    _level = level;
    Picture::Current().Effects.Crt = level;
}

void JackpotScreenFlash::AddVolumes() {
    CameraManager& camera = CameraManager::Instance();
    SceneObject& volumes = camera.Object().AddChild("JackpotFlash");
    // Above the floor's own bloom and the reboot's surge, so that the flash adds to them.
    const auto addVolume = [&](const char* name, PostProcessType type) {
        SceneObject& object = volumes.AddChild(name);
        auto& volume = object.Add<PostProcessVolume>(PostProcessController::EffectOf(type), 1.f);
        volume.Priority = 15;
        auto& controller = object.Add<PostProcessController>(type, 0.f, &volume);
        camera.AddPostProcessController(controller);
        return &controller;
    };
    _bloom = addVolume("JackpotBloom", PostProcessType::Bloom);
    _surge = addVolume("JackpotSurge", PostProcessType::RamUpgrade);
}

Task<> JackpotScreenFlash::FollowMachines() {
    co_await AsyncWaitHelper::WaitUntil(+[] {
        const GraphicsManager* graphics = GraphicsManager::TryInstance();
        return graphics && graphics->IsInitialized();
    });
    AddVolumes();
    co_await AsyncWaitHelper::WaitUntil(+[] { return Provided<IJackpotAnnouncer>::Find() != nullptr; });
    IJackpotAnnouncer& machines = *Provided<IJackpotAnnouncer>::Find();
    Listen(machines.OnJackpotHit, [this] { Play(false); });
    Listen(machines.OnMegaJackpotHit, [this] { Play(true); });
}

void JackpotScreenFlash::SetAllowed(bool allowed) {
    _allowed = allowed;
    if (!allowed) {
        // Killed before the weights are cleared, or the running sequence would raise them again.
        _flash.Kill();
        SetWeights(0.f);
    }
}

void JackpotScreenFlash::Play(bool mega) {
    if (!_allowed || !_bloom)
        return;
    const DisplayDefaults::Jackpot& look = Looks().JackpotEffect;
    // Set before the starting share is worked out below, because that share is measured against
    // the new peak.
    _bloomPeak = mega ? look.MegaBloom : look.Bloom;
    _surgePeak = mega ? look.MegaSurge : look.Surge;
    _flash.Kill();
    // A second jackpot during a flash rises again from where the first one is.
    const float from = _bloomPeak > 0.f ? _bloom->GetWeight() / _bloomPeak : 0.f;
    const auto set = [this](float weight) { SetWeights(weight); };
    // The sequence runs on a share from 0 to 1, which SetWeights multiplies by each peak. With the
    // default looks, a normal flash at its full bloom of 0.6 that turns mega starts at 0.6 / 0.9,
    // about 0.67. The other way round 0.9 / 0.6 gives 1.5, which is capped at 1.
    _flash = Sequence(*this)
                 .Append(tween::Value(*this, std::min(from, 1.f), 1.f, look.RiseSeconds, set).SetEase(Ease::OutQuad))
                 .AppendInterval(look.HoldSeconds)
                 .Append(tween::Value(*this, 1.f, 0.f, look.FadeSeconds, set).SetEase(Ease::InQuad))
                 .SetUnscaled();
}

void JackpotScreenFlash::SetWeights(float weight) {
    // SetAllowed can come before AddVolumes has run. Both controllers are set there together, so
    // testing one is enough.
    if (!_bloom)
        return;
    _bloom->SetWeight(weight * _bloomPeak, true);
    _surge->SetWeight(weight * _surgePeak, true);
}

void AddDisplayEffects(SceneObject& parent) {
    SceneObject& effects = parent.AddChild("DisplayEffects");
    auto& crt = effects.Add<CrtScreenEffect>();
    auto& crtHandler = effects.Add<CrtEffectGraphicsHandler>();
    // Listened to through the effect that the lambda captures, which ties the subscription to that
    // effect.
    crt.Listen(crtHandler.OnActivateCrtEffect, [&crt] { crt.SetShown(true); });
    crt.Listen(crtHandler.OnDeactivateCrtEffect, [&crt] { crt.SetShown(false); });

    auto& flash = effects.Add<JackpotScreenFlash>();
    auto& flashHandler = effects.Add<JackpotEffectGraphicsHandler>();
    flash.Listen(flashHandler.OnActive, [&flash] { flash.SetAllowed(true); });
    flash.Listen(flashHandler.OnDeactive, [&flash] { flash.SetAllowed(false); });
}

} // namespace velmora
