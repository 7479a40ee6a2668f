/*
 * Rasterises SVG drawings named on the command line into one PNG, either a single picture or, with
 * --sheet, many drawings laid out together. Both ways go through Load, which prints what it finds
 * and lowers a flag shared by the whole run. That flag becomes exit status 2 at the end, while 1
 * stands for bad arguments, a drawing that could not be loaded or an exception.
 */
#include "preview/preview.hpp"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace velmora;

namespace {

constexpr std::string_view kUsage = "usage: velmora-preview IN.svg OUT.png [WIDTHxHEIGHT]\n"
                                    "       velmora-preview --sheet OUT.png [--height PIXELS] A.svg B.svg ...\n";

bool ParseNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

bool ParseSize(std::string_view text, Vec2Int& size) {
    // "640x480" splits at index 3 into 640 and 480. "640x" fails because the empty second half
    // holds no number. A failure may leave size.x already written, so the result counts only when
    // this returns true.
    const std::size_t cross = text.find('x');
    return cross != text.npos && ParseNumber(text.substr(0, cross), size.x) &&
           ParseNumber(text.substr(cross + 1), size.y);
}

std::optional<std::string> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // Inserting an empty file's buffer merely sets the fail bit of text, so an empty file gives an
    // empty string, not nullopt.
    text << file.rdbuf();
    return text.str();
}

// Reads, checks and rasterises one drawing; `size` of nothing means its natural size. Problems go to the error
// stream, so that a review sees them beside the picture.
std::optional<Image> Load(const std::string& path, std::optional<Vec2Int> size, bool& clean,
                          const preview::SheetLayout* layout = nullptr) {
    const auto svg = Read(path);
    if (!svg) {
        std::cerr << "Cannot read " << path << '\n';
        return std::nullopt;
    }
    for (const std::string& problem : preview::Problems(*svg)) {
        std::cerr << path << ": " << problem << '\n';
        clean = false;
    }
    const auto natural = preview::NaturalSize(*svg);
    // A size from the caller wins. Otherwise the natural size is used, fitted to a tile when a
    // layout is given; with neither, size stays empty and the drawing counts as one that cannot be
    // rasterised.
    if (!size && natural)
        size = layout ? preview::TileSize(*natural, *layout) : *natural;
    auto image = size ? RasteriseSvg(*svg, *size) : std::nullopt;
    if (!image)
        std::cerr << "Cannot rasterise " << path << '\n';
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    bool clean = true;
    try {
        if (!arguments.empty() && arguments[0] == "--sheet") {
            preview::SheetLayout layout;
            // Index 1 is the output path, so drawings start at 2, or at 4 once --height and its
            // value are taken. The count check above 3 also keeps arguments[3] within range.
            std::size_t first = 2;
            if (arguments.size() > 3 && arguments[2] == "--height") {
                if (!ParseNumber(arguments[3], layout.TileHeight)) {
                    std::cerr << kUsage;
                    return 1;
                }
                first = 4;
            }
            if (arguments.size() <= first) {
                std::cerr << kUsage;
                return 1;
            }
            std::vector<Image> tiles;
            for (std::size_t index = first; index < arguments.size(); ++index) {
                auto tile = Load(arguments[index], std::nullopt, clean, &layout);
                if (!tile)
                    return 1;
                tiles.push_back(std::move(*tile));
            }
            SavePng(preview::Sheet(tiles, layout), arguments[1]);
        } else {
            Vec2Int size;
            if ((arguments.size() != 2 && arguments.size() != 3) ||
                (arguments.size() == 3 && !ParseSize(arguments[2], size))) {
                std::cerr << kUsage;
                return 1;
            }
            const auto image = Load(arguments[0], arguments.size() == 3 ? std::optional(size) : std::nullopt, clean);
            if (!image)
                return 1;
            SavePng(*image, arguments[1]);
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    // The picture is written either way, but a drawing that will not look the same in the game fails the run.
    return clean ? 0 : 2;
}
