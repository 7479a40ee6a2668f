// The jackpot marquee at the head of the middle aisle: a ring of bulbs that flashes a show for every jackpot, mega
// jackpot and Mucko machine win, and burns in its frenzy colours while the jackpot frenzy runs. It changes no game
// state.
#pragma once

#include "economy/machines/slot_types.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/record.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;
class SpriteRenderer;

// How the bulbs of a show light up over time.
enum class BulbPatternKind { Chase, Blink, Alternate, Wave, Fill, Sparkle, Rainbow };

struct BulbPattern {
    BulbPatternKind Kind = BulbPatternKind::Chase;
    // Hex colours; the pattern steps through them.
    std::vector<std::string> Colors;
    // Steps a second.
    float Speed = 8.f;
    // How long the show runs; the idle shows loop.
    float Seconds = 2.f;
    VELMORA_RECORD(Kind, Colors, Speed, Seconds)

    void Validate(const DataNode& node) const;
    // The bulb's colour at that time, or none while it is off.
    std::optional<Color> ColorAt(int bulb, int bulbCount, float seconds) const;
};

struct BulbLayer {
    BulbPattern Idle;
    OrderedMap<std::string, BulbPattern> Animations;
    VELMORA_RECORD(Idle, Animations)
};

// data/jackpot_lights.json: where the marquee hangs, its two layers (normal and frenzy) and which shows each win
// picks from. Every name in the lists must be a show of both layers, since a win plays on the layer in force.
struct JackpotLightsData {
    Vec2 At{0.5f, 10.3f};
    std::vector<BulbLayer> Layers;
    OrderedMap<SlotMachineType, std::vector<std::string>> Jackpot;
    OrderedMap<SlotMachineType, std::vector<std::string>> MegaJackpot;
    // By the least match size that picks the list: 3, 5, 10 and 15.
    OrderedMap<int, std::vector<std::string>> MuckoMatch;
    VELMORA_RECORD(At, Layers, Jackpot, MegaJackpot, MuckoMatch)

    void Validate(const DataNode& node) const;
};

enum class JackpotBulbsState { None = -1, Normal = 0, JackpotFrenzy = 1 };

// Plays the bulb shows on two layers, of which the heavier one shows.
class JackpotBulbsAnimator : public Component {
public:
    static constexpr std::string_view kIdle = "Idle";

    JackpotBulbsAnimator(SceneObject& object, const JackpotLightsData& data, std::vector<SpriteRenderer*> bulbs,
                         std::vector<SpriteRenderer*> halos);

    bool HasState(std::string_view name, int layer) const;
    void Play(std::string_view name, int layer, float startFraction = 0.f);
    std::string_view CurrentState(int layer) const;
    // 0 at the show's start, 1 at its end; the idle shows never end.
    float NormalizedTime(int layer) const;
    void SetLayerWeight(int layer, float weight);
    float LayerWeight(int layer) const;
    int BulbCount() const { return static_cast<int>(_bulbs.size()); }
    // How many bulbs are lit now.
    int LitCount() const { return _litCount; }

    void Update() override;

private:
    struct Layer {
        std::string State{kIdle};
        const BulbPattern* Pattern = nullptr;
        float Time = 0.f;
        float Weight = 0.f;
    };

    void Draw();

    const JackpotLightsData& _data;
    std::vector<SpriteRenderer*> _bulbs;
    std::vector<SpriteRenderer*> _halos;
    std::vector<Layer> _layers;
    int _litCount = 0;
};

// Follows the sources of the shows once they exist, and drives the animator.
class JackpotBulbsController : public Component {
public:
    JackpotBulbsController(SceneObject& object, const JackpotLightsData& data, JackpotBulbsAnimator& animator,
                           SpriteRenderer& emblem);

    // The one on the running game's wall, or null.
    static JackpotBulbsController* Current();

    void Update() override;

    void OnJackpotHit(int machineId);
    // Cuts in on whatever show runs.
    void OnMegaJackpotHit(int machineId);
    void OnMuckoMachineMatchAppeared(int matchedSymbols);
    void OnJackpotFrenzyStatusChanged(bool active);
    // Nothing happens for a blank name or an unknown show.
    void PlayAnimationState(std::string_view name, std::function<void()> endAction, int layer, float start = 0.f);
    void EnterState(JackpotBulbsState state);
    void ExitState(JackpotBulbsState state);
    void TestJackpotBulbs(SlotMachineType type, bool mega);

    JackpotBulbsState CurrentState() const { return _currentState; }
    bool IsAnimationRunning() const { return _wait.has_value(); }
    const JackpotBulbsAnimator& Animator() const { return *_animator; }

    Event<> OnFrenzyStart;
    Event<> OnFrenzyEnd;

private:
    struct Wait {
        std::string State;
        int Layer = 0;
        bool Started = false;
        std::function<void()> EndAction;
    };

    void Subscribe();
    bool IsIgnoringJackpots() const;
    void PlayRandom(const std::vector<std::string>* names);
    int CurrentLayer() const { return _currentState == JackpotBulbsState::JackpotFrenzy ? 1 : 0; }

    const JackpotLightsData& _data;
    Handle<JackpotBulbsAnimator> _animator;
    Handle<SpriteRenderer> _emblem;
    JackpotBulbsState _currentState = JackpotBulbsState::None;
    std::optional<Wait> _wait;
    bool _machinesHeard = false;
    bool _muckoHeard = false;
    bool _frenzyHeard = false;
};

// "JackpotLights": the marquee, its bulbs and its controller, standing where data/jackpot_lights.json puts it.
SceneObject& BuildJackpotLights(SceneObject& parent);

} // namespace velmora
