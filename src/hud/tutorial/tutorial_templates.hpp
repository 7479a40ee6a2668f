// The templates of the fifteen tutorial panels: Otis the night manager beside a speech bubble, laid out from data.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"

#include <optional>
#include <string>

namespace velmora {

enum class TutorialHostSide { Left = 0, Right = 1 };

// What a lesson says, and the picture beside it.
struct TutorialLessonWords {
    StringRef Text;
    SpriteRef Picture;
    VELMORA_RECORD(Text, Picture)
};

struct TutorialPanelLook {
    // The stable name a script finds the bubble by.
    std::string Id;
    StringRef Text;
    // Shown once the panel can be dismissed.
    StringRef Prompt;
    SpriteRef Host;
    SpriteRef Picture;
    // Otis stands on the side away from what the panel points at.
    TutorialHostSide Side = TutorialHostSide::Left;
    // Canvas pixels above the usual height, to clear something at the bottom of the screen.
    float Lift = 0.f;
    // How much of the floor the dim hides, 0 to 1; the camera lessons leave it clear.
    float Dim = 0.35f;
    // Said and shown instead, by a lesson that speaks of the leaderboard, where the platform keeps none.
    std::optional<TutorialLessonWords> WithoutLeaderboards;
    VELMORA_RECORD(Id, Text, Prompt, Host, Picture, Side, Lift, Dim, WithoutLeaderboards)
};

struct TutorialPanelLooks {
    float GlyphsPerSecond = 50.f;
    float AllowedSkipTimeDelay = 1.f;
    float ActivateDelay = 0.25f;
    float AcceptablePanDistance = 0.1f;
    float AcceptableZoomAmount = 0.1f;
    Vec2 BubbleSize{1100.f, 360.f};
    Vec2 HostSize{378.f, 342.f};
    OrderedMap<std::string, TutorialPanelLook> Panels;
    VELMORA_RECORD(GlyphsPerSecond, AllowedSkipTimeDelay, ActivateDelay, AcceptablePanDistance, AcceptableZoomAmount,
                   BubbleSize, HostSize, Panels)
    void Validate(const DataNode& node) const;
};

// Registers one template under each panel class's name.
void RegisterTutorialTemplates(Assets& assets);

} // namespace velmora
