/*
 * Checks the drawing side of the engine, from decoding pictures to the order in which a frame
 * draws its objects. The image tests work on plain bytes and text, while the sprite tests launch a
 * game whose assets folder is a temporary one filled beforehand. Geometry and colour are checked
 * without a window: a recording renderer supplies the virtual hooks, lets the base class build its
 * vertices and reads them back as quads. Camera and picture tests run on the game fixture itself,
 * and the latter attach drawables that write down their names as they are drawn.
 */
#include "engine/render/image.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_source.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;

// A 2:1 drawing with only its left half painted, so tests can tell paint, unpainted drawing and
// padding apart.
constexpr std::string_view kHalfRedSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/></svg>)";

Image Checkers(Vec2Int size) {
    Image image(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Pixels differ by column and row, so swapped axes, rows or channels show up in a
            // comparison: the pixel at (2, 1) is 14, 11, 255, 130. Alpha starts at 128 and fits a
            // byte up to column 127; the widest image here has 64 columns.
            std::uint8_t* pixel = image.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(x * 7);
            pixel[1] = static_cast<std::uint8_t>(y * 11);
            pixel[2] = (x + y) % 2 ? 255 : 0;
            pixel[3] = static_cast<std::uint8_t>(128 + x);
        }
    return image;
}

// Goes through a file because SavePng writes to a path. Each call on the same folder overwrites
// the same file, so the bytes are returned as a string that outlives the next call.
std::string PngBytes(const Image& image, const TempFolder& folder) {
    SavePng(image, folder.Path() / "image.png");
    return folder.Read("image.png");
}

TEST(Image, PngKeepsEveryPixelThroughSavingAndDecoding) {
    const TempFolder folder;
    const Image original = Checkers({13, 7});
    const auto decoded = DecodePng(PngBytes(original, folder));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Size, original.Size);
    EXPECT_EQ(decoded->Pixels, original.Pixels);
}

TEST(Image, PngRefusesBrokenBytesAndSidesOverTheLimit) {
    const TempFolder folder;
    // The longer side is exactly 64, so a limit of 64 just admits the image and 63 just refuses
    // it.
    const std::string wide = PngBytes(Checkers({64, 8}), folder);
    std::string corrupted = wide;
    // A nonzero xor is certain to change the byte, and the length stays the same, so only the
    // content is at fault.
    corrupted[corrupted.size() / 2] ^= 0x5a;
    // A header that claims a vast image, followed by nothing: refused without trying to unpack it.
    std::string vast = wide.substr(0, 33);
    // The 33 bytes kept are the 8 of the PNG signature and the 25 of the header chunk. Offset 16
    // is the top byte of the big-endian width, so 64 (0x00000040) turns into 0x7f000040, over two
    // thousand million columns.
    vast[16] = 0x7f;

    EXPECT_TRUE(DecodePng(wide, 64));
    EXPECT_FALSE(DecodePng(wide, 63));
    EXPECT_FALSE(DecodePng(vast));
    EXPECT_FALSE(DecodePng(""));
    EXPECT_FALSE(DecodePng("not a picture at all"));
    EXPECT_FALSE(DecodePng(wide.substr(0, wide.size() / 2)));
    EXPECT_FALSE(DecodePng(corrupted));
}

TEST(Image, SvgFitsTheSizeKeepingItsShape) {
    // The scale is the smaller of 40/100 and 40/50, so 0.4: the drawing becomes 40 by 20 and takes
    // rows 10 to 29, with red in columns 0 to 19.
    const auto image = RasteriseSvg(kHalfRedSvg, {40, 40});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size, (Vec2Int{40, 40}));
    // The 2:1 drawing fills the width and 20 rows in the middle; its left half is red.
    EXPECT_EQ(image->ColorAt(5, 20), Color::FromRgb(0xff0000));
    // Column 30 is inside the drawing but unpainted, while rows 3 and 36 below are padding; all
    // three must stay transparent.
    EXPECT_EQ(image->ColorAt(30, 20).a, 0.f);
    EXPECT_EQ(image->ColorAt(5, 3).a, 0.f);
    EXPECT_EQ(image->ColorAt(5, 36).a, 0.f);

    // Unfinished markup and a target without width both give an empty result instead of an image.
    EXPECT_FALSE(RasteriseSvg("<svg", {40, 40}));
    EXPECT_FALSE(RasteriseSvg(kHalfRedSvg, {0, 40}));
}

