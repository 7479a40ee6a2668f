/*
 * Builds the jackpot sign and runs its lights. BuildJackpotLights lays out the board, a ring of
 * bulbs with halos, the animator and the controller. The controller hears jackpots, Mucko matches
 * and frenzy changes, picks a show by chance and starts it on the layer of its current state. The
 * animator advances each layer's clock and colours the bulbs from the layer with the highest
 * weight. The controller watches the animator to learn when a show has ended, then runs its end
 * action and returns the layer to idle.
 */
#include "economy/machines/jackpot_lights/jackpot_bulbs.hpp"

#include "core/framework/services_above.hpp"
#include "core/sorting/dynamic_sorting.hpp"
#include "core/sorting/sorting_order_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "progression/mucko/mucko_machine_manager.hpp" // Mucko matches flash the bulbs

#include <fmt/format.h>

#include <cmath>

namespace velmora {
namespace {

// The marquee's drawing: a board of 560 by 170 art pixels on posts 70 high. The bulbs run round the board's frame,
// clockwise from the top left.
constexpr Vec2 kBoardSize{560.f, 170.f};
constexpr float kArtHeight = 240.f;
constexpr float kBulbInset = 22.f;
// The top and bottom rows hold 17 bulbs each, corners included, and each side adds 3 between them,
// which makes a ring of 40. The patterns of 4 and 10 bulbs divide 40 evenly, so they close without
// a seam.
constexpr int kBulbsAlong = 17;
constexpr int kBulbsDown = 3;
// Within the sign, back to front.
constexpr int kBoardOrder = 0;
constexpr int kEmblemOrder = 1;
constexpr int kBulbOrder = 2;
constexpr int kHaloOrder = 3;
constexpr Color kBulbOff{0.36f, 0.27f, 0.40f, 1.f};
constexpr float kHaloAlpha = 0.55f;
// A finished show holds its last frame this long before the idle one takes over.
constexpr float kHoldSeconds = 0.1f;

// The % of C++ keeps the sign of its left side, so the size is added and the remainder taken
// again: Wrap(-1, 40) is -1, then 39. A size of 0 gives 0 instead of a division by zero.
int Wrap(int value, int size) {
    return size <= 0 ? 0 : ((value % size) + size) % size;
}

// The same scatter for the same bulb and step, so that a seed and a script give the same lights.
unsigned Scatter(int bulb, int step) {
    // Unsigned on purpose: these products soon pass 32 bits, where unsigned values wrap by rule
    // and signed ones would be undefined.
    unsigned h = static_cast<unsigned>(bulb) * 73856093u ^ static_cast<unsigned>(step) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The order of the points is the order of the bulb indexes, which the moving patterns rely on to
// run round the frame.
std::vector<Vec2> RingPositions() {
    std::vector<Vec2> ring;
    const float left = kBulbInset, right = kBoardSize.x - kBulbInset;
    const float top = kBulbInset, bottom = kBoardSize.y - kBulbInset;
    // 17 bulbs leave 16 gaps: (538 - 22) / 16 = 32.25 pixels.
    const float across = (right - left) / static_cast<float>(kBulbsAlong - 1);
    // The 3 side bulbs stand between two corners, so there are 4 gaps: (148 - 22) / 4 = 31.5,
    // close to the spacing along the rows.
    const float down = (bottom - top) / static_cast<float>(kBulbsDown + 1);
    for (int i = 0; i < kBulbsAlong; ++i)
        ring.push_back({left + across * static_cast<float>(i), top});
    // Starts at 1 and stops short of the bottom, because the rows already hold the corners. A
    // second bulb there would shift the indexes that follow.
    for (int i = 1; i <= kBulbsDown; ++i)
        ring.push_back({right, top + down * static_cast<float>(i)});
    for (int i = kBulbsAlong - 1; i >= 0; --i)
        ring.push_back({left + across * static_cast<float>(i), bottom});
    for (int i = kBulbsDown; i >= 1; --i)
        ring.push_back({left, top + down * static_cast<float>(i)});
    return ring;
}

// From the drawing's pixels (y down) to the marquee's local world units, its pivot between its feet.
Vec2 ToLocal(Vec2 art) {
    // The board's middle (280, 85) becomes x 0 and a height of 240 - 85 = 155 pixels above the
    // feet, each divided by kPixelsPerUnit.
    return {(art.x - kBoardSize.x / 2.f) / kPixelsPerUnit, (kArtHeight - art.y) / kPixelsPerUnit};
}

// Sorted by its feet among the machines and gamblers, as everything that stands on the floor.
class StandingSign : public Component, public IDynamicSorting {
public:
    using Component::Component;

    void UpdateSortingOrder(int sortingOrder) override {
        if (SortingGroup* group = Object().Get<SortingGroup>())
            group->Order = sortingOrder;
    }
    Vec2 GetPosition() const override { return Position(); }

private:
    void OnCreate() override { SortingOrderManager::Instance().TryToAddDynamicSorting(this); }
    void OnDestroy() override {
        // TryInstance, because the sorting manager may already be gone when the sign is destroyed.
        if (SortingOrderManager* sorting = SortingOrderManager::TryInstance())
            sorting->TryToRemoveDynamicSorting(this);
    }
};

// Each name must exist in both layers, because PlayRandom plays it on whichever layer is current
// when the event comes.
void RequireShows(const DataNode& node, const std::vector<BulbLayer>& layers, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        for (const BulbLayer& layer : layers)
            node.Require(layer.Animations.contains(name), fmt::format("names '{}', which a layer lacks", name));
}

} // namespace

void BulbPattern::Validate(const DataNode& node) const {
    // ColorAt wraps its index by the number of colours and reads that entry, so an empty list
    // would be read out of bounds.
    node.Require(!Colors.empty(), "needs at least one colour");
    for (const std::string& color : Colors)
        node.Require(Color::Parse(color).has_value(), fmt::format("'{}' is not a colour", color));
    node.Require(Speed > 0.f, "Speed must be above 0");
    // Seconds is a divisor in NormalizedTime and in the Fill pattern.
    node.Require(Seconds > 0.f, "Seconds must be above 0");
}

// Works from the time alone and keeps no state, so a show can start at any point and be redrawn at
// will. No value means that the bulb is off.
std::optional<Color> BulbPattern::ColorAt(int bulb, int bulbCount, float seconds) const {
    const int colors = static_cast<int>(Colors.size());
    const auto color = [&](int index) { return Color::Parse(Colors[static_cast<std::size_t>(Wrap(index, colors))]); };
    // Speed counts steps per second: 2.5 seconds at a speed of 8 is step 20.
    const int step = static_cast<int>(std::floor(seconds * Speed));
    switch (Kind) {
    case BulbPatternKind::Chase: {
        // Every fourth bulb lit, marching clockwise; each group wears the next colour.
        const int offset = Wrap(bulb - step, bulbCount);
        // At step 1, bulb 1 has offset 0 and wears colour 0, while bulb 5 has offset 4 and wears
        // colour 1. Bulbs 2 to 4 stay dark.
        if (offset % 4 != 0)
            return std::nullopt;
        return color(offset / 4);
    }
    case BulbPatternKind::Blink:
        // Lit on even steps only, so halving the step moves on by one colour per flash: steps 0, 2
        // and 4 give colours 0, 1 and 2.
        return step % 2 == 0 ? color(step / 2) : std::nullopt;
    case BulbPatternKind::Alternate:
        // Even bulbs light on even steps and odd bulbs on odd ones. All that are lit together
        // share one colour, which changes with each step.
        return (bulb + step) % 2 == 0 ? color(step) : std::nullopt;
    case BulbPatternKind::Wave: {
        const int offset = Wrap(bulb - step, bulbCount);
        // Five lit, five dark, moving one bulb per step. On 40 bulbs that makes four runs, in
        // colours 0 to 3.
        return offset % 10 < 5 ? color(offset / 10) : std::nullopt;
    }
    case BulbPatternKind::Fill: {
        // Round the ring in the first two thirds of the show, then all of them flash.
        const float share = std::min(1.f, seconds / (Seconds * 0.66f));
        // For a show of 3 seconds the ring fills in 1.98. At 0.99 seconds the share is a half, so
        // bulbs 0 to 19 are lit, in groups of four to a colour.
        const int lit = static_cast<int>(share * static_cast<float>(bulbCount));
        if (lit < bulbCount)
            return bulb < lit ? color(bulb / 4) : std::nullopt;
        return step % 2 == 0 ? color(bulb + step) : std::nullopt;
    }
    case BulbPatternKind::Sparkle: {
        const unsigned scatter = Scatter(bulb, step);
        // The remainder decides whether the bulb is lit and the bits from the eighth up choose its
        // colour. Dropping 8 bits also keeps the cast to int from going negative.
        return scatter % 3 == 0 ? color(static_cast<int>(scatter >> 8)) : std::nullopt;
    }
    case BulbPatternKind::Rainbow:
        // All bulbs stay lit, and the colours move one place towards lower indexes with each step.
        return color(bulb + step);
    }
    return std::nullopt;
}

void JackpotLightsData::Validate(const DataNode& node) const {
    // The controller addresses the layers by number: 0 for normal play and 1 for the frenzy.
    node.Require(Layers.size() == 2, "needs two layers, the normal and the frenzy one");
    for (const auto& [type, names] : Jackpot)
        RequireShows(node, Layers, names);
    for (const auto& [type, names] : MegaJackpot)
        RequireShows(node, Layers, names);
    for (const auto& [size, names] : MuckoMatch) {
        // These are the four tiers that OnMuckoMachineMatchAppeared looks up. A list under another
        // key would not be played.
        node.Require(size == 3 || size == 5 || size == 10 || size == 15, "MuckoMatch keys are 3, 5, 10 and 15");
        RequireShows(node, Layers, names);
    }
}

// ---- Animator ----

JackpotBulbsAnimator::JackpotBulbsAnimator(SceneObject& object, const JackpotLightsData& data,
                                           std::vector<SpriteRenderer*> bulbs, std::vector<SpriteRenderer*> halos)
    : Component(object), _data(data), _bulbs(std::move(bulbs)), _halos(std::move(halos)), _layers(data.Layers.size()) {
    // Points into the data instead of copying, so the data must outlive the animator.
    for (std::size_t i = 0; i < _layers.size(); ++i)
        _layers[i].Pattern = &data.Layers[i].Idle;
    if (!_layers.empty())
        _layers.front().Weight = 1.f;
    // Gives the bulbs their tints at once, before the first Update.
    Draw();
}

bool JackpotBulbsAnimator::HasState(std::string_view name, int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_data.Layers.size()))
        return false;
    // Idle is a member of its own and not an entry of Animations, so its name needs a separate
    // test.
    return name == kIdle || _data.Layers[static_cast<std::size_t>(layer)].Animations.contains(std::string(name));
}

