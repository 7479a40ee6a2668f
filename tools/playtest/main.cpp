/*
 * Reads the command line into one Command, then runs exactly one of three things: a sweep, an
 * autoplay or a single script. The options of scripts and sweeps are filled side by side while
 * reading, because the mode may be named after them. Only when every argument is understood and
 * the mode has the positional arguments it takes does a run start; otherwise the usage text is
 * printed. Scripts and autoplay give back an optional failure, which becomes exit code 1, while a
 * sweep supplies its own exit code.
 */
#include "playtest/autoplay.hpp"
#include "playtest/playtest.hpp"
#include "playtest/sweep.hpp"

#include <charconv>
#include <fstream>
#include <iostream>

using namespace velmora;

namespace {

// The whole text must be the number: "12" passes, while "12a", "+12" and an empty text do not. A
// refused text may still have written its leading digits to the value, so callers go by the
// result.
template <class Integer>
bool Parse(std::string_view text, Integer& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// "1280x720" splits at the first x into 1280 and 720. "1280x720x2" fails because "720x2" is not a
// number, and zero or negative sides are refused.
bool ParseSize(std::string_view text, Vec2Int& size) {
    const std::size_t cross = text.find('x');
    return cross != text.npos && Parse(text.substr(0, cross), size.x) && Parse(text.substr(cross + 1), size.y) &&
           size.x > 0 && size.y > 0;
}

struct Command {
    playtest::Options Options;
    std::optional<GameDifficultyType> Autoplay;
    bool Sweep = false;
    playtest::SweepOptions SweepOptions;
    std::vector<std::string> Arguments;
};

// A sweep takes --locale and --size more than once; a script takes the last.
bool ReadOption(std::string_view name, std::string_view value, Command& command) {
    playtest::Options& options = command.Options;
    if (name == "--autoplay")
        return (command.Autoplay = playtest::AutoplayMode(value)).has_value();
    if (name == "--seed")
        return Parse(value, options.Seed);
    if (name == "--size") {
        // The entry is added before it is parsed; a bad size makes the option fail, and the
        // program ends before a sweep could use it.
        command.SweepOptions.Sizes.emplace_back();
        return ParseSize(value, command.SweepOptions.Sizes.back()) && ParseSize(value, options.ScreenSize);
    }
    if (name == "--locale") {
        command.SweepOptions.Locales.emplace_back(value);
        return !(options.Locale = value).empty();
    }
    if (name == "--shots") {
        command.SweepOptions.Shots = value;
        return true;
    }
    if (name == "--jobs")
        return Parse(value, command.SweepOptions.Jobs) && command.SweepOptions.Jobs > 0;
    if (name == "--known" || name == "--write-known") {
        (name == "--known" ? command.SweepOptions.Known : command.SweepOptions.WriteKnown) = value;
        return true;
    }
    if (name != "--data-dir" && name != "--assets")
        return false;
    (name == "--assets" ? options.AssetsFolder : options.DataFolder) = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Command command;
    bool understood = true;
    for (int index = 1; index < argc && understood; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--sweep") {
            command.Sweep = true;
        } else if (argument == "--short") {
            // The test suite's form, which later options may add to.
            const playtest::SweepOptions form = playtest::ShortSweep();
            // Assigned, not appended, so only a --locale or --size that comes after --short adds
            // to these lists.
            command.SweepOptions.Locales = form.Locales;
            command.SweepOptions.Sizes = form.Sizes;
        } else if (argument.starts_with("--"))
            understood = ++index < argc && ReadOption(argument, argv[index], command);
        else
            command.Arguments.emplace_back(argument);
    }
    const playtest::Options& options = command.Options;
    // Autoplay takes no positional argument and a script run exactly one. A lone "-" counts as
    // one, since only "--" begins an option.
    const std::size_t scripts = command.Autoplay ? 0u : 1u;
    if (!understood || (!command.Sweep && command.Arguments.size() != scripts) || (command.Sweep && command.Autoplay)) {
        std::cerr
            << "usage: velmora-playtest [--data-dir DIR] [--assets DIR] [--seed N] [--size WxH] [--locale CODE] "
               "SCRIPT|-\n"
               "       velmora-playtest --autoplay normal|dopamine|click [--seed N] [--data-dir DIR] [--size WxH]\n"
               "       velmora-playtest --sweep [--short] [--locale CODE]... [--size WxH]... [--shots DIR] [--jobs N]\n"
               "                        [--known FILE] [--write-known FILE] [TOUR...]\n";
        return 1;
    }
    if (command.Sweep) {
        command.SweepOptions.Tours = command.Arguments;
        return playtest::RunSweep(command.SweepOptions, std::cout);
    }
    if (command.Autoplay) {
        const auto failure = playtest::Autoplay(*command.Autoplay, options, std::cout, std::cerr);
        if (failure)
            std::cerr << "FAILED autoplay, " << *failure << '\n';
        return failure ? 1 : 0;
    }

    const std::string& path = command.Arguments.front();
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        // On some platforms a directory opens without an error and fails only when read, so it is
        // ruled out here.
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