TEST(Image, ADrawingsSizeComesFromItsTagOrItsViewBox) {
    // The traps are a unit suffix, either kind of quote, stroke-width that must not pass for
    // width, and a percentage, which is no size and falls back to the viewBox. Of a viewBox only
    // the last two numbers count, so "-10,-10, 20,40" gives 20 by 40. One side alone, zero sides
    // or another tag give nothing.
    const std::pair<std::string_view, std::optional<Vec2>> cases[] = {
        {R"(<svg width="64px" height='32'>)", Vec2{64.f, 32.f}},
        {R"(<?xml version="1.0"?><svg stroke-width="3" viewBox="0 0 120 80">)", Vec2{120.f, 80.f}},
        {R"(<svg viewBox="-10,-10, 20,40" width="100%">)", Vec2{20.f, 40.f}},
        {R"(<svg stroke-width="3" height="5">)", std::nullopt},
        {R"(<svg width="0" height="0">)", std::nullopt},
        {"<rect width='4' height='4'/>", std::nullopt},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(SvgSize(text), size) << text;
}

// Puts one drawing, one bitmap and one unreadable file under art/, then launches. The files and
// the AssetsFolder option have to be in place before LaunchEmpty, since the game starts with the
// options it finds then.
class SpriteTest : public GameTest {
protected:
    SpriteTest() {
        Art.Write("art/shapes/box.svg", kHalfRedSvg);
        // Begins with the real PNG signature but has no chunks after it, so the file is found and
        // it is the decoding that fails.
        Art.Write("art/shapes/broken.png", "\x89PNG\r\n\x1a\n not really");
        SavePng(Checkers({6, 4}), Art.Path() / "art/shapes/tile.png");
        Options.Core.AssetsFolder = Art.Path();
        LaunchEmpty();
    }

    TempFolder Art;
};

TEST_F(SpriteTest, AnAddressFindsADrawingOrABitmap) {
    const Sprite box("shapes/box");
    const Sprite tile("shapes/tile");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box.Source()->IsDrawing());
    EXPECT_EQ(box.Size(), (Vec2{100.f, 50.f}));
    // A hundred pixels make one world unit, so 100 by 50 becomes 1 by 0.5.
    EXPECT_EQ(box.WorldSize(), (Vec2{1.f, 0.5f}));
    EXPECT_EQ(box.Address(), "shapes/box");
    EXPECT_EQ(box, Sprite("shapes/box"));
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile.Source()->IsDrawing());
    EXPECT_EQ(tile.Size(), (Vec2{6.f, 4.f}));
    EXPECT_EQ(tile.Source()->Bitmap.Pixels, Checkers({6, 4}).Pixels);
    EXPECT_TRUE(Sprite::Exists("shapes/box"));
    EXPECT_FALSE(Sprite::Exists("shapes/none"));
}

TEST_F(SpriteTest, AnUnknownOrBrokenAddressLogsOnceAndDrawsNothing) {
    const LogCapture log;
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_FALSE(Sprite("shapes/none"));
        EXPECT_FALSE(Sprite("shapes/broken"));
    }
    // Four failed lookups of two addresses leave two errors: the second pass has to be silent.
    EXPECT_EQ(log.Errors.size(), 2u);
    EXPECT_EQ(log.Count("shapes/none"), 1);

    NullRenderer renderer;
    renderer.BeginFrame({100, 100}, Color::Black());
    renderer.Draw(Sprite("shapes/none"), {{0.f, 0.f}, {50.f, 50.f}});
    EXPECT_EQ(renderer.DrawCalls(), 0);
}

TEST_F(SpriteTest, ABitmapSpriteIsItsImage) {
    const Sprite glyph = Sprite::FromImage(Checkers({3, 5}));
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph.Size(), (Vec2{3.f, 5.f}));
    // Equal pixels do not make equal sprites here; each FromImage call makes a sprite of its own,
    // unlike two lookups of one address.
    EXPECT_NE(glyph, Sprite::FromImage(Checkers({3, 5})));
}