void JackpotBulbsAnimator::Play(std::string_view name, int layer, float startFraction) {
    if (!HasState(name, layer))
        return;
    Layer& target = _layers[static_cast<std::size_t>(layer)];
    const BulbLayer& source = _data.Layers[static_cast<std::size_t>(layer)];
    target.State = std::string(name);
    target.Pattern = name == kIdle ? &source.Idle : source.Animations.Find(std::string(name));
    // The start is a share of the show's length: 0.5 of a 2 second show begins at 1 second.
    target.Time = startFraction * target.Pattern->Seconds;
    Draw();
}

std::string_view JackpotBulbsAnimator::CurrentState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        return {};
    return _layers[static_cast<std::size_t>(layer)].State;
}

// Idle loops, so its value stays below 1. A show's value passes 1 while its last frame is held,
// which is how the controller notices the end: 2.05 seconds of a 2 second show is 1.025.
float JackpotBulbsAnimator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        return 0.f;
    const Layer& source = _layers[static_cast<std::size_t>(layer)];
    if (source.State == kIdle)
        return std::fmod(source.Time / source.Pattern->Seconds, 1.f);
    return source.Time / source.Pattern->Seconds;
}

void JackpotBulbsAnimator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < static_cast<int>(_layers.size()))
        _layers[static_cast<std::size_t>(layer)].Weight = weight;
    Draw();
}

