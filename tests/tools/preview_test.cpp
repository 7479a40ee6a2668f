/*
 * Checks how SVG drawings are measured, screened for unsupported markup, laid out as tiles on one
 * sheet and rasterised. The first three tests feed small literal inputs to the preview functions,
 * with Svg and Filled building them and Rgba reading results back. The last two walk the real
 * files under assets/art, so they fail when a drawing changes in a way the game could not show.
 * Both find that folder through SourceFolder, whatever the working directory is.
 */
#include "preview/preview.hpp"

#include "app/build_info.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;

// The root text lands inside the opening tag, so an empty one gives a drawing with neither width,
// height nor viewBox.
std::string Svg(std::string_view root, std::string_view body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(root) + ">" + std::string(body) + "</svg>";
}

// Binary mode keeps every byte as stored, which the PNG needs as much as the text does. A file
// that cannot be opened gives an empty string rather than an exception.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Copies the four channels out as ints, so a failed comparison prints numbers and the result does
// not depend on the image staying alive. The point must lie inside the image.
std::vector<int> Rgba(const Image& image, int x, int y) {
    const std::uint8_t* pixel = image.At(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Repeats the four given bytes over the whole pixel buffer, so rgba must hold at least four
// entries.
Image Filled(Vec2Int size, std::vector<std::uint8_t> rgba) {
    Image image(size);
    for (std::size_t at = 0; at < image.Pixels.size(); ++at)
        image.Pixels[at] = rgba[at % 4];
    return image;
}

TEST(PreviewSize, ComesFromTheRootsWidthAndHeightElseItsViewBox) {
    // With both forms present, width and height win: 120 by 80, not the 12 by 8 of the viewBox.
    EXPECT_THAT(preview::NaturalSize(Svg(R"(width="120" height="80" viewBox="0 0 12 8")", "")),
                Optional(Vec2Int{120, 80}));
    // A px suffix is accepted and a fraction is brought to a whole pixel, 32.4 to 32.
    EXPECT_THAT(preview::NaturalSize(Svg(R"(width="64px" height="32.4px")", "")), Optional(Vec2Int{64, 32}));
    // A percentage gives no size of its own, so the viewBox decides. Only its last two numbers
    // count, and commas separate them as well as spaces do.
    EXPECT_THAT(preview::NaturalSize(Svg(R"(width="100%" viewBox="-10 -10 300,200")", "")),
                Optional(Vec2Int{300, 200}));
    // An inner element's size is not the drawing's.
    EXPECT_EQ(preview::NaturalSize(Svg("", R"(<rect width="10" height="10"/>)")), std::nullopt);
    EXPECT_EQ(preview::NaturalSize("<html></html>"), std::nullopt);
}

TEST(PreviewProblems, NameWhatTheRasteriserWouldNotDraw) {
    // The gradient gives no coordinates and the fill refers to an id that exists; neither may be
    // reported.
    const std::string clean = Svg(R"(width="10" height="10")",
                                  "<defs><linearGradient id=\"g0\"><stop offset=\"0\" stop-color=\"#fff\"/>"
                                  "</linearGradient></defs><rect width=\"10\" height=\"10\" fill=\"url(#g0)\"/>");
    EXPECT_THAT(preview::Problems(clean), IsEmpty());

    // Three pieces of markup make four faults, because the clip-path is reported both as an
    // attribute and for pointing at a missing id. ElementsAre also fixes the order of the
    // messages.
    EXPECT_THAT(preview::Problems(Svg(R"(width="10" height="10")",
                                      R"svg(<text x="1">Hi</text><rect class="a"/><g clip-path="url(#c)"/>)svg")),
                ElementsAre(HasSubstr("<text>"), HasSubstr("class"), HasSubstr("clip-path"),
                            HasSubstr("url(#c) refers to nothing")));
    // Here the id does exist, so only the element and the attribute are named, with no complaint
    // about the reference.
    EXPECT_THAT(preview::Problems(Svg(R"(width="10" height="10")", R"svg(<mask id="m"/><g mask="url(#m)"/>)svg")),
                ElementsAre(HasSubstr("<mask>"), HasSubstr("mask")));
    // Bounding-box gradients draw only when placed in percentages; user space always draws.
    EXPECT_THAT(
        preview::Problems(Svg(R"(width="10" height="10")",
                              R"(<linearGradient id="a" x1="0%" x2="100%"/><radialGradient id="b"/>)"
                              R"(<radialGradient id="c" gradientUnits="userSpaceOnUse" cx="5" r="5"/>)"
                              R"(<linearGradient id="d" x1="0" x2="1"/><radialGradient id="e" cx="50%" r="0.5"/>)")),
        ElementsAre(HasSubstr("#d gives x1"), HasSubstr("#e gives r")));
    // Each fault is named once, however often it is repeated.
    EXPECT_THAT(preview::Problems(Svg("", R"svg(<path fill="url(#gone)"/><path stroke="url(#gone)"/>)svg")),
                ElementsAre(HasSubstr("no size"), HasSubstr("#gone")));
}

TEST(PreviewSheet, LaysTilesInRowsOnTheGroundAndBlendsTheirEdges) {
    const preview::SheetLayout layout{.TileHeight = 10, .MaxWidth = 60, .Gap = 5};
    // Scaled to the tile height: 20 down to 10 halves the width from 40 to 20.
    EXPECT_EQ(preview::TileSize({40, 20}, layout), (Vec2Int{20, 10}));
    // Too wide for the sheet: the width wins.
    EXPECT_EQ(preview::TileSize({200, 10}, layout), (Vec2Int{50, 3}));

    const Image red = Filled({20, 10}, {255, 0, 0, 255});
    const Image faint = Filled({20, 10}, {255, 255, 255, 0});
    const Image half = Filled({10, 10}, {255, 255, 255, 128});
    // The third tile would need 5 + 20 + 5 + 20 + 5 + 10 + 5 = 70 pixels, over the 60 allowed. The
    // height is two rows of 10 and three gaps of 5, which makes 35.
    const Image sheet = preview::Sheet({red, faint, half}, layout);
    // Two tiles fit the first row (5 + 20 + 5 + 20 + 5); the third wraps.
    EXPECT_EQ(sheet.Size, (Vec2Int{55, 35}));
    const std::vector<int> ground = Rgba(sheet, 0, 0);
    EXPECT_EQ(ground[3], 255);
    // The first tile covers x 5 to 24 and y 5 to 14, so this point and the next are its opposite
    // corners; an offset of one pixel would fail one of them.
    EXPECT_THAT(Rgba(sheet, 5, 5), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(Rgba(sheet, 24, 14), ElementsAre(255, 0, 0, 255));
    // A clear tile shows its card, which differs from the ground so that its bounds can be seen.
    const std::vector<int> card = Rgba(sheet, 30, 5);
    EXPECT_NE(card, ground);
    // The second tile runs from x 30 to 49, so this is its far corner, and x 52 below lies in the
    // right-hand gap.
    EXPECT_EQ(Rgba(sheet, 49, 14), card);
    EXPECT_EQ(Rgba(sheet, 52, 5), ground);
    // The third tile starts the second row at y 5 + 10 + 5 = 20. Its alpha of 128 is about half,
    // so white over the card should come out midway between the two, give or take one for
    // rounding.
    const std::vector<int> blended = Rgba(sheet, 5, 20);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(blended[channel], (255 + card[channel]) / 2, 1) << channel;
    // The third tile is only 10 wide and ends at x 14; the rest of its row stays bare ground.
    EXPECT_EQ(Rgba(sheet, 20, 20), ground);
}

// Every drawing of the game passes the checks and shows something once rasterised.
TEST(PreviewArt, EveryDrawingIsSafeAndVisible) {
    const preview::SheetLayout layout{.TileHeight = 48};
    int drawings = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceFolder() / "assets/art")) {
        if (entry.path().extension() != ".svg")
            continue;
        ++drawings;
        const std::string text = ReadFile(entry.path());
        const std::string name = entry.path().lexically_relative(SourceFolder() / "assets/art").string();
        EXPECT_THAT(preview::Problems(text), IsEmpty()) << name;
        const auto natural = preview::NaturalSize(text);
        // A drawing without a size has nothing to scale, and Problems has already reported it
        // above, so the walk goes on to the next file.
        if (!natural)
            continue;
        const auto image = RasteriseSvg(text, preview::TileSize(*natural, layout));
        ASSERT_TRUE(image) << name;
        bool visible = false;
        // Looks at the alpha bytes alone, every fourth from index 3, and stops at the first that
        // is not zero.
        for (std::size_t at = 3; at < image->Pixels.size() && !visible; at += 4)
            visible = image->Pixels[at] > 0;
        EXPECT_TRUE(visible) << name;
    }
    // Without this, a folder holding no drawings would pass with nothing checked.
    EXPECT_GT(drawings, 0);
}

// Overlays are drawn over their base and states swap in place, so each group must keep one size; the icon's bitmap
// must be the drawing as it is now, not as it was.
TEST(PreviewArt, StackedPiecesShareTheirSizeAndTheIconIsCurrent) {
    const std::filesystem::path art = SourceFolder() / "assets/art";
    const std::vector<std::vector<std::string>> groups = {
        {"title/plate", "title/plate_lights_0", "title/plate_lights_1", "title/plate_lights_2"},
        {"title/bulb_off", "title/bulb_on"},
        {"curtain/left", "curtain/right"},
    };
    for (const auto& group : groups) {
        const auto size = preview::NaturalSize(ReadFile(art / (group.front() + ".svg")));
        // Must be an ASSERT, as the size is dereferenced in the loop below.
        ASSERT_TRUE(size) << group.front();
        for (const std::string& name : group)
            EXPECT_THAT(preview::NaturalSize(ReadFile(art / (name + ".svg"))), Optional(*size)) << name;
    }

    const auto bitmap = DecodePng(ReadFile(art / "title/icon.png"));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->Size, (Vec2Int{256, 256}));
    // Drawn at the bitmap's own size, so that the two buffers can be compared byte by byte.
    const auto drawn = RasteriseSvg(ReadFile(art / "title/icon.svg"), bitmap->Size);
    ASSERT_TRUE(drawn);
    long difference = 0;
    for (std::size_t at = 0; at < drawn->Pixels.size(); ++at)
        difference += std::abs(drawn->Pixels[at] - bitmap->Pixels[at]);
    // The mean difference per channel byte must stay below 1 of 255. At 256 by 256 there are
    // 262,144 bytes, so the differences may add up to just under that many: slight differences in
    // edge pixels pass, a changed shape or colour does not.
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(drawn->Pixels.size()), 1.0);
}

} // namespace
} // namespace velmora
