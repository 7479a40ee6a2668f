// The casino's marquee behind the main menu, on an object that has a box: sweeping searchlights, a sign with chasing
// bulbs, and a cherry and a chip that float beside it. Everything moves on real time, so the sign is alive whatever the
// game's clock does.
#pragma once

#include "engine/data/record.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <vector>

namespace velmora {

class DataNode;

namespace ui {
class Box;
class Image;
} // namespace ui

struct TitleScreenSettings {
    float LightStepSeconds = 0.18f;
    int BulbCount = 13;
    float BulbStepSeconds = 0.22f;
    float BeamSwingDegrees = 16.f;
    float BeamPeriodSeconds = 7.f;
    float BobPixels = 16.f;
    float BobPeriodSeconds = 3.4f;
    int SparkleCount = 9;
    float TwinklePeriodSeconds = 1.8f;
    float EntranceSeconds = 0.55f;
    VELMORA_RECORD(LightStepSeconds, BulbCount, BulbStepSeconds, BeamSwingDegrees, BeamPeriodSeconds, BobPixels,
                   BobPeriodSeconds, SparkleCount, TwinklePeriodSeconds, EntranceSeconds)

    void Validate(const DataNode& node) const;
};

class TitleScreen : public Component {
public:
    explicit TitleScreen(SceneObject& object);

    // Where the menu's buttons go, under the sign.
    ui::Box& ButtonArea() const { return *_buttons; }
    // The sign drops in and the buttons rise, each time the menu opens.
    void PlayEntrance();

    void Update() override;

private:
    const TitleScreenSettings& _settings;
    std::vector<ui::Image*> _beams;
    std::vector<ui::Image*> _bulbs;
    std::vector<ui::Image*> _sparkles;
    ui::Box* _root = nullptr;
    ui::Box* _backdrop = nullptr;
    ui::Image* _lights = nullptr;
    ui::Box* _sign = nullptr;
    ui::Box* _cherry = nullptr;
    ui::Box* _chip = nullptr;
    ui::Box* _buttons = nullptr;
    Tween _entrance;
};

} // namespace velmora