float JackpotBulbsAnimator::LayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) ? _layers[static_cast<std::size_t>(layer)].Weight
                                                                  : 0.f;
}

void JackpotBulbsAnimator::Update() {
    const float delta = static_cast<float>(Time::Delta());
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        Layer& layer = _layers[i];
        // Hidden layers keep time too, so a show on one of them still ends, and a change of weight
        // shows that layer wherever it has got to.
        layer.Time += delta;
        if (layer.State != kIdle && layer.Time >= layer.Pattern->Seconds + kHoldSeconds)
            Play(kIdle, static_cast<int>(i));
    }
    Draw();
}

void JackpotBulbsAnimator::Draw() {
    if (_layers.empty())
        return;
    // Layers are not blended: the one with the highest weight is drawn alone, and a tie goes to
    // the lower index.
    const auto shown = std::ranges::max_element(_layers, {}, &Layer::Weight);
    const int count = BulbCount();
    _litCount = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<Color> color = shown->Pattern->ColorAt(i, count, shown->Time);
        const auto index = static_cast<std::size_t>(i);
        _litCount += color.has_value();
        if (_bulbs[index])
            _bulbs[index]->Tint = color.value_or(kBulbOff);
        // Halos are optional, so the list may be shorter than that of the bulbs or hold nulls.
        if (index < _halos.size() && _halos[index]) {
            Color halo = color.value_or(Color::Clear());
            halo.a = color ? kHaloAlpha : 0.f;
            _halos[index]->Tint = halo;
        }
    }
}

