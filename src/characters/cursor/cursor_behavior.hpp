// The player's cursor: where it is (floor or UI), its hover circle, and the player's cursor preferences.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/data/record.hpp"

namespace velmora {

enum class CursorState { OnGameScreen = 0, OnUI = 1, None = 2 };

struct CursorPreferenceData {
    // Gates every haptic of the game.
    bool HapticFeedbackEnabled = true;
    VELMORA_RECORD(HapticFeedbackEnabled)
};

// The circle around the cursor that collects coins and spins machines by hovering.
class HoverPresenter {
public:
    // Whether the circle may show at all.
    void SetActiveness(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    void SetRadiusMultiplier(float radiusMultiplier) { _radiusMultiplier = radiusMultiplier; }
    float RadiusMultiplier() const { return _radiusMultiplier; }

private:
    bool _isActive = true;
    float _radiusMultiplier = 1.f;
};

class CursorBehavior : public ManagerSingleton<CursorBehavior>, public IInitializable {
public:
    using ManagerSingleton::ManagerSingleton;

    // Builds the hover circle; until then there is none.
    void Initialize() override;

    CursorState CurrentCursorState() const { return _currentCursorState; }
    void SwitchCursorState(CursorState state) { _currentCursorState = state; }

    // Null before Initialize.
    HoverPresenter* GetHoverPresenter() const { return _hoverPresenter.get(); }
    // Whether hover detection runs; it follows game input.
    bool IsHoveringActive() const { return _isHoveringActive; }

    const CursorPreferenceData& Preferences() const { return _preferences; }
    void SetHapticFeedbackEnabled(bool enabled) { _preferences.HapticFeedbackEnabled = enabled; }

private:
    std::unique_ptr<HoverPresenter> _hoverPresenter;
    CursorPreferenceData _preferences;
    CursorState _currentCursorState = CursorState::OnGameScreen;
    bool _isHoveringActive = false;
};

} // namespace velmora
