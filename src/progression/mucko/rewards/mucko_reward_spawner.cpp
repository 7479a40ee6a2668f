/*
 * Turns one payout trait into a shower of props and runs each prop from pop-in to removal.
 * RewardDropFor chooses a kind and one trigger string per prop, and HandleRewardSpawns then places
 * and spaces them, calling Spawn for each. From there a prop runs on its own: Activate starts its
 * tweens and the Fall task, and Fall ends in Dispose. The prop's two events lead back to the
 * spawner, which passes on a landing by kind and takes a destroyed prop off its active list.
 */
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/mucko_traits.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace velmora {
namespace {

// Joins several lambdas into one callable for std::visit, which picks the call operator by the
// type held. As no lambda in the set is generic, a payout type added to the variant does not
// compile until it gets a case of its own.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// The length of the result is the number of props to drop. A count below 0 gives an empty list
// instead of wrapping to a huge size_t.
std::vector<std::string> Repeated(std::string_view trigger, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(std::max(count, 0)), std::string(trigger));
}

// Validate accepts a TimeGapOverrides key only if it names one of these, so a new kind has to be
// added here too.
constexpr std::array kRewardTypes{MuckoMachineRewardType::Chips, MuckoMachineRewardType::RAM,
                                  MuckoMachineRewardType::Poop, MuckoMachineRewardType::Ticket};

} // namespace

// The name doubles as the key into Props and TimeGapOverrides, so renaming an enumerator also
// means renaming its entries in the data.
std::string_view RewardTypeName(MuckoMachineRewardType type) {
    return EnumName(type);
}

// Takes the largest groups first to keep the number of props low: 67 gives two 25s, leaves 17,
// gives one 10 and then seven 1s, ten props in all.
std::vector<std::string> TicketTriggers(int tickets) {
    std::vector<std::string> triggers;
    int left = tickets;
    for (const auto& [size, trigger] : {std::pair{25, "Cosmetic25"}, {10, "Cosmetic10"}}) {
        // Only more than a group's worth less one makes a group, so 24 is two tens and four ones.
        if (left > size - 1) {
            const std::vector<std::string> group = Repeated(trigger, left / size);
            triggers.insert(triggers.end(), group.begin(), group.end());
            left %= size;
        }
    }
    if (left > 0) {
        const std::vector<std::string> ones = Repeated("Cosmetic1", left);
        triggers.insert(triggers.end(), ones.begin(), ones.end());
    }
    // Negative counts end here as well, as they pass none of the tests above.
    if (triggers.empty())
        triggers.emplace_back("Cosmetic1");
    return triggers;
}

// Peels off digits from the units up, so the lowest place drops first: 305 gives five "Lvl1", no
// "Lvl2" and three "Lvl3". The number of chips is the digit sum, at most nine for each place, so a
// huge win still drops a bounded number.
std::vector<std::string> ChipTriggers(std::int64_t gold) {
    if (gold <= 0)
        return {"Lvl1"};
    std::vector<std::string> triggers;
    int place = 1;
    for (std::int64_t left = gold; left > 0; left /= 10, ++place) {
        const std::vector<std::string> chips = Repeated(fmt::format("Lvl{}", place), static_cast<int>(left % 10));
        triggers.insert(triggers.end(), chips.begin(), chips.end());
    }
    return triggers;
}

// Gives an even spread that still looks random. Four props over -6 to 0.5 get bands 1.625 wide,
// the first from -6 to -4.375, and each prop lands somewhere within its own band.
std::vector<float> BandPositions(int count, float minX, float maxX, RandomGenerator& random) {
    if (count <= 0)
        return {};
    if (count == 1)
        return {random.Range(minX, maxX)};
    const float width = (maxX - minX) / static_cast<float>(count);
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(count));
    for (int band = 0; band < count; ++band)
        positions.push_back(
            random.Range(minX + static_cast<float>(band) * width, minX + static_cast<float>(band + 1) * width));
    // A Fisher-Yates shuffle; without it the props would drop in order from minX to maxX. The
    // upper bound of the integer Range is exclusive, hence index + 1, which lets an entry stay
    // where it is.
    for (int index = count - 1; index >= 1; --index)
        std::swap(positions[static_cast<std::size_t>(index)],
                  positions[static_cast<std::size_t>(random.Range(0, index + 1))]);
    return positions;
}

