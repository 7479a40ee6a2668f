/*
 * Builds the slot cabinet and moves its parts: cells that scroll and land, and locks that burst
 * into pieces. BuildMuckoCabinet lays out reels, cells and locks and hands back plain pointers to
 * the cells and locks for its caller to drive. A cell stores its result through SetSymbols,
 * scrolls random pictures from StartSpinning until StopSpinning, and then shows what was stored,
 * so the result has to be set before the stop. A lock gathers its pieces when it is created,
 * flings them in its unlock sequence and puts them back in ResetLockness. Sizes, speeds and delays
 * come mostly from the shared MuckoReelLook data.
 */
#include "progression/mucko/mucko_reels.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "engine/math/random.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/mucko_database.hpp"

#include <fmt/format.h>

#include <cmath>

namespace velmora {
namespace {

constexpr Color kClosedDim = Color::FromRgb(0x120a22, 0.72f);
// Largest scroll in one frame, in cells. It is below 1, so even after a long frame at most one new
// symbol enters: 0.99 + 0.9 = 1.89 passes a single cell.
constexpr float kMaxSpinStep = 0.9f;

// The art that scrolls past while a reel turns; any symbol picture will do.
const std::vector<std::string>& ScrollArt() {
    // Read once, on first use, and kept for the rest of the run; all cells draw from this one
    // list.
    static const std::vector<std::string> art = [] {
        std::vector<std::string> all;
        for (const DataNode& node : Assets::Current().ReadJson("data/mucko/symbols.json")["Symbols"].Items())
            all.push_back(node.Get<std::string>("Texture"));
        return all;
    }();
    return art;
}

// A null symbol gives an empty name, which ShowStrip turns into a blank picture.
std::string ArtOf(const MuckoSlotSymbol* symbol) {
    return symbol ? std::string(symbol->Texture) : std::string();
}

} // namespace

const MuckoReelLook& MuckoReelLook::Current() {
    return LoadData<MuckoReelLook>("mucko/reels");
}

// --- Cells -----------------------------------------------------------------------------------------------------

MuckoMachineSlot::MuckoMachineSlot(SceneObject& object, SlotPosition cell, bool isUnlockable)
    : Component(object), _cell(cell), _isUnlockable(isUnlockable) {
    const MuckoReelLook& look = MuckoReelLook::Current();
    ui::Box& box = ui::Box::Of(object);
    // The strip is three cells tall, so clipping is what hides the upper and lower pictures while
    // the cell rests.
    box.SetClipsChildren(true);
    ui::Image& match = ui::AddImage(object, Sprite(look.Match), look.CellSize, "Match");
    match.BlocksPointer = false;
    _match = match;
    ui::Box& strip = ui::AddBox(object, "Strip");
    strip.Stretch();
    _strip = strip;
    static constexpr std::array<const char*, 3> kNames{"Upper", "Main", "Lower"};
    for (std::size_t row = 0; row < 3; ++row) {
        ui::Image& image = ui::AddImage(strip, Sprite(), {look.SymbolSize, look.SymbolSize}, kNames[row]);
        image.PreserveAspect = true;
        image.BlocksPointer = false;
        // Rows 0, 1 and 2 sit at -1, 0 and +1 cell heights: Main fills the cell, Upper waits just
        // above it and Lower just below.
        image.GetBox().SetPosition({0.f, (static_cast<float>(row) - 1.f) * look.CellSize.y});
        _images[row] = image;
    }
    ui::ColorFill& closed = ui::AddFill(object, kClosedDim);
    closed.GetBox().Stretch();
    _closed = closed;
    closed.Object().SetActive(false);
    // A cell starts unlit.
    match.Object().SetActive(false);
}

void MuckoMachineSlot::SetSymbols(const MuckoSlotSymbol* upper, const MuckoSlotSymbol* main,
                                  const MuckoSlotSymbol* lower) {
    // Stored even while the reel turns, because StopSpinning reads these three when it lands.
    _upper = upper;
    _main = main;
    _lower = lower;
    // A turning reel keeps scrolling; it shows these as it lands.
    if (!_spinning)
        ShowStrip({ArtOf(upper), ArtOf(main), ArtOf(lower)});
}

void MuckoMachineSlot::ShowStrip(const std::array<std::string, 3>& art) {
    _stripArt = art;
    for (std::size_t row = 0; row < 3; ++row)
        if (ui::Image* image = _images[row].Get())
            image->Art = art[row].empty() ? Sprite() : Sprite(art[row]);
}

// For show only: the symbols a cell lands on come from SetSymbols, never from here. An empty art
// list gives an empty name instead of an index out of range.
std::string MuckoMachineSlot::RandomArt() const {
    const std::vector<std::string>& art = ScrollArt();
    return art.empty() ? std::string() : art[static_cast<std::size_t>(Random::Cosmetic().Range(0, std::ssize(art)))];
}

// The picture in the middle row of the strip. While the reel turns this is a passing random one
// and need not match the stored main symbol.
std::string MuckoMachineSlot::ShownArt() const {
    return _stripArt[1];
}

void MuckoMachineSlot::SetMatchIndicator(bool on) {
    _matchOn = on;
    ui::Image* match = _match.Get();
    if (!match)
        return;
    match->Object().SetActive(on);
    // The old pulse is stopped and the scale put back to 1 first; otherwise a second call in
    // mid-pulse would start the new pulse from a swollen size.
    _pulse.Kill();
    match->Object().SetLocalScale(1.f);
    if (on)
        _pulse = tween::Scale(match->Object(), 1.06f, 0.35f)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(Tween::kForever, LoopType::Yoyo);
}

void MuckoMachineSlot::StartSpinning() {
    CancelPendingSound();
    SetMatchIndicator(false);
    // A landing tween still running would move the same strip that Update now places every frame.
    _land.Kill();
    _spinning = true;
    _spinTime = 0.f;
    _scroll = 0.f;
}

void MuckoMachineSlot::StopSpinning() {
    // A second stop does nothing, so the landing is not replayed on a cell already at rest.
    if (!_spinning)
        return;
    _spinning = false;
    const MuckoReelLook& look = MuckoReelLook::Current();
    ShowStrip({ArtOf(_upper), ArtOf(_main), ArtOf(_lower)});
    // The reel comes down past its place and springs back.
    ui::Box* strip = _strip.Get();
    if (!strip)
        return;
    // Positive y is downwards here, so the strip starts slightly above its place; the OutBack ease
    // then carries it beyond and back to zero.
    strip->Object().SetLocalPosition({0.f, -look.LandOvershoot});
    _land = tween::LocalMove(strip->Object(), {}, look.LandDuration).SetEase(Ease::OutBack);
}

void MuckoMachineSlot::Update() {
    if (!_spinning)
        return;
    const MuckoReelLook& look = MuckoReelLook::Current();
    _spinTime += Time::Delta();
    // Speed is in cells per second and climbs in a straight line: halfway through SpinUpDuration
    // it is half of SpinSpeed. The small floor keeps a zero duration from dividing by zero.
    const float speed = look.SpinSpeed * Clamp01(_spinTime / std::max(look.SpinUpDuration, 1e-3f));
    _scroll += std::min(speed * Time::Delta(), kMaxSpinStep);
    // Symbols move down; each time one cell has passed, a new one enters at the top.
    while (_scroll >= 1.f) {
        // Taking off one cell rather than setting zero keeps the remainder: 1.15 becomes 0.15. The
        // pictures shift down a row just as the strip jumps back up a cell, so the eye sees no
        // break.
        _scroll -= 1.f;
        ShowStrip({RandomArt(), _stripArt[0], _stripArt[1]});
    }
    if (ui::Box* strip = _strip.Get())
        strip->Object().SetLocalPosition({0.f, _scroll * look.CellSize.y});
}

void MuckoMachineSlot::PlaySymbolAppearSound() {
    // Keeps at most one sound waiting for a cell; asking again restarts the delay.
    CancelPendingSound();
    _pendingSound = Start(PlaySoundLater(MuckoReelLook::Current().SymbolAppearSoundDelay));
}

Task<> MuckoMachineSlot::PlaySoundLater(float delay) {
    co_await Delay(delay);
    // The main symbol is read after the wait, so a symbol set meanwhile is the one heard. With no
    // symbol or no sound name, the event is not raised either.
    if (_main && !_main->Payout_AppearSound.empty()) {
        PlaySound(_main->Payout_AppearSound);
        OnSymbolSoundPlayed(*_main);
    }
}

void MuckoMachineSlot::CancelPendingSound() {
    _pendingSound.Cancel();
    _pendingSound = {};
}

void MuckoMachineSlot::SetLockStatus(bool locked) {
    // A cell that no line opens can never become locked, whatever the caller asks.
    _isLocked = locked && _isUnlockable;
}

// Only the dark cover changes; the lock flag is kept separately by SetLockStatus.
void MuckoMachineSlot::SetClosed(bool closed) {
    if (ui::ColorFill* fill = _closed.Get())
        fill->Object().SetActive(closed);
}

// --- Lock pieces -----------------------------------------------------------------------------------------------

MuckoLockPiece::MuckoLockPiece(SceneObject& object)
    : Component(object), _initialPosition(object.LocalPosition()), _initialRotation(object.LocalRotation()) {}

void MuckoLockPiece::ApplyRandomForce() {
    const MuckoReelLook& look = MuckoReelLook::Current();
    RandomGenerator& random = Random::Cosmetic();
    Vec2 direction = random.InsideUnitCircle();
    const float length = direction.Length();
    // Scaled to length 1 so that the force range alone sets the speed. A draw almost at the centre
    // has no usable direction and gives zero, so that piece only spins.
    direction = length > 1e-5f ? direction / length : Vec2{};
    _velocity = direction * random.Range(look.MinForce, look.MaxForce);
    const float spin = random.Range(look.MinTorque, look.MaxTorque);
    // The torque range gives the size and a coin toss the side, so pieces turn both ways.
    _angularVelocity = random.Value() > 0.5f ? spin : -spin;
    _age = 0.f;
    _flying = true;
    Object().SetActive(true);
}

void MuckoLockPiece::ResetPiece() {
    // The motion has to end first, or Update would go on carrying the piece away from its restored
    // place.
    ForceSleep();
    Object().SetLocalPosition(_initialPosition);
    Object().SetLocalRotation(_initialRotation);
    // Opacity and activity are restored too, since a finished flight leaves the piece transparent
    // and switched off.
    ui::Box::Of(Object()).SetAlpha(1.f);
    Object().SetActive(true);
}

void MuckoLockPiece::ForceSleep() {
    _velocity = {};
    _angularVelocity = 0.f;
    _flying = false;
}

void MuckoLockPiece::Update() {
    if (!_flying)
        return;
    const MuckoReelLook& look = MuckoReelLook::Current();
    const float delta = Time::Delta();
    // No pull: the lock bursts, and its pieces fly straight out every way, slowed by drag alone.
    _velocity *= std::max(0.f, 1.f - look.LinearDrag * delta);
    // The factor stops at zero: with a drag of 2, a 0.1 second frame keeps 0.8 of the spin, while
    // a 0.6 second frame would give -0.2 and turn it backwards.
    _angularVelocity *= std::max(0.f, 1.f - look.AngularDrag * delta);
    Object().SetLocalPosition(Object().LocalPosition() + _velocity * delta);
    Object().SetLocalRotation(Object().LocalRotation() + _angularVelocity * delta);
    _age += delta;
    // A slow one may still be in view when its time is up, so each fades out rather than vanishing.
    const float lifetime = std::max(look.PieceLifetime, 1e-3f);
    // Fully opaque for the first four fifths of its life, then fading evenly: at 0.8 of the
    // lifetime the value is 1, at 0.9 it is 0.5, at the end 0.
    ui::Box::Of(Object()).SetAlpha(Clamp01((1.f - _age / lifetime) * 5.f));
    if (_age >= lifetime) {
        ForceSleep();
        Object().SetActive(false);
    }
}

// --- Locks -----------------------------------------------------------------------------------------------------

MuckoSlotLock::MuckoSlotLock(SceneObject& object, std::string id, SlotReelType line)
    : Control(object, std::move(id)), _line(line) {
    Focusable = false;
}

void MuckoSlotLock::OnCreate() {
    // Collects only the pieces that exist by now, so they have to be built before the lock is
    // created.
    for (MuckoLockPiece* piece : Object().GetAllInChildren<MuckoLockPiece>())
        _lockPieces.emplace_back(*piece);
}

void MuckoSlotLock::SetReelLockStatus(ReelLockStatus status) {
    _status = status;
    // The look is brought up to date before the events, so listeners find the lock already in its
    // new state. Setting the same status again raises its event again.
    RefreshLook();
    if (status == ReelLockStatus::Unlocked)
        OnUnlocked();
    else
        OnLocked();
}

void MuckoSlotLock::RefreshLook() {
    // An opened lock is gone; while it breaks its pieces are still about.
    Object().SetActive(_status == ReelLockStatus::Locked || _isSequenceActive);
    SetInteractable(IsInteractableNow());
}

void MuckoSlotLock::ShowUnlockSequence() {
    // Set before the refresh: a lock whose status is already Unlocked would otherwise be hidden
    // before its pieces could fly.
    _isSequenceActive = true;
    RefreshLook();
    _sequence = Start(RunUnlockSequence());
}

Task<> MuckoSlotLock::RunUnlockSequence() {
    const MuckoReelLook& look = MuckoReelLook::Current();
    // It strains against its chain, harder and harder, then bursts.
    PlaySound(look.LockClickSound);
    _wiggle.Kill();
    // The shake lasts exactly as long as the wait below, so the burst comes as the straining ends.
    _wiggle = tween::Shake(Object(), {10.f, 4.f}, look.UnlockForceLockPieceDelay);
    co_await AsyncWaitHelper::WaitForSeconds(look.UnlockForceLockPieceDelay);
    PlaySound(look.LockBreakSound);
    // Handles are checked because a piece may have been destroyed since it was collected.
    for (const Handle<MuckoLockPiece>& piece : _lockPieces)
        if (piece)
            piece->ApplyRandomForce();
    OnBroken();
}

void MuckoSlotLock::ResetLockness() {
    // Cancelled first, so a burst still waiting on its delay cannot throw the pieces after they
    // have been put back.
    _sequence.Cancel();
    _wiggle.Kill();
    for (const Handle<MuckoLockPiece>& piece : _lockPieces)
        if (piece)
            piece->ResetPiece();
    _isSequenceActive = false;
    // PointerLeave leaves this flag alone once the lock stops being interactable, so it is cleared
    // here for hovering to work again.
    _isHovering = false;
    _status = ReelLockStatus::Locked;
    RefreshLook();
    OnLocked();
}

void MuckoSlotLock::PointerEnter() {
    Control::PointerEnter();
    // The flag lets one visit of the pointer play the nudge and sound once, until PointerLeave
    // clears it.
    if (!IsInteractableNow() || _isHovering)
        return;
    _isHovering = true;
    _wiggle.Kill();
    _wiggle = tween::PunchRotation(Object(), 2.f, 0.3f);
    PlaySound(MuckoReelLook::Current().LockHoverSound);
    OnHoverEnter();
}

void MuckoSlotLock::PointerLeave() {
    Control::PointerLeave();
    if (!IsInteractableNow() || !_isHovering)
        return;
    _isHovering = false;
    OnHoverExit();
}

void MuckoSlotLock::Clicked() {
    // Still shut: it rattles.
    _wiggle.Kill();
    _wiggle = tween::Shake(Object(), {14.f, 3.f}, 0.35f);
    PlaySound(MuckoReelLook::Current().LockClickSound);
    // The click opens nothing by itself; whoever listens to this event decides what follows.
    OnClicked();
}

// --- The cabinet -----------------------------------------------------------------------------------------------

namespace {

// The cells a lock covers: a whole outer row, or the middle row's cell at one end.
struct LockPlan {
    std::string Id;
    SlotReelType Line;
    int Row;
    int FirstColumn;
    // Both ends are included: columns 0 to 4 make a lock five cells wide, and 0 to 0 a lock of one
    // cell.
    int LastColumn;
};

// The cabinet returns its locks in this order.
const std::array<LockPlan, 4> kLocks{{{"mucko.lock.upper", SlotReelType::Upper, 0, 0, 4},
                                      {"mucko.lock.lower", SlotReelType::Lower, 2, 0, 4},
                                      {"mucko.lock.middle_left", SlotReelType::Middle, 1, 0, 0},
                                      {"mucko.lock.middle_right", SlotReelType::Middle, 1, 4, 4}}};

// Over the window, not in it: the window clips, and the pieces fly far.
MuckoSlotLock& BuildLock(SceneObject& root, const LockPlan& plan, const MuckoReelLook& look) {
    SceneObject& object = root.AddChild(plan.Id);
    const int columns = plan.LastColumn - plan.FirstColumn + 1;
    const Vec2 size{look.CellSize.x * static_cast<float>(columns), look.CellSize.y};
    object.Add<ui::Box>()
        .SetAnchor(ui::kTopLeft)
        .SetPivot(ui::kTopLeft)
        .SetPosition(look.WindowOrigin + Vec2{look.CellSize.x * static_cast<float>(plan.FirstColumn),
                                              look.CellSize.y * static_cast<float>(plan.Row)})
        .SetSize(size);
    // The centre is measured from the lock's top left corner. MuckoLockPiece is added last because
    // it records its home position when constructed.
    auto addPiece = [&object](Sprite art, Vec2 center, Vec2 pieceSize, std::string name) {
        ui::Image& image = ui::AddImage(object, std::move(art), pieceSize, std::move(name));
        image.GetBox().SetAnchor(ui::kTopLeft).SetPosition(center);
        image.BlocksPointer = false;
        image.PreserveAspect = true;
        image.Object().Add<MuckoLockPiece>();
    };
    for (int column = 0; column < columns; ++column)
        addPiece(Sprite(look.Shutter), {look.CellSize.x * (static_cast<float>(column) + 0.5f), size.y * 0.5f},
                 look.CellSize, "Shutter");
    // A chain across the shutters, link by link, with the padlock on it.
    const float chainWidth = look.CellSize.x * 1.065f;
    // Links are centred one cell apart but are 1.065 cells wide, so neighbours overlap a little
    // and the chain shows no gaps.
    for (int link = 0; link < columns; ++link)
        addPiece(Sprite(look.Chain), {look.CellSize.x * (static_cast<float>(link) + 0.5f), size.y * 0.5f},
                 {chainWidth, chainWidth * 44.f / 196.f}, "Chain");
    addPiece(Sprite(look.Padlock), {size.x * 0.5f, size.y * 0.5f}, {96.f, 112.f}, "Padlock");
    // Added after the pieces, so that OnCreate finds them among the children.
    return object.Add<MuckoSlotLock>(plan.Id, plan.Line);
}

} // namespace

MuckoCabinet BuildMuckoCabinet(ui::Box& area) {
    const MuckoReelLook& look = MuckoReelLook::Current();
    SceneObject& root = area.Object().AddChild("MuckoCabinet");
    // The drawing keeps its shape and fills the area's height or width, whichever it meets first.
    const Vec2 room = area.Size();
    // The smaller ratio wins so nothing spills out: a 1000 by 500 drawing in an 800 by 600 area
    // gives 0.8 and 1.2, and is scaled by 0.8. The area is measured once, so it needs its final
    // size before this call.
    const float scale = std::min(room.x / look.CabinetSize.x, room.y / look.CabinetSize.y);
    root.Add<ui::Box>().Place(ui::kCenter, {}, look.CabinetSize);
    // Scaling the root lets everything below it be laid out in the drawing's own units.
    root.SetLocalScale(scale);
    ui::Image& cabinet = ui::AddImage(root, Sprite(look.Cabinet), look.CabinetSize, "Body");
    cabinet.BlocksPointer = false;

    const Vec2 windowSize{look.CellSize.x * kMuckoColumns, look.CellSize.y * kMuckoRows};
    ui::Box& window = ui::AddBox(root, "ReelWindow");
    window.SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft).SetPosition(look.WindowOrigin).SetSize(windowSize);
    // Hides whatever reaches beyond the reel window.
    window.SetClipsChildren(true);

