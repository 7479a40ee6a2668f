/*
 * Plays a script against a running game, one command a line, and gives back the first thing that
 * went wrong. Play feeds lines to an Interpreter, whose table of commands maps each to the rig,
 * the hands, the monkey or a check of its own. Checks are built as conditions that give a problem
 * or nothing, and Await steps frames until one holds or its time is up. Failures travel as
 * exceptions to Play, which puts the script line in front of them. Errors that the game logs do
 * not interrupt ordinary commands, but they fail the script at its end.
 */
#include "playtest/playtest.hpp"

#include "app/build_info.hpp"
#include "engine/base/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/ui.hpp"
#include "playtest/hands.hpp"
#include "playtest/monkey.hpp"
#include "playtest/test_services.hpp"
#include "playtest/words.hpp"

#include <fmt/format.h>

#include <charconv>
#include <istream>
#include <ostream>

namespace velmora::playtest {
namespace {

constexpr float kDefaultUntilSeconds = 30.f;
// A player waits for a control to slide into place, but not for long.
constexpr float kPatienceSeconds = 1.f;

// Leaves the running command at once; Play catches the exception and adds the place in the script,
// so messages need not name the line.
[[noreturn]] void Fail(const std::string& problem) {
    throw std::runtime_error(problem);
}

template <class T>
T Choose(Words& words, std::initializer_list<std::pair<std::string_view, T>> choices) {
    const std::string word = words.Next();
    for (const auto& [name, value] : choices)
        if (name == word)
            return value;
    Fail("'" + word + "' is not one of the choices");
}

// Takes an enumerator's name in any case, or the name that input bindings use.
template <class Enum>
Enum ReadControl(Words& words, std::optional<Enum> (*fromBindingName)(std::string_view)) {
    const std::string word = words.Next();
    // The letter is taken as unsigned because tolower is undefined for negative values, which a
    // plain char may hold.
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    // Enumerator names are tried before binding names, so they win where both would match. Count
    // is passed over because it is no control to press.
    for (const Enum value : EnumValues<Enum>())
        if (value != Enum::Count && std::ranges::equal(EnumName(value), word, {}, lower, lower))
            return value;
    if (const auto value = fromBindingName(word))
        return *value;
    Fail("there is no '" + word + "' to press");
}

// Accepts every run of these four signs, even "=>", which Compare refuses later. "!menu.play"
// holds other letters and therefore stays an id that must be absent.
bool IsOperator(std::string_view word) {
    return word == "has" || word == "!has" || (!word.empty() && word.find_first_not_of("=!<>") == word.npos);
}

// A list field holds its items between commas.
bool HasItem(std::string_view list, std::string_view item) {
    // Only whole items match: "gold,ram" has "ram" but not "ra". Spaces around a comma belong to
    // the item, and an empty list holds one empty item.
    for (;;) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == item)
            return true;
        if (comma == std::string_view::npos)
            return false;
        list.remove_prefix(comma + 1);
    }
}

// Compares as numbers when both sides parse as such, so "5" equals "5.0"; otherwise equality is
// that of the exact text.
bool Compare(const std::string& actual, std::string_view op, const std::string& wanted) {
    if (op == "has" || op == "!has")
        return HasItem(actual, wanted) == (op == "has");
    const auto left = ParseNumber(actual);
    const auto right = ParseNumber(wanted);
    const bool numeric = left && right;
    const bool equal = numeric ? *left == *right : actual == wanted;
    if (op == "==" || op == "=" || op == "!=")
        return equal == (op != "!=");
    // Equal numbers satisfy just the two-character forms, "<=" and ">=". For 3 and 5 the left is
    // less, which agrees with '<' and contradicts '>'; for 5 and 3 it is the other way round.
    if (numeric && (op == "<" || op == "<=" || op == ">" || op == ">="))
        return equal ? op.size() == 2 : (*left < *right) == (op[0] == '<');
    // Ordering words, or an operator such as "=>", is a mistake in the script and not an unmet
    // condition, so it ends even an "until" at once.
    Fail(fmt::format("cannot tell whether {} {} {}", actual, op, wanted));
}

