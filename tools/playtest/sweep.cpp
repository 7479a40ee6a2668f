/*
 * Plays scripted tours of the game and turns what the screens show into findings: texts that
 * overflow or overlap, tours that fail, and screens laid out otherwise after a change of language
 * than after a fresh start. Sweep pairs tours with languages as jobs and plays them here one by
 * one, or has RunApart fork a process for each, which hands its results back as tab-separated
 * lines. Comparison waits for all jobs, since its two screens may come from different tours.
 * Sheets are then built from saved pictures, and RunSweep makes a report and an exit status.
 */
#include "playtest/sweep.hpp"

#include "app/build_info.hpp"
#include "engine/base/files.hpp"
#include "engine/render/image.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/text/text.hpp"
#include "engine/ui/widgets.hpp"
#include "menus/settings/settings_windows.hpp"
#include "playtest/playtest.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::playtest {
namespace fs = std::filesystem;
namespace {

constexpr std::array<Vec2Int, 3> kSizes{{{1280, 720}, {2400, 1080}, {1024, 768}}};
// A sheet shows every language's picture of one screen at half size, this many to a row.
constexpr int kSheetColumns = 4;
constexpr int kSheetGap = 8;

// Part of picture names, printed findings and the lines of the known list, so another format here
// would make every line of an existing list count as gone.
std::string SizeName(Vec2Int size) {
    return fmt::format("{}x{}", size.x, size.y);
}

std::vector<std::string> AllTours() {
    std::vector<std::string> tours;
    for (const auto& entry : fs::directory_iterator(SourceFolder() / "tests/sweep"))
        if (entry.path().extension() == ".play")
            tours.push_back(entry.path().stem());
    // A directory iterator promises no order; sorting keeps the order of the jobs the same from
    // run to run.
    std::ranges::sort(tours);
    return tours;
}

// The search goes on behind the inserted text, so a replacement that contains the searched words
// is not replaced again. The searched words must not be empty, or the loop would find a match at
// every place.
std::string Replaced(std::string text, std::string_view what, std::string_view by) {
    for (std::size_t at = text.find(what); at != text.npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

// Line breaks and tabs separate records and fields in what a child process writes, so free text
// must lose them before it goes there.
std::string OneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    std::ranges::replace(text, '\t', ' ');
    return text;
}

// Every second pixel of every second row, averaged: half the size.
Image Halved(const Image& image) {
    // An odd last column or row is dropped: 1025x769 gives 512x384. That keeps the x * 2 + 1 and y
    // * 2 + 1 below inside the source.
    Image half({image.Size.x / 2, image.Size.y / 2});
    for (int y = 0; y < half.Size.y; ++y)
        for (int x = 0; x < half.Size.x; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                    sum += image.At(x * 2 + dx, y * 2 + dy)[channel];
                // Adding 2 before dividing rounds to the nearest value: a sum of 10 gives 3, not
                // 2, and the largest sum, 1020, still gives 255.
                half.At(x, y)[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

// One folder for each screen, as in shop/de-1280x720.png. WriteSheets relies on this shape: it
// takes the folder names for the screen names.
fs::path ShotPath(const fs::path& folder, const std::string& screen, const std::string& locale, Vec2Int size) {
    return folder / screen / fmt::format("{}-{}.png", locale, SizeName(size));
}

// A text on screen as laid out, in window pixels: where its box stands and how much its lines take. The key is the
// path of its object and its words.
struct LaidLabel {
    std::string Key;
    Rect Box;
    Vec2 Laid;
};

// A screen as a `look` found it, kept for Compare. With Like set it is the side under test; with
// Like empty it is a fresh start to measure against.
struct Look {
    std::string Screen;
    // The screen of a fresh start that this one must be laid out as, if any.
    std::string Like;
    std::string Locale;
    Vec2Int Size;
    std::vector<LaidLabel> Labels;
};

// The result of one job, and also the sum of all jobs. It is what crosses from a child process to
// the parent.
struct Visited {
    std::vector<SweepFinding> Found;
    std::vector<Look> Looks;
};

// Climbs to the root first, so the names read from the root down, joined by slashes.
std::string ObjectPath(const SceneObject& object) {
    return object.Parent() ? ObjectPath(*object.Parent()) + "/" + object.Name() : object.Name();
}

std::vector<LaidLabel> LaidLabels() {
    const Ui& ui = Ui::Current();
    std::vector<LaidLabel> labels;
    std::map<std::string, int> seen;
    for (const ui::Label* label : Scene::Current().Root().GetAllInChildren<ui::Label>()) {
        const ui::Box& box = label->GetBox();
        if (!label->IsActiveAndEnabled() || label->Text().empty() || box.AlphaInHierarchy() <= 0.f)
            continue;
        // Compare cuts the key at its first bar to get the words back. Markup is stripped, so a
        // label that differs only in its markup keeps its key.
        std::string key = OneLine(ObjectPath(label->Object()) + "|" + StripMarkup(label->Text()));
        // Labels with the same path and words are told apart by their order: the second gets #1,
        // the third #2. The count is kept under the key without its number.
        if (const int count = seen[key]++; count > 0)
            key += fmt::format("#{}", count);
        const Rect bounds = box.CanvasBounds();
        labels.push_back({std::move(key),
                          {ui.CanvasToScreen(bounds.min), ui.CanvasToScreen(bounds.max)},
                          ui.CanvasToScreen(label->LaidSize())});
    }
    return labels;
}

// The screens that some tour compares a screen with: `look NAME LIKE`.
std::set<std::string> ComparedScreens(const std::vector<std::string>& tours) {
    std::set<std::string> screens;
    for (const std::string& tour : tours) {
        // A tour that cannot be read counts as empty here; Visit reports it as a finding.
        std::istringstream lines(ReadFile(SourceFolder() / "tests/sweep" / (tour + ".play")).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string command, screen, like;
            // All three words must be there. In `look shop # the start` the third word is a
            // comment's #, so that line compares nothing.
            if (words >> command >> screen >> like && command == "look" && !like.starts_with('#'))
                screens.insert(like);
        }
    }
    return screens;
}

// What one tour finds in one language, at every size.
Visited Visit(const std::string& tour, const std::string& locale, const SweepOptions& options,
              const std::vector<Vec2Int>& sizes, const std::set<std::string>& compared) {
    const auto source = ReadFile(SourceFolder() / "tests/sweep" / (tour + ".play"));
    // Reported once, before the loop over the sizes, and without a size of its own.
    if (!source)
        return {{{tour, locale, {}, "there is no such tour", "there is no such tour"}}, {}};
    const int index = OfferedLanguageIndex(locale);
    const std::string text = Replaced(Replaced(*source, "{locale}", locale), "{language}", fmt::format("{}", index));
    Visited visited;
    for (const Vec2Int size : sizes) {
        Options play{.ScreenSize = size, .Locale = locale};
        // Runs while Play is under way, with the screen still on show, so it reads the current Ui
        // and scene directly. It holds references to this loop's variables and must not outlive
        // the turn of the loop.
        play.OnLook = [&](const std::string& screen, const std::string& like) {
            // Each fault is described twice: with its places for the printed report, and without
            // them for the list of known faults.
            for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
                visited.Found.push_back({screen, locale, size, Describe(overflow), Describe(overflow, false)});
            for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
                visited.Found.push_back({screen, locale, size, Describe(overlap), Describe(overlap, false)});
            // Labels are gathered only for screens that take part in a comparison: those that name
            // another, and those that some tour names.
            if (!like.empty() || compared.contains(screen))
                visited.Looks.push_back({screen, like, locale, size, LaidLabels()});
            if (!options.Shots.empty()) {
                const fs::path file = ShotPath(options.Shots, screen, locale, size);
                fs::create_directories(file.parent_path());
                Picture::Current().SaveScreenshot(file);
            }
        };
        std::istringstream script(text);
        std::ostringstream output;
        std::ostringstream log;
        // A failure is filed under the tour's name, not a screen's. What was found before it
        // stays, and the next size is still played.
        if (const auto failure = Play(script, play, output, log)) {
            const std::string problem = "the tour failed: " + OneLine(*failure);
            visited.Found.push_back({tour, locale, size, problem, problem});
        }
    }
    return visited;
}

// A screen reached by changing the language while playing, against the same screen of a game started in it.
std::vector<SweepFinding> Compare(const std::vector<Look>& looks) {
    constexpr float kTolerance = 2.f;
    // Keyed by screen, language, width and height, so only like is compared with like. If a screen
    // was looked at more than once, try_emplace keeps the first. The pointers lead into `looks`,
    // which outlives the map.
    std::map<std::tuple<std::string, std::string, int, int>, const Look*> fresh;
    for (const Look& look : looks)
        if (look.Like.empty())
            fresh.try_emplace({look.Screen, look.Locale, look.Size.x, look.Size.y}, &look);
    const auto place = [](const Rect& box, Vec2 laid) {
        return fmt::format("{:.0f}x{:.0f} in a box of {:.0f}x{:.0f} at {:.0f} {:.0f}", laid.x, laid.y, box.Width(),
                           box.Height(), box.min.x, box.min.y);
    };
    // A difference of exactly 2 pixels in either direction still passes; 2.5 does not.
    const auto apart = [](Vec2 a, Vec2 b) {
        return std::abs(a.x - b.x) > kTolerance || std::abs(a.y - b.y) > kTolerance;
    };
    std::vector<SweepFinding> found;
    for (const Look& look : looks) {
        if (look.Like.empty())
            continue;
        const auto target = fresh.find({look.Like, look.Locale, look.Size.x, look.Size.y});
        // A tour named a screen that no look without a Like reached in this language and size.
        // That is a finding itself, so a misspelt name does not pass unseen.
        if (target == fresh.end()) {
            const std::string problem = "no fresh start shows " + look.Like + " to compare";
            found.push_back({look.Screen, look.Locale, look.Size, problem, problem});
            continue;
        }
        std::map<std::string, const LaidLabel*> started;
        for (const LaidLabel& label : target->second->Labels)
            started[label.Key] = &label;
        for (const LaidLabel& label : look.Labels) {
            const auto same = started.find(label.Key);
            // Only labels with the same path and words on both sides are measured. A text that one
            // side lacks is passed over here and gives no finding.
            if (same == started.end())
                continue;
            const LaidLabel& other = *same->second;
            const std::string text = label.Key.substr(label.Key.find('|') + 1);
            if (apart(label.Box.min, other.Box.min) || apart(label.Box.max, other.Box.max) ||
                apart(label.Laid, other.Laid))
                found.push_back({look.Screen, look.Locale, look.Size,
                                 fmt::format("'{}' is laid out {}, where a fresh start lays it out {}", text,
                                             place(label.Box, label.Laid), place(other.Box, other.Laid)),
                                 fmt::format("'{}' is laid out otherwise than a fresh start lays it out", text)});
        }
    }
    return found;
}

// Seven fields, as Deserialised expects. The problem texts go through OneLine, because a tab in
// them would change the number of fields and the line would be skipped.
std::string Serialised(const SweepFinding& finding) {
    return fmt::format("F\t{}\t{}\t{}\t{}\t{}\t{}\n", finding.Screen, finding.Locale, finding.Size.x, finding.Size.y,
                       OneLine(finding.Problem), OneLine(finding.Known));
}

// An L line with the T lines of its labels right behind it. A T line does not name its look, so
// the order carries that link. The numbers share one field, parted by spaces, and are written with
// enough digits to read back as the same floats.
std::string Serialised(const Look& look) {
    std::string text =
        fmt::format("L\t{}\t{}\t{}\t{}\t{}\n", look.Screen, look.Like, look.Locale, look.Size.x, look.Size.y);
    for (const LaidLabel& label : look.Labels)
        text += fmt::format("T\t{} {} {} {} {} {}\t{}\n", label.Box.min.x, label.Box.min.y, label.Box.max.x,
                            label.Box.max.y, label.Laid.x, label.Laid.y, label.Key);
    return text;
}

// Reads what the two Serialised functions write, telling records by their letter and number of
// fields; other lines are skipped. An empty field in the middle survives, so an L line without a
// Like still has six. Empty text gives an empty result.
Visited Deserialised(std::string_view text) {
    Visited visited;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 7 && fields[0] == "F") {
            visited.Found.push_back(
                {fields[1], fields[2], {std::stoi(fields[3]), std::stoi(fields[4])}, fields[5], fields[6]});
        } else if (fields.size() == 6 && fields[0] == "L") {
            visited.Looks.push_back(
                {fields[1], fields[2], fields[3], {std::stoi(fields[4]), std::stoi(fields[5])}, {}});
        } else if (fields.size() == 3 && fields[0] == "T" && !visited.Looks.empty()) {
            LaidLabel label{fields[2], {}, {}};
            std::istringstream numbers(fields[1]);
            numbers >> label.Box.min.x >> label.Box.min.y >> label.Box.max.x >> label.Box.max.y >> label.Laid.x >>
                label.Laid.y;
            // The label belongs to the latest L line, which is why a T line before any L is
            // refused above.
            visited.Looks.back().Labels.push_back(std::move(label));
        }
    }
    return visited;
}

// One tour in one language, at all the sizes. Its index in the list of jobs also names the file
// that its process writes.
struct Job {
    std::string Tour;
    std::string Locale;
};

void Print(std::ostream& output, const std::vector<SweepFinding>& found) {
    for (const SweepFinding& finding : found)
        output << fmt::format("{} {} {}: {}\n", finding.Screen, finding.Locale, SizeName(finding.Size),
                              finding.Problem);
    output.flush();
}

// Each job in a child process that writes what it found to a file of its own; this process starts no game.
Visited RunApart(const std::vector<Job>& jobs, const SweepOptions& options, const std::vector<Vec2Int>& sizes,
                 const std::set<std::string>& compared, std::ostream& output) {
    const fs::path scratch = fs::temp_directory_path() / ("velmora-sweep-" + NewGuid());
    fs::create_directories(scratch);
    std::map<pid_t, std::size_t> running;
    Visited all;
    // Waits for any one child to end and takes in its results. A process that is not in the table
    // is passed over, and the loops that call this then wait again.
    const auto reap = [&] {
        int status = 0;
        const pid_t child = waitpid(-1, &status, 0);
        const auto job = running.find(child);
        if (job == running.end())
            return;
        const std::size_t index = job->second;
        running.erase(job);
        // A child writes its file only at its very end, so one that died early leaves none. That
        // reads as empty, and the finding below is then all that tells of the job.
        Visited each = Deserialised(ReadFile(scratch / fmt::format("{}.tsv", index)).value_or(""));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            each.Found.push_back(
                {jobs[index].Tour, jobs[index].Locale, {}, "the tour's process died", "the tour's process died"});
        // Printing comes before the moves, which leave the strings of `each` without their
        // contents.
        Print(output, each.Found);
        std::ranges::move(each.Found, std::back_inserter(all.Found));
        std::ranges::move(each.Looks, std::back_inserter(all.Looks));
    };
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        // Holds back the next start until a place is free: with Jobs at 4, the fifth job waits for
        // one of the first four to end.
        while (static_cast<int>(running.size()) >= options.Jobs)
            reap();
        const fs::path file = scratch / fmt::format("{}.tsv", index);
        const pid_t child = fork();
        if (child == 0) {
            // The game's own prints would only mix with the parent's.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const Visited visited = Visit(jobs[index].Tour, jobs[index].Locale, options, sizes, compared);
            std::string text;
            for (const SweepFinding& finding : visited.Found)
                text += Serialised(finding);
            for (const Look& look : visited.Looks)
                text += Serialised(look);
            WriteFileAtomic(file, text);
            // Ends the child here, so it does not run on into the parent's loop and start jobs
            // itself. Unlike exit, it neither runs exit handlers nor writes out output buffers
            // copied from the parent.
            _exit(0);
        }
        if (child < 0)
            throw std::runtime_error("cannot start a process for the sweep");
        running[child] = index;
    }
    while (!running.empty())
        reap();
    // With an error code the removal does not throw, so a scratch folder that cannot be deleted
    // does not cost the findings.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return all;
}

void WriteSheets(const SweepOptions& options, const std::vector<std::string>& locales,
                 const std::vector<Vec2Int>& sizes, std::ostream& output) {
    if (options.Shots.empty() || !fs::exists(options.Shots))
        return;
    for (const auto& entry : fs::directory_iterator(options.Shots)) {
        // The finished sheets lie beside the screens' folders as plain files, and are passed over
        // here.
        if (!entry.is_directory())
            continue;
        const std::string screen = entry.path().filename();
        for (const Vec2Int size : sizes) {
            std::vector<Image> pictures;
            for (const std::string& locale : locales)
                if (const auto bytes = ReadFile(ShotPath(options.Shots, screen, locale, size)))
                    if (auto picture = DecodePng(*bytes))
                        pictures.push_back(Halved(*picture));
            if (pictures.empty())
                continue;
            const Vec2Int tile = pictures.front().Size;
            const int columns = std::min(kSheetColumns, static_cast<int>(pictures.size()));
            // Rounds up: 14 pictures in 4 columns give (14 + 3) / 4 = 4 rows. Fewer than four
            // pictures make a single, narrower row.
            const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
            Image sheet({columns * (tile.x + kSheetGap) + kSheetGap, rows * (tile.y + kSheetGap) + kSheetGap});
            // Every fourth byte is a pixel's alpha; setting it makes the gaps between the pictures
            // opaque too.
            for (std::size_t index = 0; index < sheet.Pixels.size(); index += 4)
                sheet.Pixels[index + 3] = 255;
            for (std::size_t index = 0; index < pictures.size(); ++index) {
                const Image& picture = pictures[index];
                // The column is the remainder and the row the quotient. With tiles of 640x360 in 4
                // columns, picture 5 is in column 1 and row 1, at 8 + 648 = 656 and 8 + 368 = 376.
                const int left = kSheetGap + static_cast<int>(index) % columns * (tile.x + kSheetGap);
                const int top = kSheetGap + static_cast<int>(index) / columns * (tile.y + kSheetGap);
                // The first picture sets the tile's size. A larger one is cropped to it, so it
                // cannot write over its neighbours or past the sheet.
                for (int y = 0; y < std::min(tile.y, picture.Size.y); ++y)
                    std::copy_n(picture.At(0, y), std::min(tile.x, picture.Size.x) * 4, sheet.At(left, top + y));
            }
            const fs::path file = options.Shots / fmt::format("{}-{}.png", screen, SizeName(size));
            SavePng(sheet, file);
            output << "sheet " << file.string() << '\n';
        }
    }
}

} // namespace

std::vector<SweepFinding> Sweep(const SweepOptions& options, std::ostream& output) {
    const std::vector<std::string> tours = options.Tours.empty() ? AllTours() : options.Tours;
    std::vector<std::string> locales = options.Locales;
    if (locales.empty())
        for (const LanguageOption& language : OfferedLanguages())
            locales.emplace_back(language.Code);
    const std::vector<Vec2Int> sizes =
        options.Sizes.empty() ? std::vector<Vec2Int>(kSizes.begin(), kSizes.end()) : options.Sizes;

    std::vector<Job> jobs;
    for (const std::string& tour : tours)
        for (const std::string& locale : locales)
            jobs.push_back({tour, locale});
    const std::set<std::string> compared = ComparedScreens(tours);
    Visited all;
    // With one job at a time the games run in this process, and findings come in the order of the
    // jobs. Side by side, they come in the order in which the processes end.
    if (options.Jobs > 1) {
        all = RunApart(jobs, options, sizes, compared, output);
    } else {
        for (const Job& job : jobs) {
            Visited each = Visit(job.Tour, job.Locale, options, sizes, compared);
            Print(output, each.Found);
            std::ranges::move(each.Found, std::back_inserter(all.Found));
            std::ranges::move(each.Looks, std::back_inserter(all.Looks));
        }
    }
    const std::vector<SweepFinding> unlike = Compare(all.Looks);
    Print(output, unlike);
    all.Found.insert(all.Found.end(), unlike.begin(), unlike.end());
    WriteSheets(options, locales, sizes, output);
    return all.Found;
}

SweepOptions ShortSweep() {
    return {.Locales = {"de", "el", "ja", "th", "uk"}, .Sizes = {{1024, 768}}};
}

// Built from Known, not Problem, so a fault that merely moves by some pixels keeps its line.
std::string KnownLine(const SweepFinding& finding) {
    return fmt::format("{} {} {}: {}", finding.Screen, finding.Locale, SizeName(finding.Size), finding.Known);
}

// A file that cannot be read gives an empty list, so every finding then counts as new. Lines are
// kept to the letter, spaces included, as RunSweep looks for exact matches.
std::vector<std::string> ReadKnown(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(file).value_or(""));
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && !line.starts_with('#'))
            lines.push_back(line);
    return lines;
}

