/*
 * Draws real frames through OpenGL into an offscreen window of 64 by 32 pixels and checks the
 * pixels that come back. A test subscribes to OnDrawUi or places a sprite in the scene, captures a
 * frame, and compares a few pixels or the renderer's count of draw calls. Where GL cannot start,
 * the first capture of a test skips it. Together the tests cover blending, clipping, the camera,
 * batching, screen effects, the sprite atlas and the replay of recorded quads.
 */
#include "engine/platform/window.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Pixels holds four bytes for each pixel, so the loop advances by one whole RGBA value at a time.
Image Solid(Vec2Int size, std::array<std::uint8_t, 4> rgba) {
    Image image(size);
    for (std::size_t at = 0; at < image.Pixels.size(); at += 4)
        std::copy(rgba.begin(), rgba.end(), image.Pixels.begin() + static_cast<std::ptrdiff_t>(at));
    return image;
}

// The channels are widened to int so that they compare with plain arrays such as std::array{255,
// 0, 0, 255} and print as numbers when a test fails.
std::array<int, 4> PixelAt(const Image& image, int x, int y) {
    const std::uint8_t* pixel = image.At(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Allows each channel to be off by 2, since blending may round either way: half of 255 can arrive
// as 127 or 128.
MATCHER_P(NearPixel, expected, "") {
    for (std::size_t channel = 0; channel < 4; ++channel)
        if (std::abs(arg[channel] - expected[channel]) > 2)
            return false;
    return true;
}

// A real frame drawn offscreen by the software driver and read back.
class GlFrameTest : public GameTest {
protected:
    // The options must be set before the launch that reads them, and the background after it,
    // since it belongs to the picture of the launched game. With black behind everything, an
    // untouched pixel reads 0, 0, 0, 255.
    GlFrameTest() {
        Options.Window = WindowKind::Offscreen;
        Options.ScreenSize = {64, 32};
        LaunchEmpty();
        Picture::Current().Background = Color::Black();
    }

    // Skips the test only when there is no GL to be had here.
    std::optional<Image> Capture() {
        try {
            return Picture::Current().Capture();
        } catch (const std::runtime_error& error) {
            // Only errors that mention OpenGL or a display count as a missing GL. Others are
            // thrown on, so that a broken renderer fails the test and does not skip it.
            if (std::string_view(error.what()).find("OpenGL") == std::string_view::npos &&
                std::string_view(error.what()).find("display") == std::string_view::npos)
                throw;
            std::cerr << error.what() << '\n';
            return std::nullopt;
        }
    }

    Renderer& GetRenderer() { return Window::Current().GetRenderer(); }
};

// A macro because GTEST_SKIP returns from the function it stands in, which must be the test
// itself. It declares the image in the caller's scope and expands to several statements, so it
// cannot be the body of an if without braces.
#define CAPTURE_OR_SKIP(image)                                                                                         \
    const auto image = Capture();                                                                                      \
    if (!image)                                                                                                        \
    GTEST_SKIP() << "GL cannot start here"

TEST_F(GlFrameTest, FillsSpritesTintsAndClipsArriveAsPixels) {
    const Sprite halfGreen = Sprite::FromImage(Solid({4, 4}, {0, 255, 0, 128}));
    // The listener is kept in a named variable because it has to stay subscribed until the capture
    // below draws the frame.
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        renderer.Fill({{0.f, 0.f}, {32.f, 32.f}}, Paint(Color::FromRgb(0xff0000)));
        // Straight alpha over red.
        renderer.Draw(halfGreen, {{4.f, 4.f}, {12.f, 12.f}});
        // The second argument makes the paint additive: blue added to the red below gives magenta
        // at (20, 8).
        renderer.Fill({{16.f, 4.f}, {24.f, 12.f}}, Paint(Color::FromRgb(0x0000ff), true));
        // The third argument mixes a colour into the fill: white taken halfway to 00ffff keeps
        // green and blue at 255 and brings red down to 128.
        renderer.Fill({{40.f, 0.f}, {48.f, 8.f}}, Paint(Color::White(), false, Color::FromRgb(0x00ffff, 0.5f)));
        const auto scope = renderer.Save();
        // The fill below spans x from 36 to 64, but only 40 to 44 may show, so the test reads
        // white at 42 and black at 38 and 46.
        renderer.ClipTo({{40.f, 16.f}, {44.f, 32.f}});
        renderer.Fill({{36.f, 16.f}, {64.f, 32.f}}, Paint(Color::White()));
    });
    CAPTURE_OR_SKIP(image);
    ASSERT_EQ(image->Size, (Vec2Int{64, 32}));
    EXPECT_THAT(PixelAt(*image, 1, 1), NearPixel(std::array{255, 0, 0, 255}));
    // An alpha of 128 is about 0.502, which leaves 127 of the red and adds 128 of green.
    EXPECT_THAT(PixelAt(*image, 8, 8), NearPixel(std::array{127, 128, 0, 255}));
    EXPECT_THAT(PixelAt(*image, 20, 8), NearPixel(std::array{255, 0, 255, 255}));
    EXPECT_THAT(PixelAt(*image, 44, 4), NearPixel(std::array{128, 255, 255, 255}));
    EXPECT_THAT(PixelAt(*image, 42, 24), NearPixel(std::array{255, 255, 255, 255}));
    EXPECT_THAT(PixelAt(*image, 38, 24), NearPixel(std::array{0, 0, 0, 255}));
    EXPECT_THAT(PixelAt(*image, 46, 24), NearPixel(std::array{0, 0, 0, 255}));
    EXPECT_THAT(PixelAt(*image, 60, 4), NearPixel(std::array{0, 0, 0, 255}));
}