    MuckoCabinet built{root, {}, {}};
    for (int column = 0; column < kMuckoColumns; ++column) {
        ui::Image& reel = ui::AddImage(window, Sprite(look.Reel), {look.CellSize.x, windowSize.y}, "Reel");
        reel.BlocksPointer = false;
        reel.GetBox()
            .SetAnchor(ui::kTopLeft)
            .SetPivot(ui::kTopLeft)
            .SetPosition({look.CellSize.x * static_cast<float>(column), 0.f});
    }
    for (const SlotPosition& cell : kSlotPositions) {
        SceneObject& object = window.Object().AddChild(fmt::format("Slot {}-{}", cell.Row, cell.Column));
        object.Add<ui::Box>()
            .SetAnchor(ui::kTopLeft)
            .SetPivot(ui::kTopLeft)
            .SetPosition(
                {look.CellSize.x * static_cast<float>(cell.Column), look.CellSize.y * static_cast<float>(cell.Row)})
            .SetSize(look.CellSize);
        // The middle row plays in columns 1 to 3 from the start; every other cell waits for a line to open.
        const bool unlockable = cell.Row != 1 || cell.Column == 0 || cell.Column == kMuckoColumns - 1;
        // Cells are collected in the order of kSlotPositions. The pointers do not own them; each
        // component belongs to its scene object.
        built.Slots.push_back(&object.Add<MuckoMachineSlot>(cell, unlockable));
    }
    ui::Image& glass = ui::AddImage(window, Sprite(look.Glass), windowSize, "Glass");
    glass.BlocksPointer = false;
    glass.GetBox().Stretch();
    // Locks hang from the root and so share its scale, but stay outside the window's clipping.
    for (const LockPlan& plan : kLocks)
        built.Locks.push_back(&BuildLock(root, plan, look));
    return built;
}

} // namespace velmora
