/*
 * Drives the look, sound and speed of the robot cleaner and collects the poop coins its detector
 * finds. RoombaCharacter is placed by Initialize, and from then on its Update derives a velocity
 * from how far the object really moved, which turns the visor and spins the brushes. A looping hum
 * follows the robot across the stereo field and fades with the screen state. MuckoCollectorArea
 * reacts to detections, collects the coin and shows a single smear that its own Update fades out.
 */
#include "economy/robot/roomba_character.hpp"

#include "core/sorting/sorting_order_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "economy/coins/coin.hpp"
#include "economy/floor_layers.hpp"
#include "engine/detection/detector.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "floor/ground/tile_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp" // the speed boost skill

#include <cmath>

namespace velmora {
namespace {

// At or below this speed the robot counts as standing; it also keeps Face from dividing by zero.
constexpr float kStillSpeed = 0.00001f;
// How far the visor leans towards the way the robot faces, in world units.
constexpr float kVisorLean = 0.1f;
// The visor's local height. Face lowers it by 0.03, to 0.13, when the robot faces down.
constexpr float kVisorRest = 0.16f;
constexpr std::string_view kHumSound = "robot.hum";
// Quick enough to follow a popup, slow enough not to click.
constexpr float kHumFadeSeconds = 0.15f;

} // namespace

void RobotConfig::Validate(const DataNode& node) const {
    // A field left out of the data has no node of its own, so its failure is reported on the
    // parent with the field's name in front. With BaseSpeed 5 and BoostedSpeed left out, the
    // default of 3 fails this way.
    const auto require = [&node](std::string_view field, bool holds, std::string_view message) {
        if (const auto member = node.Find(field))
            member->Require(holds, std::string(message));
        else
            node.Require(holds, fmt::format("{} {}", field, message));
    };
    require("BaseSpeed", BaseSpeed > 0.f, "must be above 0");
    require("BoostedSpeed", BoostedSpeed >= BaseSpeed, "must not be below BaseSpeed");
    require("CollectRadius", CollectRadius > 0.f, "must be above 0");
    require("Scale", Scale > 0.f, "must be above 0");
    require("DirtCleanDelay", DirtCleanDelay >= 0.f, "must not be negative");
    // MuckoCollectorArea::Update divides by this value.
    require("DirtFadeTime", DirtFadeTime > 0.f, "must be above 0");
}

const RobotConfig& LoadRobotConfig() {
    return LoadData<RobotConfig>("robot");
}

RoombaCharacter::RoombaCharacter(SceneObject& object, PathAgent& agent, const RobotConfig& config)
    : Component(object), _config(config), _agent(agent),
      _visor(object.Find("Visor") ? Handle<SceneObject>(*object.Find("Visor")) : Handle<SceneObject>()) {
    // The part that turns is the brush's first child if it has one, otherwise the brush itself. A
    // missing brush is skipped, which shifts the index that Update uses to pick the turning
    // direction.
    for (const char* name : {"BrushL", "BrushR"})
        if (SceneObject* brush = object.Find(name))
            _brushes.emplace_back(brush->Children().empty() ? *brush : *brush->Children().front());
    agent.Speed = config.BaseSpeed;
}

void RoombaCharacter::Initialize() {
    OnSpawned();
    PlaySound("robot.spawn");
    // A random spawn cell may hold a machine: the robot starts on the nearest free spot to it instead.
    PathAgent& agent = Agent();
    // Stopped before the move, so that a path from the old position is not followed from the new
    // one.
    agent.Stop();
    if (const TileManager* tiles = TileManager::TryInstance()) {
        const GraphNode* spot = GraphNodeUtility::GetNearestWalkableNode(tiles->GetRandomCellPosition());
        // Without a walkable node a second random cell is drawn and used as it is.
        Object().SetPosition(spot ? spot->Position : tiles->GetRandomCellPosition());
    }
    // Taken after the move; otherwise the first Update would read the jump as a huge velocity.
    _lastPosition = Position();
    // The flag keeps a repeated Initialize from registering twice and tells OnDestroy whether
    // there is anything to remove.
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance(); sorting && !_sorted) {
        sorting->TryToAddDynamicSorting(this);
        _sorted = true;
    }
    const PoopShopManager* shop = PoopShopManager::TryInstance();
    // The shop's multiplier only decides whether the boost applies; the speed itself comes from
    // BoostedSpeed.
    SetSpeedBoosterActive(shop && shop->IsSpeedBoostActive() && shop->GetSpeedBoostMultiplier() > 1.f);
    _isInitialized = true;
}