// An OrthoSize of 16 is half the view's height, which matches half of the 32 rows. World y grows
// upwards while image rows count downwards from the top.
TEST_F(GlFrameTest, TheWorldIsDrawnThroughTheCameraWithYUp) {
    // One world unit is a pixel; the camera looks at (10, 0).
    Picture::Current().View.OrthoSize = 16.f;
    Picture::Current().View.Position = {10.f, 0.f};
    SceneObject& object = Scene::Create("dot");
    object.SetPosition({10.f, 8.f});
    // A sprite of one pixel is 1 / kPixelsPerUnit units wide, so this scale makes it exactly one
    // unit and thus one pixel on screen.
    object.SetLocalScale(kPixelsPerUnit);
    object.Add<SpriteRenderer>(Sprite::FromImage(Solid({1, 1}, {255, 255, 255, 255})), 0, Vec2{0.f, 0.f});
    CAPTURE_OR_SKIP(image);
    // Eight units up from the middle of the screen, with the pixel's bottom left on that point.
    EXPECT_THAT(PixelAt(*image, 32, 7), NearPixel(std::array{255, 255, 255, 255}));
    // The point (10, 8) falls on the corner between columns 31 and 32 and rows 7 and 8. The sprite
    // extends up and right from it, so the pixels below and to the left must stay black.
    EXPECT_THAT(PixelAt(*image, 32, 8), NearPixel(std::array{0, 0, 0, 255}));
    EXPECT_THAT(PixelAt(*image, 31, 7), NearPixel(std::array{0, 0, 0, 255}));
}

// The 3000 sprites are separate images of five different widths, with a plain fill after every
// hundredth. A single draw call is possible only if they share a texture and the fills join the
// same batch.
TEST_F(GlFrameTest, ThousandsOfGlyphsShareOneDrawCall) {
    std::vector<Sprite> glyphs;
    for (int index = 0; index < 3000; ++index)
        glyphs.push_back(Sprite::FromImage(Solid({6 + index % 5, 9}, {255, 255, 255, 255})));
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        for (std::size_t index = 0; index < glyphs.size(); ++index) {
            const Vec2 corner{static_cast<float>(index % 60), static_cast<float>(index / 60 % 30)};
            renderer.Draw(glyphs[index], Rect::FromSize(corner, {1.f, 1.f}));
            if (index % 100 == 0)
                renderer.Fill(Rect::FromSize(corner, {1.f, 1.f}), Paint(Color::FromRgb(0x3366ff)));
        }
    });
    CAPTURE_OR_SKIP(image);
    EXPECT_EQ(GetRenderer().DrawCalls(), 1);
}

TEST_F(GlFrameTest, ScreenEffectsCostNothingAtZeroAndShowAboveIt) {
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        renderer.Fill({{0.f, 0.f}, {64.f, 32.f}}, Paint(Color::FromRgb(0x808080)));
    });
    CAPTURE_OR_SKIP(plain);
    EXPECT_EQ(GetRenderer().DrawCalls(), 1);

    ScreenEffects& effects = Picture::Current().Effects;
    effects.Eyelids = 1.f;
    // Captured directly, without the skip: the capture above has already shown that GL starts
    // here.
    const Image closed = Picture::Current().Capture();
    EXPECT_THAT(PixelAt(closed, 32, 16), NearPixel(std::array{0, 0, 0, 255}));
    effects.Eyelids = 0.f;
    effects.Blur = 0.5f;
    // Steady with an effect on: the frame, then the one pass.
    const Image blurred = Picture::Current().Capture();
    EXPECT_EQ(GetRenderer().DrawCalls(), 2);
    // Blurring a field of one colour must not change it, so the middle should match the plain
    // frame.
    EXPECT_THAT(PixelAt(blurred, 32, 16), NearPixel(PixelAt(*plain, 32, 16)));

    effects = {};
    // This frame is thrown away; the count is taken from the next one, after the change of effects
    // has settled.
    Picture::Current().Capture();
    const Image again = Picture::Current().Capture();
    EXPECT_EQ(GetRenderer().DrawCalls(), 1);
    EXPECT_EQ(again.Pixels, plain->Pixels);
}