int RunSweep(const SweepOptions& options, std::ostream& output) {
    std::ostringstream quiet;
    // With a list, the sweep's own prints go to a stream that is dropped, and only the differences
    // are reported.
    const bool listed = !options.Known.empty();
    const std::vector<SweepFinding> found = Sweep(options, listed ? quiet : output);
    // Findings that differ only in their places fold into one line here, and the set keeps the
    // lines sorted.
    std::set<std::string> lines;
    for (const SweepFinding& finding : found)
        lines.insert(KnownLine(finding));
    // Written before the known list is read, so if both options name the same file, the comparison
    // below uses the new list.
    if (!options.WriteKnown.empty()) {
        std::string text =
            "# Faults that the sweep finds today, each waiting for its screen's mend: the mend takes its "
            "line off.\n# Written by velmora-playtest --sweep --short --write-known FILE.\n";
        for (const std::string& line : lines)
            text += line + "\n";
        WriteFileAtomic(options.WriteKnown, text);
    }
    if (listed) {
        const std::vector<std::string> known = ReadKnown(options.Known);
        const std::set<std::string> knownSet(known.begin(), known.end());
        int unlisted = 0, gone = 0;
        for (const std::string& line : lines)
            if (!knownSet.contains(line)) {
                output << "new: " << line << '\n';
                ++unlisted;
            }
        for (const std::string& line : knownSet)
            if (!lines.contains(line)) {
                output << "gone: " << line << '\n';
                ++gone;
            }
        output << fmt::format("{} faults not on the list, {} on it that are gone, {} known\n", unlisted, gone,
                              knownSet.size());
        // A listed fault that is gone fails the run as well; the status is 0 only when the list
        // and the findings match.
        return unlisted + gone == 0 ? 0 : 1;
    }
    std::map<std::string, std::pair<std::set<std::string>, int>> screens;
    for (const SweepFinding& finding : found) {
        // The first finding of a screen creates its entry with a count of 0. One fault in German
        // at three sizes counts as 3 findings in 1 language.
        auto& [locales, count] = screens[finding.Screen];
        locales.insert(finding.Locale);
        ++count;
    }
    output << fmt::format("{} findings on {} screens\n", found.size(), screens.size());
    for (const auto& [screen, tally] : screens)
        output << fmt::format("{} {} in {} languages\n", screen, tally.second, tally.first.size());
    return found.empty() ? 0 : 1;
}

} // namespace velmora::playtest
