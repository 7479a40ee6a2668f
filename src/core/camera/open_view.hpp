// Where on the floor the player can see a thing and press it now: inside the camera's view, clear of the UI.
#pragma once

#include "engine/math/vector.hpp"

#include <vector>

namespace velmora {

class OpenView {
public:
    // What of the UI closes the floor: what takes a press, for a thing to be pressed, or all it draws, for a thing
    // to be read.
    enum class Cover { Presses, Sight };

    // The camera and the UI as they stand this frame.
    static OpenView Now(Cover cover = Cover::Presses);

    // All of the world rectangle is in view and nothing of the UI that takes a press lies over it.
    bool IsOpen(const Rect& world) const;
    // All of the world rectangle lies under a window that covers the floor (ui::Box::SetCoversWorld), out of sight
    // as the floor there is.
    bool IsCovered(const Rect& world) const;
    // The nearest point to `world` round which a square reaching `reach` each way is open; `world` itself when no
    // such place is in view.
    Vec2 NearestOpenPoint(Vec2 world, float reach) const;

private:
    Rect _view;
    std::vector<Rect> _covered;
    std::vector<Rect> _windows;
};

} // namespace velmora