// ---- Controller ----

namespace {
Handle<JackpotBulbsController> current;
} // namespace

JackpotBulbsController* JackpotBulbsController::Current() {
    return current.Get();
}

JackpotBulbsController::JackpotBulbsController(SceneObject& object, const JackpotLightsData& data,
                                               JackpotBulbsAnimator& animator, SpriteRenderer& emblem)
    : Component(object), _data(data), _animator(animator), _emblem(emblem) {
    // The controller built last becomes the one that Current returns.
    current = Handle<JackpotBulbsController>(*this);
    Listen(OnFrenzyStart, [this] {
        if (!_emblem)
            return;
        _emblem->SetSprite("jackpot_lights/emblem_frenzy");
        tween::PunchScale(_emblem->Object(), {0.18f, 0.18f}, 0.45f);
    });
    Listen(OnFrenzyEnd, [this] {
        if (_emblem)
            _emblem->SetSprite("jackpot_lights/emblem");
    });
    // Comes after the two listeners above. Entering Normal only records the state and raises no
    // event.
    EnterState(JackpotBulbsState::Normal);
}

// The sources are managers that start-up makes after the floor is built, so each is heard once it exists.
void JackpotBulbsController::Subscribe() {
    // The flag is set together with the listeners, so repeated calls from Update cannot add them
    // twice, which would handle each hit twice.
    if (!_machinesHeard)
        if (SlotMachinesManager* machines = SlotMachinesManager::TryInstance()) {
            _machinesHeard = true;
            Listen(machines->OnJackpotHit, [this](int id) { OnJackpotHit(id); });
            Listen(machines->OnMegaJackpotHit, [this](int id) { OnMegaJackpotHit(id); });
        }
    if (!_muckoHeard)
        if (MuckoMachineManager* mucko = MuckoMachineManager::TryInstance()) {
            _muckoHeard = true;
            Listen(mucko->OnMatchAppeared, [this](int matched) { OnMuckoMachineMatchAppeared(matched); });
        }
    if (!_frenzyHeard)
        if (RngManager* rng = RngManager::TryInstance()) {
            _frenzyHeard = true;
            Listen(rng->OnJackpotFrenzyStatusChanged, [this](bool active) { OnJackpotFrenzyStatusChanged(active); });
        }
}