// Keeps the quads that a frame would have drawn, with each sprite's texels at the unit square.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        std::array<Vec2, 4> positions;
        std::array<Vec2, 4> texels;
        std::array<std::uint8_t, 4> tint;
        std::array<std::uint8_t, 4> glow;
    };

    // Regroups the base class's flat vertex list, four vertices to a quad in drawing order.
    // Colours are taken from the first corner only, so a quad whose corners differed in colour
    // would not show it here.
    std::vector<Quad> Quads() const {
        std::vector<Quad> quads;
        // Written as at + 3 < size because size - 3 would wrap round for an empty list.
        for (std::size_t at = 0; at + 3 < _quads.size(); at += 4) {
            Quad& quad = quads.emplace_back();
            for (std::size_t corner = 0; corner < 4; ++corner) {
                quad.positions[corner] = _quads[at + corner].Position;
                quad.texels[corner] = _quads[at + corner].Texel;
            }
            quad.tint = _quads[at].Tint;
            quad.glow = _quads[at].Glow;
        }
        return quads;
    }

    // The area that the quads cover, counting each triangle of a quad.
    float Area() const {
        // Half the absolute cross product, so winding does not matter and a triangle with a
        // repeated corner adds nothing. Overlapping quads are counted twice, which lets an area
        // check catch overlaps as well as gaps.
        const auto triangle = [](Vec2 a, Vec2 b, Vec2 c) {
            return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f;
        };
        float area = 0.f;
        for (const Quad& quad : Quads())
            area += triangle(quad.positions[0], quad.positions[1], quad.positions[2]) +
                    triangle(quad.positions[0], quad.positions[2], quad.positions[3]);
        return area;
    }

    std::vector<float> BindScales;

    Image ReadPixels() override { return {}; }
    void Finish() override {}
    int DrawCalls() const override { return 0; }

protected:
    // Answers with the same whole rectangle for any sprite, so texels run from 0 to 1 across it,
    // and notes the scale that was asked for.
    Rect Bind(const Sprite&, float scale) override {
        BindScales.push_back(scale);
        return kWhole;
    }
    Vec2 BindWhite() override { return {0.5f, 0.5f}; }
    void OnBeginFrame(Vec2Int, Color) override {}
    void OnEndFrame(const ScreenEffects&) override {}
};

MATCHER_P2(Near, point, tolerance, "") {
    return Distance(arg, point) <= tolerance;
}

// The frame is begun in the constructor, so a test can draw at once on a 200 by 100 target. Box is
// looked up after the SpriteTest constructor has launched the game, which it needs to find its
// art. The member named Renderer hides the class name inside these tests.
class RendererTest : public SpriteTest {
protected:
    RendererTest() { Renderer.BeginFrame({200, 100}, Color::Black()); }

    RecordingRenderer Renderer;
    Sprite Box{"shapes/box"};
};

TEST_F(RendererTest, ClippingCutsTheQuadAndItsTexelsAlike) {
    {
        const auto scope = Renderer.Save();
        Renderer.ClipTo({{50.f, 0.f}, {300.f, 40.f}});
        EXPECT_FALSE(Renderer.IsVisible({{0.f, 0.f}, {49.f, 10.f}}));
        EXPECT_TRUE(Renderer.IsVisible({{0.f, 0.f}, {51.f, 10.f}}));
        // Cut to x 50 to 100 and y 0 to 40, which is the right half and the upper half of the
        // quad, hence texels from 0.5 to 1 across and 0 to 0.5 down. The next draw starts at y 60,
        // below the clip, and must leave no quad.
        Renderer.Draw(Box, {{0.f, 0.f}, {100.f, 80.f}});
        Renderer.Draw(Box, {{0.f, 60.f}, {100.f, 80.f}});
    }
    // The clip ends with the scope, and the window's edge is the last clip.
    Renderer.Draw(Box, {{180.f, 90.f}, {220.f, 110.f}});

    const auto quads = Renderer.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_THAT(quads[0].positions, ElementsAre(Near(Vec2{50.f, 0.f}, 1e-4f), Near(Vec2{100.f, 0.f}, 1e-4f),
                                                Near(Vec2{100.f, 40.f}, 1e-4f), Near(Vec2{50.f, 40.f}, 1e-4f)));
    EXPECT_THAT(quads[0].texels, ElementsAre(Near(Vec2{0.5f, 0.f}, 1e-4f), Near(Vec2{1.f, 0.f}, 1e-4f),
                                             Near(Vec2{1.f, 0.5f}, 1e-4f), Near(Vec2{0.5f, 0.5f}, 1e-4f)));
    // Half of this 40 by 20 quad lies past the right and the bottom edge, so its far corner stops
    // at (200, 100) with the texel at 0.5.
    EXPECT_NEAR(quads[1].positions[2].x, 200.f, 1e-4f);
    EXPECT_NEAR(quads[1].positions[2].y, 100.f, 1e-4f);
    EXPECT_NEAR(quads[1].texels[2].x, 0.5f, 1e-4f);
}