// A string is taken bare and anything else in its dumped form, so both can be held against a word
// of the script.
std::string FieldText(const DataNode& state, std::string_view field) {
    const DataNode value = state[field];
    return value.IsString() ? value.As<std::string>() : value.Dump();
}

class Interpreter {
public:
    // Members are built in the order they are declared, not in the order written here. The rig has
    // to stay ahead of the hands, and both ahead of the monkey, which keeps references to them.
    Interpreter(const Options& options, std::ostream& output, std::function<std::optional<std::string>()> problem)
        : _rig(options), _output(output), _monkey(_rig, _hands, options.Seed, std::move(problem)),
          _onLook(options.OnLook) {}

    void Run(std::string_view line);
    // Even a script without commands starts the game and quits it.
    void Finish() { _rig.Step(); }

private:
    // Gives what is wrong, or nothing once the condition holds.
    using Condition = std::function<std::optional<std::string>()>;

    void From(Words& words);
    void Seed(Words& words);
    void Services(Words& words);
    void Score(Words& words);
    void Until(Words& words);
    void Expect(Words& words);
    void Hold(Words& words);
    void Drag(Words& words);
    void Stick(Words& words);
    void Focus(Words& words);
    void PrintIds();
    // Each prints what it finds, and gives how many.
    std::size_t PrintOverflows();
    std::size_t PrintOverlaps();
    void Look(Words& words);

    Condition OnScreen(const std::string& id);
    Condition FieldHolds(const std::string& field, Words& words);
    void Await(const Condition& condition, float seconds);
    std::optional<PressTarget> Find(std::string_view id);
    Vec2 Aim(Words& words);

    Rig _rig;
    Hands _hands{_rig};
    std::ostream& _output;
    Monkey _monkey;
    // The whole state at the latest "mark", empty until the first one. Later comparisons may read
    // any field of it.
    std::optional<DataNode> _mark;
    // Put in by the script, and again into each launch's services.
    std::vector<std::pair<std::string, TestGameServices::Row>> _scores;
    // May be empty, in which case Look judges the screen itself.
    std::function<void(const std::string&, const std::string&)> _onLook;
};

// Runs one line; blank lines and those that begin with '#' do nothing. The commands share one
// Words and each takes its own arguments from it, so the order in which they read is the syntax of
// the script.
void Interpreter::Run(std::string_view line) {
    Words words(line);
    if (words.IsEmpty() || words.Peek().starts_with('#'))
        return;
    // Built anew for each line, since the entries capture this line's words by reference and must
    // not outlive the call.
    const std::map<std::string_view, std::function<void()>> commands{
        {"from", [&] { From(words); }},
        {"listen", [&] { _rig.Listen(); }},
        {"seed", [&] { Seed(words); }},
        {"locale", [&] { _rig.SetLocale(words.Next()); }},
        {"services", [&] { Services(words); }},
        {"score", [&] { Score(words); }},
        {"wait", [&] { _rig.Step(Rig::Frames(words.Seconds())); }},
        {"until", [&] { Until(words); }},
        {"expect", [&] { Expect(words); }},
        {"check", [&] { Await(FieldHolds(words.Next(), words), 0.f); }},
        {"mark", [&] { _mark = _rig.State(); }},
        {"tap", [&] { _hands.Tap(Aim(words)); }},
        {"hold", [&] { Hold(words); }},
        {"drag", [&] { Drag(words); }},
        {"hover", [&] { _hands.Hover(Aim(words)); }},
        {"pinch", [&] { _hands.Pinch(words.Number()); }},
        {"wheel", [&] { _hands.Wheel(words.Number()); }},
        {"key",
         [&] {
             // The name is read before the count: "key escape 3" presses three times, "key escape"
             // once, and a count of zero not at all.
             const Key key = ReadControl(words, KeyFromName);
             // As many strokes as asked, one at first.
             for (int times = ParseNumber(words.Peek()) ? RoundToInt(words.Number()) : 1; times > 0; --times)
                 _hands.Press(key);
         }},
        {"type", [&] { _hands.Type(words.Rest()); }},
        {"pad", [&] { _hands.Press(ReadControl(words, PadButtonFromName)); }},
        {"stick", [&] { Stick(words); }},
        {"device",
         [&] {
             using enum InputDevice;
             _hands.Use(Choose<InputDevice>(words, {{"touch", Touchscreen}, {"mouse", Mouse}, {"pad", Gamepad}}));
         }},
        {"focus", [&] { Focus(words); }},
        {"shot", [&] { _rig.Screenshot(words.Next()); }},
        {"ids", [&] { PrintIds(); }},
        {"fits",
         [&] {
             if (const std::size_t count = PrintOverflows())
                 Fail(fmt::format("{} texts overflow their boxes", count));
         }},
        {"overlaps",
         [&] {
             if (const std::size_t count = PrintOverlaps())
                 Fail(fmt::format("{} overlaps on screen", count));
         }},
        {"look", [&] { Look(words); }},
        {"state", [&] { _output << _rig.State().Dump() << std::endl; }},
        {"monkey", [&] { _monkey.Play(RoundToInt(words.Number())); }},
        {"restart", [&] { _rig.Restart(); }},
    };
    const auto command = commands.find(words.Next());
    if (command == commands.end())
        Fail("unknown command");
    command->second();
    // Leftover words are noticed only after the command has run, so a tap with one word too many
    // still taps before the line fails.
    if (!words.IsEmpty() && !words.Peek().starts_with('#'))
        Fail("unexpected '" + words.Rest() + "'");
}