// An empty optional and an empty trigger list differ: a booster amount of 0 still gives a drop,
// but one that spawns no props.
std::optional<MuckoRewardDrop> RewardDropFor(const MuckoPayoutTrait& trait) {
    using Type = MuckoMachineRewardType;
    return std::visit(Overloaded{
                          [](const BoosterPayoutTrait& booster) -> std::optional<MuckoRewardDrop> {
                              // The booster's enumerator name is the trigger, so TriggerArt can
                              // show a different ticket for each booster.
                              return MuckoRewardDrop{Type::Ticket, Repeated(std::string(EnumName(booster.BoosterType)),
                                                                            booster.BoosterAmount)};
                          },
                          [](const CosmeticTicketPayoutTrait& tickets) -> std::optional<MuckoRewardDrop> {
                              return MuckoRewardDrop{Type::Ticket, TicketTriggers(tickets.TicketAmount)};
                          },
                          [](const CurrencyPayoutTrait& currency) -> std::optional<MuckoRewardDrop> {
                              switch (currency.CurrencyType) {
                              case CoinType::Gold:
                                  return MuckoRewardDrop{Type::Chips, ChipTriggers(currency.Amount), true};
                              case CoinType::Poop:
                                  // Poop and RAM carry empty triggers, which TriggerAnimKey
                                  // ignores, so they keep the art that Activate picks.
                                  return MuckoRewardDrop{Type::Poop, Repeated({}, currency.Amount), true};
                              case CoinType::RAM:
                                  return MuckoRewardDrop{Type::RAM, Repeated({}, currency.Amount), true};
                              case CoinType::Cosmetic:
                                  break;
                              }
                              return std::nullopt;
                          },
                          [](const MachinePayoutTrait& machines) -> std::optional<MuckoRewardDrop> {
                              return MuckoRewardDrop{Type::Ticket, Repeated(kMachinePrizeTrigger, machines.Amount)};
                          },
                      },
                      trait.Kind);
}

bool CanCarryTrigger(MuckoMachineRewardType kind, std::string_view trigger) {
    switch (kind) {
    case MuckoMachineRewardType::Chips: {
        // "Lvl1" to "Lvl19", the places of the biggest amount there is.
        if (!trigger.starts_with("Lvl"))
            return false;
        const std::string_view digits = trigger.substr(3);
        int place = 0;
        // Both the error and the end are checked: "Lvl" holds no number and "Lvl3x" stops early,
        // so neither passes. The top place is 19, as digits10 is 18 for a 64-bit integer and its
        // largest value has one digit more.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
        return error == std::errc{} && end == digits.data() + digits.size() && place >= 1 &&
               place <= std::numeric_limits<std::int64_t>::digits10 + 1;
    }
    case MuckoMachineRewardType::Ticket:
        return trigger == "Cosmetic1" || trigger == "Cosmetic10" || trigger == "Cosmetic25" ||
               trigger == kMachinePrizeTrigger || EnumFromName<MuckoBoosterType>(trigger).has_value();
    // These kinds drop with an empty trigger, so a TriggerArt entry under them is refused.
    case MuckoMachineRewardType::RAM:
    case MuckoMachineRewardType::Poop:
        break;
    }
    return false;
}

void MuckoRewardsLook::Validate(const DataNode& node) const {
    node["MaxX"].Require(MaxX >= MinX, "is below MinX");
    for (const auto& [name, gap] : TimeGapOverrides)
        node["TimeGapOverrides"][name].Require(
            std::ranges::any_of(kRewardTypes, [&name](auto type) { return EnumName(type) == name; }),
            "is not a kind of reward");
    for (const auto& [name, prop] : Props) {
        const DataNode entry = node["Props"][name];
        // Resolved before the TriggerArt loop, which reads *kind to decide what triggers the prop
        // can carry.
        const std::optional<MuckoMachineRewardType> kind = EnumFromName<MuckoMachineRewardType>(name);
        entry.Require(kind.has_value(), "is not a kind of reward");
        // Needed even when TriggerArt covers every trigger, because Activate draws from Art before
        // the trigger is applied.
        entry["Art"].Require(!prop.Art.empty(), "names no art");
        for (const std::string& art : prop.Art)
            entry["Art"].Require(Sprite::Exists(art), fmt::format("names \"{}\", which is not a drawing", art));
        for (const auto& [trigger, art] : prop.TriggerArt) {
            entry["TriggerArt"][trigger].Require(CanCarryTrigger(*kind, trigger),
                                                 fmt::format("is not a trigger that a {} prize drops", name));
            entry["TriggerArt"][trigger].Require(Sprite::Exists(art), "is not a drawing");
        }
        entry["TweenDuration"].Require(prop.TweenDuration > 0.f, "must be above 0");
        // Both sounds are optional: an empty name passes, and any other must exist as a sound
        // asset.
        for (const std::string* sound : {&prop.SpawnSound, &prop.BottomSound})
            entry.Require(sound->empty() || Assets::Current().Exists(AssetKind::Sound, *sound),
                          fmt::format("names the sound \"{}\", which does not exist", *sound));
    }
}