TEST_F(RendererTest, ARotatedQuadIsClippedToItsVisiblePart) {
    Renderer.ClipTo({{0.f, 0.f}, {200.f, 50.f}});
    Renderer.SetTransform(Transform::From({100.f, 50.f}, 45.f, {1.f, 1.f}));
    Renderer.Draw(Box, Rect::FromCenter({}, {40.f, 40.f}));
    // A diamond on the clip's lower edge: half of it shows.
    EXPECT_NEAR(Renderer.Area(), 800.f, 0.5f);
    // A clip in turned coordinates narrows to the upright box around it.
    Renderer.ClipTo(Rect::FromCenter({}, {20.f, 20.f}));
    // The turned square of 20 has an upright box 28.28 wide. That box would reach down to about y
    // 64, but a new clip only narrows the old one, so the bottom stays at 50.
    EXPECT_NEAR(Renderer.GetState().Clip.Width(), 20.f * std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(Renderer.GetState().Clip.max.y, 50.f, 1e-3f);
}

TEST_F(RendererTest, NineSliceBordersKeepTheirSizeAndShrinkTogetherWhenTheyDoNotFit) {
    // The xs and ys are the grid lines that the slices may touch. With a border scale of 2 the
    // side borders are 20 and 40, so the lines fall at 0, 20, 60 and 100. The 15 by 10 rectangle
    // has room for half of the 30 by 20 that its borders need, so all of them halve and the middle
    // vanishes.
    struct Case {
        Rect rect;
        float borderScale;
        std::array<float, 4> xs;
        std::array<float, 4> ys;
    };
    // The sprite is 100 by 50 with borders of 10 left, 20 right, 5 top and 15 bottom.
    const std::array cases{
        Case{{{0.f, 0.f}, {100.f, 60.f}}, 1.f, {0.f, 10.f, 80.f, 100.f}, {0.f, 5.f, 45.f, 60.f}},
        Case{{{0.f, 0.f}, {100.f, 60.f}}, 2.f, {0.f, 20.f, 60.f, 100.f}, {0.f, 10.f, 30.f, 60.f}},
        Case{{{0.f, 0.f}, {15.f, 10.f}}, 1.f, {0.f, 5.f, 5.f, 15.f}, {0.f, 2.5f, 2.5f, 10.f}},
    };
    for (const Case& test : cases) {
        RecordingRenderer renderer;
        renderer.BeginFrame({200, 100}, Color::Black());
        renderer.DrawNineSlice(Box, test.rect, {10.f, 5.f, 20.f, 15.f}, {}, test.borderScale);
        std::set<float> xs, ys;
        for (const auto& quad : renderer.Quads())
            for (const Vec2 corner : quad.positions)
                xs.insert(corner.x), ys.insert(corner.y);
        // Sets drop the repeated line of a vanished middle, 5 and 5 in the last case. They also
        // compare exactly, so neighbouring slices have to share the very same edge.
        std::set<float> expectedXs(test.xs.begin(), test.xs.end()), expectedYs(test.ys.begin(), test.ys.end());
        EXPECT_EQ(xs, expectedXs) << test.rect.Width() << " at " << test.borderScale;
        EXPECT_EQ(ys, expectedYs) << test.rect.Width() << " at " << test.borderScale;
        EXPECT_NEAR(renderer.Area(), test.rect.Width() * test.rect.Height(), 1e-3f);
    }
    // The corners show the sprite's own corners.
    RecordingRenderer renderer;
    renderer.BeginFrame({200, 100}, Color::Black());
    renderer.DrawNineSlice(Box, {{0.f, 0.f}, {100.f, 60.f}}, {10.f, 5.f, 20.f, 15.f});
    const auto quads = renderer.Quads();
    ASSERT_EQ(quads.size(), 9u);
    // The last quad is the bottom right slice; its first corner lies at (100 - 20) / 100 and (50 -
    // 15) / 50 of the sprite.
    EXPECT_THAT(quads[8].texels[0], Near(Vec2{0.8f, 0.7f}, 1e-5f));
}

TEST_F(RendererTest, ARadialCoversItsShareOfTheRectangle) {
    // Each eighth of a turn covers an eighth of the square; between them, a triangle on one edge.
    const auto edgeTriangle = [](float turns) { return 40.f * 40.f * std::tan(turns * 2.f * kPi) / 2.f; };
    // The square has an area of 6400, so an eighth is 800. For 0.8 that makes six whole eighths,
    // 4800, and a triangle for the remaining 0.05 of a turn, about 260 more.
    const std::array<std::pair<float, float>, 6> cases{{
        {0.f, 0.f},
        {0.1f, edgeTriangle(0.1f)},
        {0.25f, 1600.f},
        {0.5f, 3200.f},
        {0.8f, 4800.f + edgeTriangle(0.05f)},
        {1.f, 6400.f},
    }};
    for (const auto& [amount, area] : cases)
        for (const bool clockwise : {true, false}) {
            RecordingRenderer renderer;
            renderer.BeginFrame({200, 100}, Color::Black());
            renderer.DrawRadial(Box, {{0.f, 0.f}, {80.f, 80.f}}, amount, {}, clockwise);
            EXPECT_NEAR(renderer.Area(), area, 0.5f) << amount;
        }
    RecordingRenderer renderer;
    renderer.BeginFrame({200, 100}, Color::Black());
    renderer.DrawRadial(Box, {{0.f, 0.f}, {80.f, 80.f}}, 0.25f);
    float rightmost = 0.f;
    for (const auto& quad : renderer.Quads())
        for (const Vec2 corner : quad.positions)
            rightmost = std::max(rightmost, corner.x);
    // The area is the same in both directions, so only the extent can tell them apart: a quarter
    // the other way would stop at the centre, x 40.
    EXPECT_EQ(rightmost, 80.f) << "clockwise from twelve o'clock goes right first";
}

TEST_F(RendererTest, PaintAndStateMakeTheVertexColours) {
    Renderer.MultiplyTint(Color{1.f, 0.5f, 1.f, 0.5f});
    Renderer.Fill({{0.f, 0.f}, {10.f, 10.f}}, Paint(Color{0.5f, 1.f, 1.f, 1.f}));
    Renderer.Fill({{0.f, 0.f}, {10.f, 10.f}}, Paint(Color::White(), true));
    Renderer.Fill({{0.f, 0.f}, {10.f, 10.f}}, Paint(Color::White(), false, Color{1.f, 0.f, 0.f, 0.5f}));
    const auto quads = Renderer.Quads();
    ASSERT_EQ(quads.size(), 3u);
    // Premultiplied by the half alpha.
    EXPECT_THAT(quads[0].tint, ElementsAre(64, 64, 128, 128));
    EXPECT_THAT(quads[0].glow, ElementsAre(0, 0, 0, 0));
    // Additive light covers nothing.
    EXPECT_THAT(quads[1].tint, ElementsAre(128, 64, 128, 0));
    // Half flashed: half of the tinted colour is left, and half of the flash's red comes in.
    EXPECT_THAT(quads[2].tint, ElementsAre(64, 32, 64, 128));
    // The flash's strength of 0.5 times the alpha of 0.5 leaves 0.25 of red, so a fading sprite
    // flashes more faintly too.
    EXPECT_THAT(quads[2].glow, ElementsAre(64, 0, 0, 0));
}

TEST_F(RendererTest, ASpriteAsksForTexelsAtItsSizeOnScreen) {
    Renderer.Concat(Transform::From({}, 0.f, {2.f, 2.f}));
    EXPECT_EQ(Renderer.PixelScale(), 2.f);
    // 50 units doubled by the transform are 100 pixels for a sprite 100 wide, so the scale asked
    // for is 1.
    Renderer.Draw(Box, {{0.f, 0.f}, {50.f, 25.f}});
    Renderer.DrawAt(Box, {50.f, 25.f}, {0.5f, 0.5f}, 30.f);
    EXPECT_THAT(Renderer.BindScales, ElementsAre(1.f, 1.f));
}

TEST_F(GameTest, TheCameraLooksAtItsPositionWithYUpAndShakesOnlyThePicture) {
    Camera camera;
    camera.Position = {2.f, 1.f};
    // An OrthoSize of 5 is half the visible height, so 720 pixels cover 10 units. One unit right
    // and up from the camera is then 72 pixels right and 72 up from the centre (640, 360), and up
    // means a smaller screen y.
    camera.OrthoSize = 5.f;
    // The game's window, which shows nothing here, is 1280 by 720.
    EXPECT_EQ(camera.PixelsPerUnit(), 72.f);
    EXPECT_EQ(camera.WorldToScreen({2.f, 1.f}), (Vec2{640.f, 360.f}));
    EXPECT_EQ(camera.WorldToScreen({3.f, 2.f}), (Vec2{712.f, 288.f}));
    EXPECT_THAT(camera.ScreenToWorld({712.f, 288.f}), Near(Vec2{3.f, 2.f}, 1e-4f));
    EXPECT_EQ(camera.VisibleRect(), (Rect{{2.f - 640.f / 72.f, -4.f}, {2.f + 640.f / 72.f, 6.f}}));

    camera.Shake(0.5f, 1.f);
    float largest = 0.f;
    for (int frame = 0; frame < 30; ++frame, Step())
        largest = std::max(largest, camera.ShakeOffset().Length());
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.5f);
    // The same answer as before the shake: what a screen point refers to must not wobble with the
    // picture.
    EXPECT_THAT(camera.ScreenToWorld({712.f, 288.f}), Near(Vec2{3.f, 2.f}, 1e-4f));
    Run(1.f);
    EXPECT_EQ(camera.ShakeOffset(), Vec2{});
}

