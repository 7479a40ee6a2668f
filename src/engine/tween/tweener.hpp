// Owns the running tweens and advances them once a frame.
#pragma once

#include "engine/base/owner.hpp"
#include "engine/tween/tween.hpp"

#include <memory>
#include <vector>

namespace velmora {

class Tweener {
public:
    Tween Add(std::shared_ptr<detail::TweenState> state);
    void Update();
    void KillAll(const Owner& owner);
    void Clear() { _tweens.clear(); }

private:
    std::vector<std::shared_ptr<detail::TweenState>> _tweens;
};

} // namespace velmora
