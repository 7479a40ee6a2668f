// The Mucko machine's grid on its cabinet: fifteen reel cells, and the locks over the lines still closed, which break
// apart when their line opens.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/controls.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <array>
#include <string>
#include <vector>

namespace velmora {

struct MuckoSlotSymbol;

enum class ReelLockStatus { Locked = 0, Unlocked = 1 };

// How the reels and locks move; canvas pixels of the cabinet drawing and seconds of game time.
struct MuckoReelLook {
    SpriteRef Cabinet = "mucko/cabinet";
    SpriteRef Glass = "mucko/glass";
    SpriteRef Reel = "mucko/reel";
    SpriteRef Match = "mucko/match";
    SpriteRef Shutter = "mucko/shutter";
    SpriteRef Chain = "mucko/chain";
    SpriteRef Padlock = "mucko/padlock";
    // The cabinet drawing's size and where its reel window lies in it.
    Vec2 CabinetSize{1210.f, 1080.f};
    Vec2 WindowOrigin{140.f, 253.f};
    Vec2 CellSize{184.f, 180.f};
    float SymbolSize = 150.f;
    // Cells a second at full speed, and the time to reach it.
    float SpinSpeed = 14.f;
    float SpinUpDuration = 0.18f;
    // How far past its place a landing symbol overshoots, and how long it takes to settle.
    float LandOvershoot = 36.f;
    float LandDuration = 0.32f;
    float SymbolAppearSoundDelay = 0.3f;
    std::string StartSound = "mucko.spin";
    std::string LockHoverSound = "ui.hover";
    std::string LockClickSound = "mucko.lock";
    std::string LockBreakSound = "mucko.lock_break";
    float UnlockForceLockPieceDelay = 1.5f;
    // Lock pieces: throw speed, spin in degrees a second, drag, and how long one stays (it fades over the last fifth).
    float MinForce = 500.f;
    float MaxForce = 1000.f;
    float MinTorque = 100.f;
    float MaxTorque = 500.f;
    float LinearDrag = 0.5f;
    float AngularDrag = 0.5f;
    float PieceLifetime = 2.5f;
    VELMORA_RECORD(Cabinet, Glass, Reel, Match, Shutter, Chain, Padlock, CabinetSize, WindowOrigin, CellSize,
                   SymbolSize, SpinSpeed, SpinUpDuration, LandOvershoot, LandDuration, SymbolAppearSoundDelay,
                   StartSound, LockHoverSound, LockClickSound, LockBreakSound, UnlockForceLockPieceDelay, MinForce,
                   MaxForce, MinTorque, MaxTorque, LinearDrag, AngularDrag, PieceLifetime)

    // data/mucko/reels.json.
    static const MuckoReelLook& Current();
};

// One cell of the grid: its own symbol with the ones above and below, which scroll past while the reel turns.
class MuckoMachineSlot : public Component {
public:
    MuckoMachineSlot(SceneObject& object, SlotPosition cell, bool isUnlockable);

    void SetSymbols(const MuckoSlotSymbol* upper, const MuckoSlotSymbol* main, const MuckoSlotSymbol* lower);
    void SetMatchIndicator(bool on);
    bool IsMatchIndicatorOn() const { return _matchOn; }
    void StartSpinning();
    void StopSpinning();
    bool IsSpinning() const { return _spinning; }
    // The symbol's landing sound, a moment after the reel stops; a newer one replaces it.
    void PlaySymbolAppearSound();
    void CancelPendingSound();
    bool HasPendingSound() const { return _pendingSound.IsRunning(); }
    // Cells that cannot be locked never report themselves locked.
    void SetLockStatus(bool locked);
    bool IsLocked() const { return _isLocked; }
    bool IsUnlockable() const { return _isUnlockable; }
    // Dims a cell whose column or row is closed.
    void SetClosed(bool closed);