// Notes the order in which a frame draws it.
class Marker : public WorldDrawable {
public:
    Marker(SceneObject& object, std::vector<std::string>& drawn, int order = 0,
           SortingLayer layer = SortingLayer::Objects)
        : WorldDrawable(object, order, layer), _drawn(drawn) {}

    // Being const does not stop it from adding to the list, which is only referred to and belongs
    // to the fixture.
    void Draw(Renderer&) const override { _drawn.push_back(Object().Name()); }

private:
    std::vector<std::string>& _drawn;
};

class PictureTest : public GameTest {
protected:
    Marker& Add(std::string name, int order = 0, SortingLayer layer = SortingLayer::Objects,
                SceneObject* parent = nullptr) {
        SceneObject& object = parent ? parent->AddChild(std::move(name)) : Scene::Create(std::move(name));
        return object.Add<Marker>(Drawn, order, layer);
    }

    // Clears the list first, so the result holds the names of this one frame, from back to front.
    std::vector<std::string> Frame() {
        Drawn.clear();
        Picture::Current().Draw();
        return Drawn;
    }

    std::vector<std::string> Drawn;
};

TEST_F(PictureTest, LayersThenOrdersThenTheLaterMadeGoInFront) {
    Add("cursor", -5, SortingLayer::Cursor);
    Add("front", 3);
    Add("floor", 99, SortingLayer::Floor);
    Add("later", 0);
    Add("earlier", 0).Object().SetSiblingIndex(0);
    Marker& hidden = Add("hidden", 1);
    hidden.Object().SetActive(false);
    // The layer outweighs the order: floor with 99 is still behind and cursor with -5 still in
    // front. The two markers at 0 keep the order of their making, although "earlier" was moved to
    // be the first sibling.
    EXPECT_THAT(Frame(), ElementsAre("floor", "later", "earlier", "front", "cursor"));

    hidden.Object().SetActive(true);
    // The order is changed directly on the component, and the very next frame has to follow it.
    Scene::Current().Root().Find("front")->Get<Marker>()->Order = -1;
    EXPECT_THAT(Frame(), ElementsAre("floor", "front", "later", "earlier", "hidden", "cursor"));
    Scene::Current().Root().Find("later")->Destroy();
    EXPECT_THAT(Frame(), ElementsAre("floor", "front", "earlier", "hidden", "cursor"));
}

