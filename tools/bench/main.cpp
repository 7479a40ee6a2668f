// Prints one "name value" line for each figure. --shot FILE.png also saves the sprite frame, to look at; --soak adds
// the late game's memory over eight hours of game time.
#include "app/build_info.hpp"
#include "app/game.hpp"
#include "bench/coin_figures.hpp"
#include "bench/floor_figures.hpp"
#include "bench/late_figures.hpp"
#include "bench/mucko_figures.hpp"
#include "bench/workshop_figures.hpp"
#include "bench/world_figures.hpp"
#include "engine/base/files.hpp"
#include "engine/math/random.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"

#include <cstdio>
#include <iostream>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSpriteCount = 5000;
constexpr int kRounds = 9;
constexpr int kFramesPerRound = 10;

// Hands standard output whole lines, each in one write, so that the game's log on standard error can fall between
// two figures but never inside one.
class LineBuffer : public std::streambuf {
protected:
    int_type overflow(int_type letter) override {
        if (letter == traits_type::eof())
            return traits_type::not_eof(letter);
        _line.push_back(traits_type::to_char_type(letter));
        if (letter == '\n') {
            std::fwrite(_line.data(), 1, _line.size(), stdout);
            std::fflush(stdout);
            _line.clear();
        }
        return letter;
    }

private:
    std::string _line;
};

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

template <class Draw>
double SecondsPerFrame(Draw draw) {
    const Clock::time_point begun = Clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame)
        draw();
    return std::chrono::duration<double>(Clock::now() - begun).count() / kFramesPerRound;
}

void PlaceSprites(RandomGenerator& random) {
    const std::array<std::string_view, 10> addresses{
        "coins/gold_0", "coins/gold_1", "coins/gold_2", "coins/gold_3",     "coins/gold_4",
        "coins/gold_5", "coins/gold_6", "coins/gold_7", "coins/cosmetic_0", "coins/cosmetic_1"};
    const Rect view = Camera::Main().VisibleRect();
    SceneObject& floor = Scene::Create("Floor");
    for (int index = 0; index < kSpriteCount; ++index) {
        const Vec2 position{random.Range(view.min.x, view.max.x), random.Range(view.min.y, view.max.y)};
        // Sorted as the floor sorts its standing things: lower on the screen is in front.
        const int order = -static_cast<int>(position.y * 100.f);
        AddSprite(floor, "Sprite", Sprite(addresses[static_cast<std::size_t>(index) % addresses.size()]), position,
                  order, kPivotFeet)
            .Object()
            .SetLocalScale(random.Range(0.4f, 0.9f));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> shot;
    bool soak = false;
    if (argc == 3 && std::string_view(argv[1]) == "--shot")
        shot = argv[2];
    else if (argc == 2 && std::string_view(argv[1]) == "--soak")
        soak = true;
    else if (argc != 1) {
        std::cerr << "usage: velmora-bench [--shot FILE.png | --soak]\n";
        return 1;
    }
    LineBuffer lines;
    std::ostream out(&lines);

    // First, so that start-up is timed in a process that has loaded nothing yet.
    try {
        PrintLateFigures(SourceFolder() / "tests/saves/late", soak, out);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }

    const fs::path data = fs::temp_directory_path() / ("velmora-bench-" + NewGuid());
    try {
        Game game(
            {.Core = {.DataFolder = data}, .ScreenSize = {1280, 720}, .Window = WindowKind::Offscreen, .Boot = false});
        RandomGenerator random(7);
        PlaceSprites(random);
        game.Step();

        Picture& picture = Picture::Current();
        Renderer& renderer = Window::Current().GetRenderer();
        const auto spriteFrame = [&] {
            picture.Draw();
            renderer.Finish();
        };
        KeepQuads(renderer, true);
        spriteFrame();
        KeepQuads(renderer, false);
        const int drawCalls = renderer.DrawCalls();
        const auto bareFrame = [&] { DrawKeptQuadsBare(renderer); };
        if (shot)
            picture.SaveScreenshot(*shot);
        // The bare draw must show the very same picture, or the figure compares unlike things.
        spriteFrame();
        const Image composed = renderer.ReadPixels();
        bareFrame();
        const Image bareImage = renderer.ReadPixels();
        std::size_t differing = 0;
        for (std::size_t at = 0; at < composed.Pixels.size(); ++at)
            differing += composed.Pixels[at] != bareImage.Pixels[at];

        // Warm both up, then take turns, so that a change in the machine's load falls on both alike.
        SecondsPerFrame(spriteFrame);
        SecondsPerFrame(bareFrame);
        std::vector<double> sprites, bare;
        for (int round = 0; round < kRounds; ++round) {
            sprites.push_back(SecondsPerFrame(spriteFrame));
            bare.push_back(SecondsPerFrame(bareFrame));
        }
        const double spriteSeconds = Median(sprites), bareSeconds = Median(bare);
        out << "sprites_vs_bare " << spriteSeconds / bareSeconds << '\n'
            << "sprites_frame_ms " << spriteSeconds * 1000. << '\n'
            << "bare_frame_ms " << bareSeconds * 1000. << '\n'
            << "sprites_draw_calls " << drawCalls << '\n'
            << "bare_differing_bytes " << differing << '\n';
        Scene::Current().Root().DestroyChildren();
        game.Step();
        PrintWorldFigures(game, out);
        PrintCoinFigures(game, out);
        PrintWorkshopFigures(game, out);
        PrintMuckoFigures(out);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        std::error_code ignored;
        fs::remove_all(data, ignored);
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    try {
        PrintFloorFigures(out);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