// Sets the speed outright instead of scaling it, so repeated calls do not stack.
void RoombaCharacter::SetSpeedBoosterActive(bool isActive) {
    _isSpeedBoosted = isActive;
    Agent().Speed = isActive ? _config.BoostedSpeed : _config.BaseSpeed;
    OnSpeedBoostChanged(isActive);
}

void RoombaCharacter::UpdateSortingOrder(int sortingOrder) {
    if (SortingGroup* group = Object().Get<SortingGroup>())
        group->Order = sortingOrder;
}

// Null when no target is set, so callers must test it.
Coin* RoombaCharacter::TargetPoop() const {
    return _targetPoop.Get();
}

void RoombaCharacter::SetTargetPoop(Coin* coin) {
    _targetPoop = coin ? Handle<Coin>(*coin) : Handle<Coin>();
}

// Dereferences the handle without a test, so the agent must still exist. Dispose uses Get instead
// because it may already be gone.
PathAgent& RoombaCharacter::Agent() const {
    return *_agent;
}

void RoombaCharacter::Dispose() {
    if (PathAgent* agent = _agent.Get())
        agent->Stop();
    OnDestroy();
    Object().Destroy();
}

// May run more than once, as Dispose calls it directly: the sound handle is emptied and _sorted
// cleared, so a later run does not unregister again.
void RoombaCharacter::OnDestroy() {
    if (Mixer* mixer = Engine::Find<Mixer>())
        mixer->Stop(_hum, kHumFadeSeconds);
    _hum = {};
    if (!_sorted)
        return;
    _sorted = false;
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance())
        sorting->TryToRemoveDynamicSorting(this);
}

bool RoombaCharacter::IsHumPlaying() const {
    const Mixer* mixer = Engine::Find<Mixer>();
    return mixer && mixer->IsPlaying(_hum);
}

float RoombaCharacter::HumPan() const {
    const TileManager* tiles = TileManager::TryInstance();
    if (!tiles)
        return 0.f;
    const Rect floor = tiles->GetFloorBounds();
    if (floor.Width() <= 0.f)
        return -1.f;
    // Maps the floor's width to -1 at the left and 1 at the right. On a floor from x = -10 to 10,
    // a robot at 5 is 0.75 of the way across and pans to 0.5.
    return 2.f * std::clamp((Position().x - floor.min.x) / floor.Width(), 0.f, 1.f) - 1.f;
}

void RoombaCharacter::UpdateHum() {
    Mixer* mixer = Engine::Find<Mixer>();
    const AudioEvent* sound = AudioEvents::Current().Find(kHumSound);
    if (!mixer || !sound || sound->Clips.empty() || !_isInitialized)
        return;
    // Started here rather than at the spawn: the robots of a save come back before the mixer may play.
    if (!mixer->IsPlaying(_hum)) {
        _hum = mixer->Play(
            mixer->GetClip(sound->Clips.front()),
            {.Track = sound->Track, .Volume = 0.f, .Pan = HumPan(), .Priority = sound->Priority, .Loop = true});
        // The loop starts silent, so the flag must say so too; the comparison below then sees a
        // change and fades the hum in if it should be heard.
        _isHumAudible = false;
        if (!_hum)
            return;
    }
    // Fades only when the state changes, as asking for one every frame would keep restarting it.
    if (const bool audible = IsOnBareMainScreen(); audible != _isHumAudible) {
        _isHumAudible = audible;
        mixer->FadeTo(_hum, audible ? sound->VolumeRange.x : 0.f, kHumFadeSeconds);
    }
    mixer->SetPan(_hum, HumPan());
}