TEST_F(PictureTest, ASortingGroupKeepsItsPiecesTogether) {
    SceneObject& machine = Scene::Create("machine");
    Add("behind", 4);
    Add("ahead", 6);
    machine.Add<SortingGroup>(SortingLayer::Objects, 5);
    Add("body", 100, SortingLayer::Objects, &machine);
    Add("shadow", -100, SortingLayer::Objects, &machine);
    Add("label", 0, SortingLayer::WorldUi, &machine);
    SceneObject& inner = machine.AddChild("inner");
    inner.Add<SortingGroup>(SortingLayer::Objects, 7);
    Add("lamp", -50, SortingLayer::Objects, &inner);
    // Within the machine, -100 and 100 only rank shadow against body; from outside both count as
    // 5, between 4 and 6. The inner group ranks by its own 7, and the label goes by its own layer.
    EXPECT_THAT(Frame(), ElementsAre("behind", "shadow", "body", "ahead", "lamp", "label"));

    // Taken out of the group, a piece sorts by itself.
    machine.Find("body")->SetParent(Scene::Current().Root());
    // On its own, body's 100 counts against everything in its layer, so it now comes after the
    // lamp's group at 7.
    EXPECT_THAT(Frame(), ElementsAre("behind", "shadow", "ahead", "lamp", "body", "label"));
}

} // namespace
} // namespace velmora
