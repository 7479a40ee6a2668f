// The card that drops in below the counters when an achievement unlocks; several unlocks wait their turn.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace velmora {

namespace ui {
class Image;
class Label;
} // namespace ui

class TrophyNotice : public Component {
public:
    explicit TrophyNotice(SceneObject& object);

    void OnStart() override;
    // Runs on the HUD's own clock: while the HUD is hidden the queue waits, so no card passes unseen.
    void Update() override;

    // Empty while no card is out.
    const std::string& ShownAchievementID() const { return _shownID; }
    const ui::Label& NameText() const { return *_name; }
    const ui::Image& Icon() const { return *_icon; }
    std::size_t QueuedCount() const { return _queue.size(); }

    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kHoldSeconds = 3.f;

private:
    void Enqueue(const std::string& achievementID);
    bool ShowNext();
    void Place(float shown);
    void FitName(float spanWidth);
    std::pair<float, float> FreeSpan() const;

    std::deque<std::string> _queue;
    std::string _shownID;
    float _elapsed = 0.f;
    // The width the shown name takes at its full size, and the width it was last given (below 0 until then).
    float _naturalNameWidth = 0.f;
    float _nameWidth = -1.f;
    Handle<ui::Image> _icon;
    Handle<ui::Label> _name;
};

} // namespace velmora