const MuckoRewardsLook& MuckoRewardsLook::Current() {
    return LoadData<MuckoRewardsLook>("mucko/rewards");
}

// --- One prop --------------------------------------------------------------------------------------------------

MuckoMachineRewardDropping::MuckoMachineRewardDropping(SceneObject& object, MuckoMachineRewardType type,
                                                       const MuckoRewardPropLook& look)
    : Component(object), _rewardType(type), _look(look) {
    // The box is square, Size on each side, and PreserveAspect keeps art of another shape from
    // being stretched to fill it.
    ui::Image& image = object.Add<ui::Image>();
    image.PreserveAspect = true;
    image.BlocksPointer = false;
    image.GetBox().SetSize({look.Size, look.Size});
    _image = image;
}

// The key is remembered even when no art is listed for it, so Trigger() reports what was dropped
// and the picture stays as it was.
void MuckoMachineRewardDropping::TriggerAnimKey(const std::string& key) {
    if (key.empty())
        return;
    _trigger = key;
    if (const std::string* art = _look.TriggerArt.Find(key))
        _image->Art = Sprite(*art);
}

// Starts three things at once: the pop, the spin and the Fall task. Spawn calls it before
// TriggerAnimKey, so the random pick here is a fallback that trigger art then replaces.
void MuckoMachineRewardDropping::Activate() {
    // A second call restarts the fall instead of running two of them on one box.
    _fall.Cancel();
    if (!_image->Art && !_look.Art.empty())
        _image->Art = Sprite(
            _look.Art[static_cast<std::size_t>(Random::Cosmetic().Range(0, static_cast<int>(_look.Art.size())))]);
    // Starts small so that the pop has room to grow; OutBack overshoots full size slightly before
    // it settles at 1.
    Object().SetLocalScale(0.2f);
    _pop = tween::Scale(Object(), 1.f, 0.22f).SetEase(Ease::OutBack);
    // A little turn as it tumbles, either way; only the eye sees it, so it takes the cosmetic draws.
    const float turn = Random::Cosmetic().Range(-160.f, 160.f);
    // Lasts for the hang and the drop together, 0.5 + 0.7 = 1.2 seconds by default, so the prop
    // turns until it lands.
    _spin = tween::Rotate(Object(), turn, _look.PhysicsActivationDelay + _look.TweenDuration);
    _fall = Start(Fall());
    PlaySound(_look.SpawnSound);
}

Task<> MuckoMachineRewardDropping::Fall() {
    co_await Delay(_look.PhysicsActivationDelay);
    // Read after the wait, so the drop starts from wherever the box is by then. With the default
    // look it goes from -420 by 900 to 480.
    const Vec2 start = ui::Box::Of(Object()).PositionOffset();
    const float distance = _look.DownwardMovementDistance;
    // At one speed all the way down, so that a prop drops away rather than coasting to a stop.
    co_await tween::Progress(*this, _look.TweenDuration, [this, start, distance](float t) {
        ui::Box& box = ui::Box::Of(Object());
        box.SetPosition({start.x, start.y + distance * t});
        // Fades over the last fifth so that nothing pops out of sight.
        box.SetAlpha(std::clamp((1.f - t) * 5.f, 0.f, 1.f));
    }).SetEase(Ease::Linear);
    PlaySound(_look.BottomSound);
    // Raised before Dispose, while listeners can still read the prop's kind. A prop removed early
    // by SkipRewardSpawns never gets here, so it counts as destroyed but not as landed.
    OnReachedBottom(*this);
    Dispose();
}

// Reached from the end of Fall and from SkipRewardSpawns. The flag makes a repeated call do
// nothing, so OnRewardDestroyed is raised once per prop.
void MuckoMachineRewardDropping::Dispose() {
    if (std::exchange(_disposed, true))
        return;
    _fall.Cancel();
    _pop.Kill();
    _spin.Kill();
    // Must come before Destroy, since the spawner's Remove compares the address of the prop it is
    // handed.
    OnRewardDestroyed(*this);
    Object().Destroy();
}

// --- The spawner -----------------------------------------------------------------------------------------------

