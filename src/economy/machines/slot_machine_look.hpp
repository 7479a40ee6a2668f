// How a machine looks and sounds: reels that roll and ease to a stop, lights, the five outcome shows, booster marks.
#pragma once

#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class SpriteRenderer;

class SlotMachineLook : public Component {
public:
    static constexpr int kReelCount = 3;
    static constexpr int kSlotsPerReel = 4;

    SlotMachineLook(SceneObject& object, SlotMachine& machine);

    void Update() override;

    // The symbol a reel shows at its centre, and whether every reel has come to rest.
    std::string CentreSymbol(int reel) const;
    bool AreReelsStill() const;
    // The symbols that an outcome lands on, left to right.
    std::array<Sprite, kReelCount> TargetsFor(SlotOutcomeType outcome) const;

private:
    enum class Phase { Idle, Rolling, Stopping, Showing };

    struct Reel {
        std::vector<Sprite> Strip;
        std::array<SpriteRenderer*, kSlotsPerReel> Slots{};
        float Position = 0.f;
        float Speed = 0.f;
        float StartDelay = 0.f;
        // While stopping: the ease from Position to Landing.
        float StopDelay = 0.f;
        float StopTime = -1.f;
        float StopFrom = 0.f;
        float Landing = 0.f;
        bool Stopped = true;
    };

    void BuildPieces();
    void OnSpinStarted();
    void OnOutcomeDrawn(SlotOutcomeType outcome);
    void StartShow();
    void EndShow();
    void HideShow();
    void StandStill();
    void AdvanceReels(float dt);
    void DrawReels();
    void AnimateShow(float dt);
    void AnimateLights(float dt);
    void RefreshBadges();
    void Play(std::string_view sound) const;

    SlotMachine& _machine;
    const SlotMachineConfig& _config;
    std::array<Reel, kReelCount> _reels;
    Phase _phase = Phase::Idle;
    SlotOutcomeType _outcome = SlotOutcomeType::Nothing;
    float _phaseTime = 0.f;
    float _showLength = 0.f;
    float _lightTimer = 0.f;
    bool _lightsEven = true;
    float _spawnPop = 1.f;
    float _knobPull = 1.f;
    float _ringAngle = 0.f;
    bool _frenzy = false;
    bool _speedBoost = false;
    bool _doubleBet = false;

    SceneObject* _body = nullptr;
    SpriteRenderer* _lightsEvenRenderer = nullptr;
    SpriteRenderer* _lightsOddRenderer = nullptr;
    SpriteRenderer* _winFrame = nullptr;
    SpriteRenderer* _glow = nullptr;
    SpriteRenderer* _rays = nullptr;
    SpriteRenderer* _flames = nullptr;
    SpriteRenderer* _knob = nullptr;
    SpriteRenderer* _rod = nullptr;
    SpriteRenderer* _speedBadge = nullptr;
    SpriteRenderer* _doubleBadge = nullptr;
    SpriteRenderer* _luckRing = nullptr;
};

} // namespace velmora
