// The card that drops in below the counters when an achievement unlocks; several unlocks wait their turn.
#pragma once

#include "engine/scene/scene_object.hpp"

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
    std::pair<float, float> FreeSpan() const;
    // Narrows the name to what a span of that width leaves it, where it shrinks; a short one keeps its size.
    void FitName(float span);

    std::deque<std::string> _queue;
    std::string _shownID;
    float _elapsed = 0.f;
    Handle<ui::Image> _icon;
    Handle<ui::Label> _name;
    // The name's width at its full size.
    float _nameWidth = 0.f;
};

} // namespace velmora