// Read as an unsigned 64-bit whole number, so "-1", "1.5" and values too large for it are refused.
void Interpreter::Seed(Words& words) {
    const std::string word = words.Next();
    std::uint64_t seed = 0;
    if (const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seed);
        error != std::errc() || end != word.data() + word.size())
        Fail("'" + word + "' is not a seed");
    _rig.SetSeed(seed);
    // The monkey drew its generator from the options when it was built, so a new seed for the rig
    // alone would leave its gestures unchanged.
    _monkey.Reseed(seed);
}

void Interpreter::From(Words& words) {
    const std::filesystem::path folder = words.Next();
    // A path that exists as given, seen from the working directory, wins; otherwise it is looked
    // for under the source folder. An absolute path stays itself in both cases.
    _rig.CopySave(std::filesystem::exists(folder) ? folder : SourceFolder() / folder);
}

void Interpreter::Services(Words& words) {
    if (words.Next() != "test")
        Fail("the only stand-in services are 'test'");
    // Words may come in any order and add up: "services test slow 2 fail" sets a latency of 2
    // seconds and makes calls fail, and leaves sign-in as it is by default.
    TestGameServices::Behaviour behaviour;
    while (!words.IsEmpty() && !words.Peek().starts_with('#')) {
        const std::string word = words.Next();
        if (word == "slow")
            behaviour.Latency = words.Seconds();
        else if (word == "refuse")
            behaviour.RefusesSignIn = true;
        else if (word == "fail")
            behaviour.Fails = true;
        else
            Fail("'" + word + "' is not slow SECONDS, refuse or fail");
    }
    // The behaviour is copied because the callback outlives this call. The scores are read through
    // this object when the callback runs, so those added after this line but before a launch are
    // put in too.
    _rig.BeforeBoot([this, behaviour] {
        auto services = std::make_unique<TestGameServices>(behaviour);
        for (const auto& [board, row] : _scores)
            services->PutScore(board, row);
        Engine::Current().AddSystem<IGameServices>(std::move(services));
    });
}