void JackpotBulbsController::Update() {
    // Retried each frame until all three sources are found, then skipped for good.
    if (!(_machinesHeard && _muckoHeard && _frenzyHeard))
        Subscribe();
    if (!_wait || !_animator)
        return;
    if (!_wait->Started) {
        // The end is judged only after the animator has been seen in the awaited state. Otherwise
        // a layer still in another state would pass for a finished show.
        if (_animator->CurrentState(_wait->Layer) != _wait->State)
            return;
        _wait->Started = true;
    }
    // Ends in either of two ways: the time reaches the full length, or the layer has moved to
    // another state, as when a long frame lets the animator return to idle first.
    if (_animator->CurrentState(_wait->Layer) == _wait->State && _animator->NormalizedTime(_wait->Layer) < 1.f)
        return;
    // Moved to a local, because the end action may start a new show, which would replace _wait and
    // destroy the function while it runs.
    Wait ended = std::move(*_wait);
    _wait.reset();
    if (ended.EndAction)
        ended.EndAction();
    // Puts the layer back to idle at once, without waiting out the rest of kHoldSeconds.
    _animator->Play(JackpotBulbsAnimator::kIdle, ended.Layer);
}

bool JackpotBulbsController::IsIgnoringJackpots() const {
    if (const IRebootPanelStatus* reboot = Provided<IRebootPanelStatus>::Find(); reboot && reboot->IsPanelActive())
        return true;
    const StateManager* states = StateManager::TryInstance();
    // Without a StateManager nothing is ignored.
    return states && (states->IsCurrentState<MuckoMachineState>() || states->IsCurrentState<WorkshopState>());
}

void JackpotBulbsController::PlayRandom(const std::vector<std::string>* names) {
    // Null means that the data has no list for this machine or tier, in which case the lights go
    // on as they were.
    if (!names || names->empty())
        return;
    const int pick = Random::Range(0, static_cast<int>(names->size()));
    PlayAnimationState((*names)[static_cast<std::size_t>(pick)], {}, CurrentLayer());
}

void JackpotBulbsController::OnJackpotHit(int machineId) {
    if (IsIgnoringJackpots())
        return;
    const auto type = static_cast<SlotMachineType>(machineId);
    // A show still running is normal play, so these are notes, not warnings.
    if (_wait) {
        // An ordinary jackpot does not interrupt a running show. This hit is dropped, not queued.
        VLog::Log(fmt::format("JackpotBulbsController: Ignoring Jackpot hit for machine type {}", EnumName(type)));
        return;
    }
    VLog::Log(fmt::format("JackpotBulbsController: Jackpot hit for machine type {}", EnumName(type)));
    PlayRandom(_data.Jackpot.Find(type));
}

void JackpotBulbsController::OnMegaJackpotHit(int machineId) {
    if (IsIgnoringJackpots())
        return;
    const auto type = static_cast<SlotMachineType>(machineId);
    // A mega jackpot outranks a running show. The wait is dropped without its end action being
    // called.
    _wait.reset();
    VLog::Log(fmt::format("JackpotBulbsController: Mega Jackpot hit for machine type {}", EnumName(type)));
    PlayRandom(_data.MegaJackpot.Find(type));
}

void JackpotBulbsController::OnMuckoMachineMatchAppeared(int matchedSymbols) {
    if (matchedSymbols < 3)
        return;
    // Rounds down to the nearest tier: 4 symbols play the list for 3, 7 the list for 5 and 12 the
    // list for 10. Unlike an ordinary jackpot, a match replaces a show that is still running.
    const int list = matchedSymbols >= 15 ? 15 : matchedSymbols >= 10 ? 10 : matchedSymbols >= 5 ? 5 : 3;
    PlayRandom(_data.MuckoMatch.Find(list));
}

