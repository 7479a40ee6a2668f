// The stage curtain that the loading panel shows: it swings shut over the floor with the casino's sign on it, and
// parts when start-up or a reset is done.
#pragma once

#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <string_view>

namespace velmora {

class LoadingPanelProcessor;

namespace ui {
class Box;
class Canvas;
class Image;
} // namespace ui

class LoadingCurtain : public Component {
public:
    // Builds the curtain under the panel's object and plays it from the panel's events.
    LoadingCurtain(SceneObject& object, LoadingPanelProcessor& panel);

    void Update() override;

    // However quickly the game is ready, the sign stays up this long, so that it can be read.
    static constexpr float kLeastShownSeconds = 1.2f;
    static constexpr std::string_view kQuitId = "loading.quit";

private:
    void Close();
    void Open();
    void Fail(const std::string& file);

    LoadingPanelProcessor& _panel;
    ui::Canvas* _canvas;
    ui::Box* _left;
    ui::Box* _right;
    ui::Box* _valance;
    ui::Box* _sign;
    ui::Image* _lights;
    ui::Box* _wheel;
    ui::Box* _progress;
    Tween _motion;
    double _shownAt = 0.;
    bool _openRequested = false;
    bool _opening = false;
    bool _failed = false;
};

// The template behind LoadingPanelProcessor::kAddress.
SceneObject& BuildLoadingPanel(SceneObject& parent);

} // namespace velmora