// "score main 1200 friend rival" makes a friend's row with the id "user-rival" and the value 1200.
// The name is the rest of the line and may hold spaces; a fraction in the value is cut off.
void Interpreter::Score(Words& words) {
    std::string board = words.Next();
    const auto value = ParseNumber(words.Next());
    if (!value)
        Fail("a score needs a number");
    const bool isFriend = words.Peek() == "friend";
    if (isFriend)
        words.Next();
    const std::string name = words.Rest();
    TestGameServices::Row row{"user-" + name, name, static_cast<std::int64_t>(*value), isFriend};
    // Kept whether or not a game is running, since later launches fill their services from this
    // list.
    _scores.emplace_back(board, row);
    if (_rig.HasQuit())
        return;
    // Other services, or none, give null here, and the score then waits in the list for test
    // services.
    if (auto* services = dynamic_cast<TestGameServices*>(Engine::Find<IGameServices>()))
        services->PutScore(board, row);
}

void Interpreter::Until(Words& words) {
    const std::string subject = words.Next();
    // The next word decides: after an operator the subject is a field, otherwise it is an id. The
    // condition must be built before the time is read, because it takes the operator and the
    // wanted value: "until coins >= 50 5" waits up to 5 seconds for 50.
    const Condition condition = IsOperator(words.Peek()) ? FieldHolds(subject, words) : OnScreen(subject);
    Await(condition, ParseNumber(words.Peek()) ? words.Seconds() : kDefaultUntilSeconds);
}

void Interpreter::Expect(Words& words) {
    const std::string id = words.Next();
    // Zero seconds allow one check and no waiting, unlike "until".
    Await(OnScreen(id), 0.f);
    // An id that must be absent has no text to compare.
    if (id.starts_with('!') || words.Peek().starts_with('#'))
        return;
    // Present for certain, since the check above has just found it and no frame has passed since.
    const std::string text = Find(id)->Text;
    // Part of the text is enough, and with no words left the empty text is found in everything, so
    // a bare id tests presence alone.
    if (text.find(words.Rest()) == text.npos)
        Fail("it reads '" + text + "'");
}

void Interpreter::Hold(Words& words) {
    // Read into a local first: the order in which call arguments are evaluated is unspecified, and
    // the seconds could otherwise be taken before the point.
    const Vec2 point = Aim(words);
    _hands.Hold(point, words.Seconds());
}

void Interpreter::Drag(Words& words) {
    // Start, end, seconds and the optional name of a shot are taken one by one, in the order the
    // script writes them.
    const Vec2 from = Aim(words);
    const Vec2 to = Aim(words);
    const float seconds = words.Seconds();
    const std::string shot = words.IsEmpty() ? std::string() : std::string(words.Next());
    _hands.Drag(from, to, seconds, [&] {
        if (!shot.empty())
            _rig.Screenshot(shot);
    });
}

void Interpreter::Stick(Words& words) {
    // Kept apart from the call below so that the direction is surely read before the seconds.
    const Vec2 direction = words.Point();
    _hands.Stick(direction, words.Seconds());
}

void Interpreter::Focus(Words& words) {
    const bool focused = Choose<bool>(words, {{"on", true}, {"off", false}});
    _rig.Running().SetFocused(focused);
    // A window without focus does not hear keys being let go, so everything held is released here.
    // Without it a key could stay down after focus returns. The step that follows lets the game
    // take in the change.
    if (!focused)
        Input::Current().Push(ReleaseAllEvent{});
    _rig.Step();
}

void Interpreter::PrintIds() {
    _rig.Running();
    for (PressTarget& target : PressTargets::Current().Collect()) {
        // Labels may span lines; joined by spaces, each target keeps to one line of output.
        std::ranges::replace(target.Text, '\n', ' ');
        if (target.Pressable)
            _output << fmt::format("{} {:.0f} {:.0f} {}\n", target.Id, target.Point.x, target.Point.y, target.Text);
    }
    _output.flush();
}

// Lists every overflow before the caller fails on the count, and flushes so that the details are
// out before the failure is reported.
std::size_t Interpreter::PrintOverflows() {
    _rig.Running();
    const auto overflows = Ui::Current().OverflowingLabels();
    for (const Ui::Overflow& overflow : overflows)
        _output << Describe(overflow) << '\n';
    _output.flush();
    return overflows.size();
}