void JackpotBulbsController::OnJackpotFrenzyStatusChanged(bool active) {
    // Leaving comes before entering, so a second "active" during a frenzy raises OnFrenzyEnd and
    // then OnFrenzyStart.
    if (_currentState == JackpotBulbsState::JackpotFrenzy)
        ExitState(JackpotBulbsState::JackpotFrenzy);
    EnterState(active ? JackpotBulbsState::JackpotFrenzy : JackpotBulbsState::Normal);
    if (_animator) {
        // The weights swap outright, because Draw shows one layer only. A show on the layer now
        // hidden is still followed to its end, since the wait remembers its own layer.
        _animator->SetLayerWeight(1, active ? 1.f : 0.f);
        _animator->SetLayerWeight(0, active ? 0.f : 1.f);
    }
}

void JackpotBulbsController::PlayAnimationState(std::string_view name, std::function<void()> endAction, int layer,
                                                float start) {
    // An empty name counts as blank too, because all_of holds for no characters. The cast is
    // needed because isspace is undefined for negative char values.
    const bool blank = std::ranges::all_of(name, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (!IsActiveAndEnabled() || !_animator || blank || !_animator->HasState(name, layer))
        return;
    _wait.reset();
    _animator->Play(name, layer, start);
    // Holds its own copy of the name, since the view may not outlive this call. Started is false
    // until Update sees the state on the animator.
    _wait = Wait{std::string(name), layer, false, std::move(endAction)};
}

void JackpotBulbsController::EnterState(JackpotBulbsState state) {
    // Set before the event, so a listener already finds the new state.
    _currentState = state;
    if (state == JackpotBulbsState::JackpotFrenzy)
        OnFrenzyStart();
}

// Leaves _currentState alone, so EnterState has to follow.
void JackpotBulbsController::ExitState(JackpotBulbsState state) {
    if (state == JackpotBulbsState::JackpotFrenzy)
        OnFrenzyEnd();
}

// Uses the same handlers as real hits, so a test is ignored in the same situations, and an
// ordinary one also while a show runs.
void JackpotBulbsController::TestJackpotBulbs(SlotMachineType type, bool mega) {
    if (mega)
        OnMegaJackpotHit(MachineId(type));
    else
        OnJackpotHit(MachineId(type));
}

SceneObject& BuildJackpotLights(SceneObject& parent) {
    // The animator and the controller both keep references to this data, so it must stay loaded as
    // long as the sign stands.
    const JackpotLightsData& data = LoadData<JackpotLightsData>("jackpot_lights");
    SceneObject& lights = parent.AddChild("JackpotLights");
    lights.SetPosition(data.At);
    // UpdateSortingOrder writes to this group and does nothing without one. The orders of the
    // pieces count only within it.
    lights.Add<SortingGroup>();
    lights.Add<StandingSign>();
    const auto decal = [&lights](std::string name, Sprite sprite, Vec2 at, int order, Vec2 pivot) -> SpriteRenderer& {
        return AddSprite(lights, std::move(name), std::move(sprite), at, order, pivot);
    };
    decal("Board", "jackpot_lights/board", {}, kBoardOrder, kPivotFeet);
    SpriteRenderer& emblem =
        decal("Emblem", "jackpot_lights/emblem", ToLocal(kBoardSize / 2.f), kEmblemOrder, kPivotCenter);
    std::vector<SpriteRenderer*> bulbs, halos;
    for (const Vec2 at : RingPositions()) {
        // Bulb and halo are added in pairs in ring order, so the same index finds both in Draw.
        bulbs.push_back(&decal("Bulb", "jackpot_lights/bulb", ToLocal(at), kBulbOrder, kPivotCenter));
        SpriteRenderer& halo = decal("Halo", "jackpot_lights/halo", ToLocal(at), kHaloOrder, kPivotCenter);
        halo.Additive = true;
        halos.push_back(&halo);
    }
    // Has to come before the controller, whose constructor takes the animator by reference.
    JackpotBulbsAnimator& animator = lights.Add<JackpotBulbsAnimator>(data, std::move(bulbs), std::move(halos));
    lights.Add<JackpotBulbsController>(data, animator, emblem);
    return lights;
}

} // namespace velmora