MuckoMachineRewardSpawner::MuckoMachineRewardSpawner(SceneObject& object, ui::Box& spawnPoint,
                                                     const MuckoRewardsLook& look)
    : Component(object), _spawnPoint(spawnPoint), _look(look) {}

float MuckoMachineRewardSpawner::GetTimeGapForRewardType(MuckoMachineRewardType type) const {
    return _look.TimeGapOverrides.ValueOr(std::string(RewardTypeName(type)), _look.DefaultTimeGapBetweenSpawns);
}

// Takes the trait by value because the task goes on after the call returns and must not depend on
// the caller's copy.
Task<> MuckoMachineRewardSpawner::HandleRewardSpawns(MuckoPayoutTrait trait) {
    const std::optional<MuckoRewardDrop> drop = RewardDropFor(trait);
    // A kind without an entry in Props drops nothing. This check is also what lets Spawn
    // dereference its own lookup.
    if (!drop || !_look.Props.Find(std::string(RewardTypeName(drop->Kind))))
        co_return;
    const int count = static_cast<int>(drop->Triggers.size());
    std::vector<float> positions;
    // Spread drops get a place for each prop; the others share a single random x, so tickets fall
    // one behind another in a column.
    if (drop->Spread)
        positions = BandPositions(count, _look.MinX, _look.MaxX, Random::Shared());
    else
        positions.assign(static_cast<std::size_t>(count), Random::Range(_look.MinX, _look.MaxX));
    const float gap = GetTimeGapForRewardType(drop->Kind);
    for (int index = 0; index < count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        Spawn(drop->Kind, positions[at], drop->Triggers[at]);
        // Also waits after the last prop, so the task ends one gap later: eight chips at the
        // default 0.02 take about 0.16 seconds.
        co_await Delay(gap);
    }
}

MuckoMachineRewardDropping& MuckoMachineRewardSpawner::Spawn(MuckoMachineRewardType type, float x,
                                                             const std::string& trigger) {
    // Precondition: Props has an entry for this kind, as HandleRewardSpawns has checked.
    const MuckoRewardPropLook& look = *_look.Props.Find(std::string(RewardTypeName(type)));
    // The counter runs across all kinds and is never set back, so each prop gets a name of its
    // own, such as "ChipsProp1" and then "TicketProp2".
    SceneObject& object =
        _spawnPoint->Object().AddChild(fmt::format("{}Prop{}", RewardTypeName(type), ++_spawnedCount));
    MuckoMachineRewardDropping& prop = object.Add<MuckoMachineRewardDropping>(type, look);
    // Set before Activate, because the fall takes the box's own offset as its start.
    ui::Box::Of(object).SetPosition({x, look.YOffset});
    Handle<MuckoMachineRewardDropping> handle = prop;
    prop.Listen(prop.OnRewardDestroyed, [this](MuckoMachineRewardDropping& gone) { Remove(gone); });
    // Turns the prop's one landing event into the spawner's event for its kind, so listeners need
    // not follow single props.
    prop.Listen(prop.OnReachedBottom, [this](MuckoMachineRewardDropping& landed) {
        switch (landed.RewardType()) {
        case MuckoMachineRewardType::Chips:
            OnChipReachedBottom();
            break;
        case MuckoMachineRewardType::RAM:
            OnRAMReachedBottom();
            break;
        case MuckoMachineRewardType::Poop:
            OnPoopReachedBottom();
            break;
        case MuckoMachineRewardType::Ticket:
            OnTicketReachedBottom();
            break;
        }
    });
    prop.Activate();
    _activeDroppings.push_back(handle);
    prop.TriggerAnimKey(trigger);
    // Raised last, so a listener finds the prop in ActiveDroppings with its trigger already set.
    OnSpawned(prop);
    return prop;
}

// Sweeps out handles whose prop is already gone along with the one named, so ActiveCount does not
// keep counting them.
void MuckoMachineRewardSpawner::Remove(MuckoMachineRewardDropping& prop) {
    std::erase_if(_activeDroppings, [&prop](const Handle<MuckoMachineRewardDropping>& active) {
        return !active || active.Get() == &prop;
    });
}

void MuckoMachineRewardSpawner::SkipRewardSpawns() {
    // The list is emptied first because each Dispose calls back into Remove, which would otherwise
    // erase from the vector during this loop. A HandleRewardSpawns task that is still running is
    // not stopped and goes on adding props.
    const std::vector<Handle<MuckoMachineRewardDropping>> props = std::exchange(_activeDroppings, {});
    for (const Handle<MuckoMachineRewardDropping>& prop : props)
        if (prop)
            prop->Dispose();
}

} // namespace velmora