std::size_t Interpreter::PrintOverlaps() {
    _rig.Running();
    const auto overlaps = Ui::Current().Overlaps();
    for (const Ui::Overlap& overlap : overlaps)
        _output << Describe(overlap) << '\n';
    _output.flush();
    return overlaps.size();
}

void Interpreter::Look(Words& words) {
    const std::string screen = words.Next();
    // The screen of a fresh start that this one must be laid out as, which only a sweep has at hand.
    const std::string like = words.IsEmpty() || words.Peek().starts_with('#') ? std::string() : words.Next();
    _rig.Running();
    // A callback takes over the judgement completely: nothing is printed and nothing fails here.
    // Without one, the second name is read but has no effect.
    if (_onLook) {
        _onLook(screen, like);
        return;
    }
    // Both lists are printed before either count is judged, so one run shows all the problems of
    // the screen.
    const std::size_t overflows = PrintOverflows();
    const std::size_t overlaps = PrintOverlaps();
    if (overflows + overlaps > 0)
        Fail(fmt::format("{}: {} texts overflow their boxes, {} overlaps", screen, overflows, overlaps));
}

Interpreter::Condition Interpreter::OnScreen(const std::string& id) {
    // "!popup" becomes the id "popup" with presence unwanted; the same search then serves both
    // meanings.
    const bool wanted = !id.starts_with('!');
    return [this, wanted, id = id.substr(wanted ? 0 : 1)]() -> std::optional<std::string> {
        if (Find(id).has_value() == wanted)
            return std::nullopt;
        return id + (wanted ? " is not on screen" : " is on screen");
    };
}

// Operator and wanted value are read once, now, and copied into the condition. The state is
// fetched anew at each check, so the condition can be asked frame after frame.
Interpreter::Condition Interpreter::FieldHolds(const std::string& field, Words& words) {
    const std::string op = words.Next();
    std::string wanted = words.Next();
    // Every wanted word that begins with these four letters is read as a reference to the mark,
    // and is turned into a fixed value here, so a later "mark" does not move it.
    if (wanted.starts_with("mark")) {
        if (!_mark)
            Fail("nothing has been marked");
        const std::string marked = FieldText(*_mark, field);
        // "mark+N" or "mark-FIELD": the marked value moved by a number, or by another field of the marked state.
        if (wanted.size() > 4) {
            const char sign = wanted[4];
            const std::string by = wanted.substr(5);
            const auto base = ParseNumber(marked);
            // With coins marked at 100 and cost at 30, "mark-cost" gives 70 and "mark+50" gives
            // 150. A field of the marked state is preferred to a number of the same spelling.
            const auto step = _mark->Has(by) ? ParseNumber(FieldText(*_mark, by)) : ParseNumber(by);
            if ((sign != '+' && sign != '-') || !base || !step)
                Fail(fmt::format("cannot read {} as the marked {} moved by a number", wanted, field));
            wanted = fmt::format("{}", sign == '+' ? *base + *step : *base - *step);
        } else {
            wanted = marked;
        }
    }
    return [this, field, op, wanted]() -> std::optional<std::string> {
        const DataNode state = _rig.State();
        // A missing field counts as a condition not yet met, so "until" goes on waiting for it to
        // appear.
        if (!state.Has(field))
            return "the state has no " + field;
        const std::string actual = FieldText(state, field);
        if (Compare(actual, op, wanted))
            return std::nullopt;
        return fmt::format("{} is {}, not {} {}", field, actual, op, wanted);
    };
}

// Checks before it steps and once more after the last step: two frames mean up to three checks,
// and zero frames exactly one. A condition that already holds costs no time, and the last problem
// found is the one reported.
void Interpreter::Await(const Condition& condition, float seconds) {
    for (int frames = Rig::Frames(seconds); const auto problem = condition(); --frames) {
        if (frames == 0)
            Fail(*problem);
        _rig.Step();
    }
}