    SlotReelType GetReelType() const { return static_cast<SlotReelType>(_cell.Row); }
    SlotPosition Cell() const { return _cell; }
    const MuckoSlotSymbol* CurrentSymbol() const { return _main; }
    // What the cell draws as its own symbol right now, which differs from CurrentSymbol only while it turns.
    std::string ShownArt() const;

    void Update() override;

    // Raised when the sound plays; for tests, which run without sound.
    Event<const MuckoSlotSymbol&> OnSymbolSoundPlayed;

private:
    Task<> PlaySoundLater(float delay);
    void ShowStrip(const std::array<std::string, 3>& art);
    std::string RandomArt() const;

    SlotPosition _cell;
    bool _isUnlockable;
    bool _isLocked = false;
    const MuckoSlotSymbol* _upper = nullptr;
    const MuckoSlotSymbol* _main = nullptr;
    const MuckoSlotSymbol* _lower = nullptr;
    std::array<Handle<ui::Image>, 3> _images;
    std::array<std::string, 3> _stripArt;
    Handle<ui::Box> _strip;
    Handle<ui::Image> _match;
    Handle<ui::ColorFill> _closed;
    bool _spinning = false;
    bool _matchOn = false;
    float _spinTime = 0.f;
    float _scroll = 0.f;
    Tween _land;
    Tween _pulse;
    Job _pendingSound;
};

// A piece of a lock: it rests in place until the lock breaks, then flies off, turning and slowing, and fades away.
class MuckoLockPiece : public Component {
public:
    explicit MuckoLockPiece(SceneObject& object);

    void ApplyRandomForce();
    // Back to where it was made, at rest.
    void ResetPiece();
    void ForceSleep();
    bool IsFlying() const { return _flying; }
    Vec2 Velocity() const { return _velocity; }
    float AngularVelocity() const { return _angularVelocity; }

    void Update() override;

private:
    Vec2 _initialPosition;
    float _initialRotation = 0.f;
    Vec2 _velocity;
    float _angularVelocity = 0.f;
    float _age = 0.f;
    bool _flying = false;
};

// The shutters, chain and padlock over a closed line. The player may poke it; it breaks once its line opens.
class MuckoSlotLock : public ui::Control {
public:
    MuckoSlotLock(SceneObject& object, std::string id, SlotReelType line);

    void SetReelLockStatus(ReelLockStatus status);
    ReelLockStatus Status() const { return _status; }
    void ShowUnlockSequence();
    bool IsSequenceActive() const { return _isSequenceActive; }
    // Whole again, and locked.
    void ResetLockness();
    SlotReelType GetReelType() const { return _line; }
    const std::vector<Handle<MuckoLockPiece>>& Pieces() const { return _lockPieces; }

    // Only a locked lock that is not breaking reacts to the cursor.
    bool IsInteractableNow() const { return _status != ReelLockStatus::Unlocked && !_isSequenceActive; }

    void OnCreate() override;
    void PointerEnter() override;
    void PointerLeave() override;
    // Its shutters, chain and padlock draw it; it draws nothing of its own over the cells, open or shut.
    Rect DrawnRect() const override { return {}; }

    Event<> OnClicked;
    Event<> OnHoverEnter;
    Event<> OnHoverExit;
    Event<> OnLocked;
    Event<> OnUnlocked;
    // The pieces have been thrown.
    Event<> OnBroken;

protected:
    void Clicked() override;

private:
    Task<> RunUnlockSequence();
    void RefreshLook();

    SlotReelType _line;
    ReelLockStatus _status = ReelLockStatus::Locked;
    bool _isHovering = false;
    bool _isSequenceActive = false;
    std::vector<Handle<MuckoLockPiece>> _lockPieces;
    Tween _wiggle;
    Job _sequence;
};

// The cabinet with its reel window, cells and locks, fitted into the area given.
struct MuckoCabinet {
    SceneObject& Root;
    std::vector<MuckoMachineSlot*> Slots;
    std::vector<MuckoSlotLock*> Locks;
};
MuckoCabinet BuildMuckoCabinet(ui::Box& area);

} // namespace velmora