void RoombaCharacter::Update() {
    // Runs before the delta test so that the hum still fades while game time stands still.
    UpdateHum();
    const float delta = Time::Delta();
    if (delta <= 0.f)
        return;
    const Vec2 position = Position();
    const Vec2 velocity = (position - _lastPosition) / delta;
    _lastPosition = position;
    Face(velocity);
    const bool driving = velocity.Length() > kStillSpeed;
    // At 2 turns a second, a delta of 0.1 adds 72 degrees. The remainder keeps the angle below
    // 360: 330 becomes 402 and then 42.
    if (driving)
        _brushAngle = std::fmod(_brushAngle + 360.f * _config.BrushTurnsPerSecond * delta, 360.f);
    for (std::size_t i = 0; i < _brushes.size(); ++i)
        if (SceneObject* brush = _brushes[i].Get())
            brush->SetLocalRotation(i % 2 ? -_brushAngle : _brushAngle);
}

void RoombaCharacter::Face(Vec2 velocity) {
    const float speed = velocity.Length();
    const Vec2 unit = speed > kStillSpeed ? velocity / speed : Vec2{};
    const auto sign = [](float value) { return value < 0.f ? -1.f : 1.f; };
    // The larger axis wins and a tie goes to the vertical: a velocity of (3, -4) faces (0, -1). A
    // standing robot has a zero unit vector and so gets (0, 1).
    _direction = std::abs(unit.x) > std::abs(unit.y) ? Vec2{sign(unit.x), 0.f} : Vec2{0.f, sign(unit.y)};
    // Seen from above at three quarters, the visor slides to the side it faces and hides behind the dome going up.
    if (SceneObject* visor = _visor.Get()) {
        // The speed test is needed because a standing robot has the upward direction and would
        // otherwise lose its visor.
        visor->SetActive(_direction.y <= 0.f || _direction.x != 0.f || speed <= kStillSpeed);
        visor->SetLocalPosition({_direction.x * kVisorLean, kVisorRest - std::max(-_direction.y, 0.f) * 0.03f});
    }
}

MuckoCollectorArea::MuckoCollectorArea(SceneObject& object, const RobotConfig& config)
    : Component(object), _config(config),
      _smear(object.Find("Smear") ? Handle<SceneObject>(*object.Find("Smear")) : Handle<SceneObject>()) {
    if (SceneObject* smear = _smear.Get())
        smear->SetActive(false);
    if (Detector* detector = object.Get<Detector>()) {
        detector->SetLayers(kCoinLayer);
        // The handler is attached before the detector is enabled, so that no early detection is
        // missed.
        Listen(detector->OnDetected, [this](SceneObject& found) { Examine(found); });
        detector->SetEnabled(true);
    }
}

void MuckoCollectorArea::Examine(SceneObject& found) {
    // The detected object may be a part of the coin, so the search goes up through its parents.
    Coin* coin = found.GetInParents<Coin>();
    if (!coin || !coin->IsInteractable() || !coin->IsTypeOfCoin(CoinType::Poop))
        return;
    // Read before Collect, after which the coin's position can no longer be relied on.
    const Vec2 at = coin->Position();
    coin->Collect();
    ++_collected;
    PlaySound("robot.collect");
    OnCollectPoop();
    // The dirt the coin leaves is wiped away a moment later.
    if (SceneObject* smear = _smear.Get()) {
        _smearAt = at;
        smear->SetPosition(at);
        smear->SetActive(true);
        if (auto* renderer = smear->Get<SpriteRenderer>())
            renderer->Tint.a = 1.f;
        // Starts the clock that Update runs. There is one smear, so a coin collected during a fade
        // moves it and starts it again at full opacity.
        _smearAge = 0.f;
    }
}

void MuckoCollectorArea::Update() {
    // A negative age means that no smear is showing.
    if (_smearAge < 0.f)
        return;
    _smearAge += Time::Delta();
    SceneObject* smear = _smear.Get();
    if (!smear)
        return;
    // Set again every frame because the smear was found under the moving robot and would otherwise
    // travel with it.
    smear->SetPosition(_smearAt);
    // Negative during the delay, which the clamp below turns into full opacity. With a delay of
    // 0.3 and a fade of 0.2, an age of 0.4 gives 0.5 and half opacity, and about 0.5 hides the
    // smear.
    const float fade = (_smearAge - _config.DirtCleanDelay) / _config.DirtFadeTime;
    if (auto* renderer = smear->Get<SpriteRenderer>())
        renderer->Tint.a = std::clamp(1.f - fade, 0.f, 1.f);
    if (fade >= 1.f) {
        smear->SetActive(false);
        _smearAge = -1.f;
    }
}

} // namespace velmora
