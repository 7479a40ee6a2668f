#include "playtest/autoplay.hpp"
#include "playtest/playtest.hpp"

#include <charconv>
#include <fstream>
#include <iostream>

using namespace velmora;

namespace {

template <class Integer>
bool Parse(std::string_view text, Integer& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, Vec2Int& size) {
    const std::size_t cross = text.find('x');
    return cross != text.npos && Parse(text.substr(0, cross), size.x) && Parse(text.substr(cross + 1), size.y) &&
           size.x > 0 && size.y > 0;
}

bool ReadOption(std::string_view name, std::string_view value, playtest::Options& options,
                std::optional<GameDifficultyType>& autoplay) {
    if (name == "--autoplay")
        return (autoplay = playtest::AutoplayMode(value)).has_value();
    if (name == "--seed")
        return Parse(value, options.Seed);
    if (name == "--size")
        return ParseSize(value, options.ScreenSize);
    if (name != "--data-dir" && name != "--assets")
        return false;
    (name == "--assets" ? options.AssetsFolder : options.DataFolder) = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    playtest::Options options;
    std::optional<GameDifficultyType> autoplay;
    std::vector<std::string> scripts;
    bool understood = true;
    for (int index = 1; index < argc && understood; ++index) {
        const std::string_view argument = argv[index];
        if (argument.starts_with("--"))
            understood = ++index < argc && ReadOption(argument, argv[index], options, autoplay);
        else
            scripts.emplace_back(argument);
    }
    if (!understood || scripts.size() != (autoplay ? 0u : 1u)) {
        std::cerr
            << "usage: velmora-playtest [--data-dir DIR] [--assets DIR] [--seed N] [--size WxH] SCRIPT|-\n"
               "       velmora-playtest --autoplay normal|dopamine|click [--seed N] [--data-dir DIR] [--size WxH]\n";
        return 1;
    }
    if (autoplay) {
        const auto failure = playtest::Autoplay(*autoplay, options, std::cout, std::cerr);
        if (failure)
            std::cerr << "FAILED autoplay, " << *failure << '\n';
        return failure ? 1 : 0;
    }

    const std::string& path = scripts.front();
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file || std::filesystem::is_directory(path)) {
            std::cerr << "Cannot read " << path << '\n';
            return 1;
        }
    }
    const auto failure = playtest::Play(path == "-" ? std::cin : file, options, std::cout, std::cerr);
    if (failure)
        std::cerr << "FAILED " << path << ", " << *failure << '\n';
    return failure ? 1 : 0;
}