std::optional<PressTarget> Interpreter::Find(std::string_view id) {
    _rig.Running();
    return PressTargets::Current().Find(id);
}

// A number begins a point given by its coordinates; any other word is the id of a target, looked
// up afresh after each step because it may still be moving.
Vec2 Interpreter::Aim(Words& words) {
    _rig.Running();
    if (ParseNumber(words.Peek()))
        return words.Point();
    const std::string id = words.Next();
    std::optional<PressTarget> target = Find(id);
    for (int frames = Rig::Frames(kPatienceSeconds); frames > 0 && !(target && target->Pressable); --frames) {
        _rig.Step();
        target = Find(id);
    }
    if (!target)
        Fail(id + " is not on screen");
    // A target that is there but did not become pressable in time is still aimed at, so a script
    // can press a disabled control and see that nothing happens.
    return target->Point;
}

} // namespace

// Without places the line holds the text alone, and so stays the same when only sizes or positions
// change.
std::string Describe(const Ui::Overflow& overflow, bool places) {
    if (!places)
        return fmt::format("'{}' is laid out past its box", overflow.Text);
    const Ui& ui = Ui::Current();
    const Vec2 laid = ui.CanvasToScreen(overflow.Laid);
    const Vec2 box = ui.CanvasToScreen(overflow.Bounds.Size());
    const Vec2 corner = ui.CanvasToScreen(overflow.Bounds.min);
    return fmt::format("'{}' is laid out {:.0f}x{:.0f} in a box of {:.0f}x{:.0f} at {:.0f} {:.0f}", overflow.Text,
                       laid.x, laid.y, box.x, box.y, corner.x, corner.y);
}

std::string Describe(const Ui::Overlap& overlap, bool places) {
    const Ui& ui = Ui::Current();
    const auto part = [&](const Ui::Overlap::Part& what) {
        if (!places)
            // The amount of a label of the world changes with every tuning of the economy; what it runs into does not.
            return what.What.starts_with("world text") ? std::string("world text") : what.What;
        // Corners are converted first and the size is taken from the results, so size and position
        // are both in screen units.
        const Rect screen{ui.CanvasToScreen(what.Bounds.min), ui.CanvasToScreen(what.Bounds.max)};
        return fmt::format("{} ({:.0f}x{:.0f} at {:.0f} {:.0f})", what.What, screen.Width(), screen.Height(),
                           screen.min.x, screen.min.y);
    };
    return fmt::format("{} {} {}", part(overlap.First), overlap.Leaves ? "leaves" : "runs into", part(overlap.Second));
}

std::optional<std::string> Play(std::istream& script, const Options& options, std::ostream& output, std::ostream& log) {
    // The log sink and the catch below both read this, so it must be set before each piece of work
    // that it names.
    std::string place = "at the start";
    std::optional<std::string> loggedError;
    // Declared before the interpreter, so it still listens while the game is being taken down.
    // Only the first error is kept, with the line that was running then; later ones often follow
    // from it.
    const LogSink sink([&](LogLevel level, std::string_view message) {
        log << (level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ") << message << '\n';
        if (level == LogLevel::Error && !loggedError)
            loggedError = fmt::format("{}: the game logged an error: {}", place, message);
    });
    try {
        // The monkey asks this after each of its events and stops at a logged error, where other
        // commands carry on. Being built inside the try, a failure to set up is reported as "at
        // the start".
        Interpreter interpreter(options, output, [&loggedError] { return loggedError; });
        std::string line;
        for (int number = 1; std::getline(script, line); ++number) {
            place = fmt::format("line {} ({})", number, Trim(line));
            interpreter.Run(line);
        }
        place = "at the end";
        interpreter.Finish();
    } catch (const std::exception& error) {
        // An exception takes precedence over an error logged earlier, which then appears in the
        // log alone.
        return place + ": " + error.what();
    }
    // The interpreter is gone by now, so errors logged during its destruction count too: a script
    // whose every command passed can still fail here.
    return loggedError;
}

} // namespace velmora::playtest