TEST_F(GlFrameTest, BloomSpillsTheLightOfWhatIsBrightAroundIt) {
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        renderer.Fill({{20.f, 4.f}, {44.f, 28.f}}, Paint(Color::White()));
    });
    CAPTURE_OR_SKIP(plain);
    // The white square starts at x = 20. The point (16, 16) lies 4 pixels outside it and should
    // catch some glow, while (2, 2) is too far away to get any.
    Picture::Current().Effects.Bloom = 1.f;
    Picture::Current().Capture();
    const Image bloomed = Picture::Current().Capture();
    // The frame, the glow gathered small, and the pass that adds it.
    EXPECT_EQ(GetRenderer().DrawCalls(), 3);
    EXPECT_THAT(PixelAt(*plain, 16, 16), NearPixel(std::array{0, 0, 0, 255}));
    EXPECT_GT(PixelAt(bloomed, 16, 16)[0], 20);
    EXPECT_THAT(PixelAt(bloomed, 2, 2), NearPixel(std::array{0, 0, 0, 255}));
}

// The sprites are drawn as strips 5 pixels wide. Their colours differ by 20 in red and in blue,
// well above the matcher's tolerance of 2, so a strip that showed another sprite's page would be
// noticed.
TEST_F(GlFrameTest, AFrameThatOverflowsTheAtlasStillShowsEverySprite) {
    // Each takes a page of its own, and there are more of them than the atlas keeps at once.
    std::vector<Sprite> large;
    for (int index = 0; index < 4; ++index)
        large.push_back(Sprite::FromImage(Solid({2100, 2100}, {static_cast<std::uint8_t>(index * 20), 255,
                                                               static_cast<std::uint8_t>(255 - index * 20), 255})));
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        for (std::size_t index = 0; index < large.size(); ++index)
            renderer.Draw(large[index], Rect::FromSize({index * 5.f, 0.f}, {5.f, 32.f}));
    });
    // The second frame starts with the atlas as the first one left it, so reloading pages is
    // checked as well as the first loading.
    for (int frame = 0; frame < 2; ++frame) {
        CAPTURE_OR_SKIP(image);
        for (int index = 0; index < 4; ++index)
            EXPECT_THAT(PixelAt(*image, index * 5 + 2, 16),
                        NearPixel(std::array{index * 20, 255, 255 - index * 20, 255}))
                << "sprite " << index << " in frame " << frame;
    }
}

TEST_F(GlFrameTest, TheBareRedrawForTheBenchmarkShowsTheSameFrame) {
    const Sprite dot = Sprite::FromImage(Solid({2, 2}, {255, 200, 0, 200}));
    // Too large to share an atlas page, so that the frame takes turns between two textures.
    const Sprite red = Sprite::FromImage(Solid({2100, 2100}, {255, 0, 0, 255}));
    const Sprite blue = Sprite::FromImage(Solid({2100, 2100}, {0, 0, 255, 255}));
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        for (int index = 0; index < 6; ++index)
            renderer.Draw(index % 2 ? blue : red, Rect::FromSize({index * 10.f, 20.f}, {8.f, 8.f}));
        for (int index = 0; index < 50; ++index)
            renderer.DrawAt(dot, {static_cast<float>(index), static_cast<float>(index % 32)}, {3.f, 3.f},
                            static_cast<float>(index * 10));
    });
    // Quads are recorded only while this is on, so it must be set before the capture and turned
    // off before the replay.
    KeepQuads(GetRenderer(), true);
    CAPTURE_OR_SKIP(composed);
    KeepQuads(GetRenderer(), false);
    ASSERT_TRUE(DrawKeptQuadsBare(GetRenderer()));
    const Image bare = GetRenderer().ReadPixels();
    // The replay must match byte for byte, with no tolerance.
    EXPECT_EQ(bare.Pixels, composed->Pixels);
    // Two blank frames would also be equal, so these two checks make sure that something was
    // drawn: a dot covers (10, 10), and the first blue square, from x = 10 to 18, covers (14, 27).
    EXPECT_THAT(PixelAt(bare, 10, 10), testing::Not(NearPixel(std::array{0, 0, 0, 255})));
    EXPECT_THAT(PixelAt(bare, 14, 27), NearPixel(std::array{0, 0, 255, 255}));
}

} // namespace
} // namespace velmora
