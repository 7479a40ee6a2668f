/*
 * Checks when special characters spawn, how their numbers are limited and what a reboot or a full
 * reset does to them. The fixture launches an empty game, registers a small counting character as
 * a template and enters GameMainState; each spawning test then hands its configurations to Start
 * and lets time run. Characters with the random trait are tried by the manager's clock in whole
 * seconds, while those with an upper limit come when they are unlocked or when a reboot ends. The
 * characters report themselves in and out, so the manager's counts can be compared with the
 * objects in the scene. The last test reads catalog data and looks at the errors instead.
 */
#include "characters/special/cheater_character.hpp"
#include "characters/special/pit_boss_character.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/time.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;

constexpr int kRandom = 71;
constexpr int kLimited = 72;

// Counts itself in and out as a real special character does, and notes the second it came.
class CountedCharacter : public Component, public ISpecialCharacter, public IVelmDisposable {
public:
    using Component::Component;

    void Initialize(const SpecialCharacterConfigData& config) override {
        _id = config.CharacterId;
        // The manager's clock, not the engine's, so the seconds compared in the tests restart with
        // that clock.
        SpawnedAt = SpecialCharacterManager::Instance().TotalSeconds();
        SpecialCharacterManager::Instance().IncrementCharacterCount(_id);
    }
    int GetCharacterId() const override { return _id; }
    void Dispose() override {
        // A second Dispose does nothing; without this the active count would fall twice for one
        // character and make room for one too many.
        if (std::exchange(_disposed, true))
            return;
        SpecialCharacterManager::Instance().DecrementCharacterCount(_id);
        Object().Destroy();
    }

    int SpawnedAt = -1;

private:
    int _id = 0;
    bool _disposed = false;
};

SpecialCharacterConfigData Config(int id, std::string templateAddress) {
    SpecialCharacterConfigData config;
    config.CharacterId = id;
    config.CharacterName = fmt::format("Character{}", id);
    config.CharacterTemplate = std::move(templateAddress);
    return config;
}

// Reads the traits from text in the content dialect, the same one the catalog checks below use, so
// a test states them as a data file would.
void ReadTraits(SpecialCharacterConfigData& config, std::string_view json) {
    DataNode::Parse(json, "traits", DataDialect::Content).ReadInto(config.Traits);
}

class SpecialCharacters : public GameTest {
protected:
    // The game is launched first, as the assets and managers used next belong to it. The state has
    // to be entered last and before any time runs, since the clock stands still outside game-based
    // states.
    SpecialCharacters() {
        LaunchEmpty();
        Assets::Current().RegisterTemplate("Test.Counted", [](SceneObject& parent) -> SceneObject& {
            SceneObject& made = parent.AddChild("Counted");
            made.Add<CountedCharacter>();
            return made;
        });
        StateManager::Instance().ChangeState<GameMainState>();
    }
    // The time scale is global and one test raises it a great deal; left as it was, it would speed
    // up whichever test runs next.
    ~SpecialCharacters() override { Time::SetScale(1.f); }

    static SpecialCharacterManager& Spawner() { return SpecialCharacterManager::Instance(); }
    // The configurations have to be in place before Initialize, which is awaited so that no time
    // passes on a half-ready manager.
    void Start(std::vector<SpecialCharacterConfigData> configs) {
        Spawner().SetCharacterConfigs(std::move(configs));
        Await(Spawner().Initialize());
    }
    static std::vector<CountedCharacter*> Live() {
        return Spawner().CharactersParent().GetAllInChildren<CountedCharacter>();
    }
    // Lists only characters that are still alive, so one that was disposed of drops out of the
    // result.
    static std::vector<int> SpawnSeconds() {
        std::vector<int> seconds;
        for (const CountedCharacter* character : Live())
            seconds.push_back(character->SpawnedAt);
        return seconds;
    }
    static SpecialCharacterConfigData Random(int interval, float chance, int cap) {
        SpecialCharacterConfigData config = Config(kRandom, "Test.Counted");
        // Doubled braces are how fmt writes a literal one; the single pairs take the interval, the
        // chance and the cap.
        ReadTraits(config, fmt::format(R"({{"SpawnRandomlyTrait": {{"CheckIntervalInSeconds": {}, "SpawnChance": {},
                                             "SpawnCap": {}}}}})",
                                       interval, chance, cap));
        return config;
    }
    static SpecialCharacterConfigData Limited(int limit, bool unlockable) {
        SpecialCharacterConfigData config = Config(kLimited, "Test.Counted");
        // The optional second trait is passed as an argument, and fmt does not read arguments as
        // patterns, so its braces are not doubled.
        ReadTraits(config, fmt::format(R"({{"SpawnWithUpperLimitTrait": {{"UpperLimit": {}}}{}}})", limit,
                                       unlockable ? R"(, "UnlockableCharacterTrait": {})" : ""));
        return config;
    }
};

TEST_F(SpecialCharacters, TheClockTriesACharacterOneIntervalAfterTheFirstPassThatMeetsIt) {
    // The first pass, at second 1, only starts the interval. With 30 the tries fall on 1 + 30 =
    // 31, then 61 and 91, and the next at 121 lies beyond the run. With 0 every later second is a
    // try, from 2 to 5.
    for (const auto& [interval, seconds, expected] :
         {std::tuple{30, 100.5f, std::vector<int>{31, 61, 91}}, {0, 5.5f, std::vector<int>{2, 3, 4, 5}}}) {
        Start({Random(interval, 1.f, 100)});
        Run(seconds);
        EXPECT_EQ(SpawnSeconds(), expected) << "every " << interval << " s";
        // The second round relies on this: its characters are counted from an empty scene and a
        // clock at 0.
        Spawner().ResetEntity();
        Step();
    }
}

TEST_F(SpecialCharacters, AtItsCapACharacterIsNotTriedAndItsIntervalStillRestarts) {
    LogCapture log;
    Start({Random(10, 1.f, 1)});
    // The first pass is at 1, the spawn at 11, and the try at 21 meets a full cap of 1 and is
    // skipped.
    Run(21.5f);
    EXPECT_EQ(SpawnSeconds(), std::vector<int>{11});
    EXPECT_TRUE(log.Contains("SpecialCharacterManager: Skipping random spawn for Character71 – at capacity (1/1)."));
    // The place is free from 21.5 on, but the skipped try has already restarted the interval. At
    // 30.5 there is still nobody, and the character comes at 31.
    Live().front()->Dispose();
    Run(9.f);
    EXPECT_TRUE(Live().empty()) << "the try at second 21 moved the next one to 31";
    Run(1.f);
    EXPECT_EQ(SpawnSeconds(), std::vector<int>{31});
}

TEST_F(SpecialCharacters, TheClockCountsGameBasedTimeOnlyAndALongFrameStartsOnePass) {
    LogCapture log;
    Start({Random(0, 0.f, 5)});
    StateManager::Instance().ChangeState<MenuState>();
    Run(5.f);
    EXPECT_EQ(Spawner().TotalSeconds(), 0);
    StateManager::Instance().ChangeState<GameMainState>();
    // One fixed step now lasts three seconds, so two steps make six. Each step runs a single pass
    // however many seconds it covers: the first sets the clock and the second tries, which gives
    // one log line.
    Time::SetScale(3.f / Game::kFixedStep);
    Step(2);
    EXPECT_EQ(Spawner().TotalSeconds(), 6);
    EXPECT_EQ(log.Count("Checking spawn for: Character71"), 1) << "the first pass only sets the clock";
    EXPECT_TRUE(Live().empty()) << "a chance of 0 never spawns";
}

TEST_F(SpecialCharacters, TwoSpawnsAtOnceStayWithinTheUpperLimit) {
    LogCapture log;
    Start({Limited(1, false)});
    // Both spawns are started before either is awaited. The first counts as pending at once, so
    // the second finds 0 active plus 1 pending against a limit of 1 and is refused; the pending
    // count therefore stays at 1.
    Task<Handle<SceneObject>> first = Spawner().SpawnCharacterByID(kLimited);
    Task<Handle<SceneObject>> second = Spawner().SpawnCharacterByID(kLimited);
    EXPECT_EQ(Spawner().GetPendingCount(kLimited), 1);
    EXPECT_TRUE(Await(std::move(first)));
    EXPECT_FALSE(Await(std::move(second)));
    EXPECT_TRUE(log.Contains("SpecialCharacterManager: Skipping spawn for Character72 – at capacity (1/1)."));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(Spawner().GetActiveCount(kLimited), 1);
    // A finished spawn must leave the pending count, or the character would be counted twice and
    // hold two places.
    EXPECT_EQ(Spawner().GetPendingCount(kLimited), 0);
}

TEST_F(SpecialCharacters, AnUnlockedCharacterComesAtOnceOutsideTheRebootAndAfterEveryReboot) {
    Start({Limited(2, true)});
    Run(3.f);
    EXPECT_TRUE(Live().empty()) << "nothing comes at start-up";
    EXPECT_TRUE(Spawner().IsCharacterLocked(kLimited));
    // Unlocking fills the character up to its limit in one go, hence two of them and not one.
    Spawner().UnlockCharacter(kLimited);
    Run(0.5f);
    EXPECT_EQ(Live().size(), 2u);

    StateManager::Instance().ChangeState<RebootState>();
    Step();
    EXPECT_TRUE(Live().empty()) << "entering the reboot takes them away";
    EXPECT_EQ(Spawner().GetActiveCount(kLimited), 0);
    // This call alone signals the end of the reboot; the test does not change the state back, and
    // the characters still return up to the limit.
    RebootManager::Instance().ResetListeners();
    Run(0.5f);
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(Spawner().GetActiveCount(kLimited), 2);

    Spawner().ResetEntity();
    Run(0.5f);
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(Spawner().IsCharacterLocked(kLimited)) << "a full reset locks it again";
    // Unlocked during the reboot, the character has to be remembered without being spawned, since
    // entering that state has just cleared the floor.
    StateManager::Instance().ChangeState<RebootState>();
    Spawner().UnlockCharacter(kLimited);
    Run(0.5f);
    EXPECT_TRUE(Live().empty()) << "unlocked in the reboot state, it waits for the reboot's end";
    RebootManager::Instance().ResetListeners();
    Run(0.5f);
    EXPECT_EQ(Live().size(), 2u);
}

TEST_F(SpecialCharacters, ALimitedCharacterThatNeedsNoUnlockFirstComesAfterAReboot) {
    Start({Limited(1, false)});
    Run(3.f);
    EXPECT_TRUE(Live().empty());
    // No unlock is needed here, yet nothing came at start-up either: the end of a reboot is what
    // brings this kind in.
    RebootManager::Instance().ResetListeners();
    Run(0.5f);
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(SpecialCharacters, ARebootRestartsTheClock) {
    Start({Random(10, 1.f, 5)});
    // After eight seconds the next try would be due at 11. The reboot sets the clock to 0, and
    // 10.5 further seconds pass the old due time without a spawn; the new first pass is at 1, so
    // the try falls at 11 again.
    Run(8.f);
    StateManager::Instance().ChangeState<RebootState>();
    EXPECT_EQ(Spawner().TotalSeconds(), 0);
    StateManager::Instance().ChangeState<GameMainState>();
    Run(10.5f);
    EXPECT_TRUE(Live().empty()) << "the interval is waited for again from the first pass";
    Run(1.f);
    EXPECT_EQ(SpawnSeconds(), std::vector<int>{11});
}

TEST_F(SpecialCharacters, AnUnknownIdOrTemplateGivesNoCharacterAndRestoresThePendingCount) {
    LogCapture log;
    SpecialCharacterConfigData broken = Limited(1, false);
    // No such template is registered, so the spawn gets as far as being pending and then fails. If
    // the count were not taken back, the limit of 1 would stay used up and block later spawns.
    broken.CharacterTemplate = "Test.Nowhere";
    Start({broken});
    EXPECT_FALSE(Await(Spawner().SpawnCharacterByID(kLimited)));
    EXPECT_EQ(Spawner().GetPendingCount(kLimited), 0);
    EXPECT_FALSE(Await(Spawner().SpawnCharacterByID(99)));
    EXPECT_TRUE(log.Contains("SpecialCharacterManager: loading the template failed for characterID: 72"));
    EXPECT_TRUE(log.Contains("SpecialCharacterManager: Config not found for characterID: 99"));
}

TEST_F(SpecialCharacters, CountsNeverFallBelowZeroAndIgnoreUnknownIds) {
    Spawner().IncrementCharacterCount(5);
    // Id 5 is raised once and lowered twice, and id 6 is lowered without ever being raised; both
    // must end at 0, as a negative count would let extra characters past a limit.
    Spawner().DecrementCharacterCount(5);
    Spawner().DecrementCharacterCount(5);
    Spawner().DecrementCharacterCount(6);
    EXPECT_EQ(Spawner().GetActiveCount(5), 0);
    EXPECT_EQ(Spawner().GetActiveCount(6), 0);
}

TEST_F(SpecialCharacters, TheGameLocksEveryCharacterAndABadFileNamesItsField) {
    // Runs over the catalog the game itself loads, so a character added there without the unlock
    // trait fails with its name.
    for (const SpecialCharacterConfigData& config : LoadData<SpecialCharacterCatalog>("special_characters").Characters)
        EXPECT_TRUE(config.HasTrait<UnlockableCharacterTrait>()) << config.CharacterName << " would come in a new game";

    // Turns a parse into text: the message of a DataError, or an empty string when the data was
    // accepted. The checks can then look for the name of the bad field.
    const auto problem = [](auto parse) {
        try {
            parse();
        } catch (const DataError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // Puts the traits into an entry that is otherwise valid, so any error has to come from the
    // traits.
    const auto catalog = [&problem](std::string_view traits) {
        return problem([traits] {
            DataNode::Parse(fmt::format(R"({{"Characters": [{{"CharacterId": 1, "CharacterName": "A",
                                            "CharacterTemplate": "Special.Cheater", "Traits": {}}}]}})",
                                        traits),
                            "special", DataDialect::Content)
                .As<SpecialCharacterCatalog>();
        });
    };
    // Refused in turn are a chance above 1, a negative interval and a trait name that is not
    // known.
    EXPECT_THAT(catalog(R"({"SpawnRandomlyTrait": {"SpawnChance": 2}})"), HasSubstr("SpawnChance"));
    EXPECT_THAT(catalog(R"({"SpawnRandomlyTrait": {"CheckIntervalInSeconds": -1}})"),
                HasSubstr("CheckIntervalInSeconds"));
    EXPECT_THAT(catalog(R"({"SpawnWhenBored": {}})"), HasSubstr("SpawnWhenBored"));
    EXPECT_EQ(catalog(R"({"SpawnWithUpperLimitTrait": {"UpperLimit": 2}, "UnlockableCharacterTrait": {}})"), "");
    // An unknown template is refused while the catalog is read. The earlier test met the same
    // mistake only at the spawn because it built its configuration in code.
    EXPECT_THAT(problem([] {
                    DataNode::Parse(R"({"Characters": [{"CharacterId": 1, "CharacterName": "A",
                                        "CharacterTemplate": "Special.Nobody", "Traits": {}}]})",
                                    "special", DataDialect::Content)
                        .As<SpecialCharacterCatalog>();
                }),
                HasSubstr("Special.Nobody"));
    // Each bound is fine alone; it is the pair that is refused, as a minimum of 30 leaves no time
    // to choose below a maximum of 20.
    EXPECT_THAT(problem([] {
                    DataNode::Parse(R"({"MinWanderSeconds": 30, "MaxWanderSeconds": 20})", "cheater",
                                    DataDialect::Content)
                        .As<CheaterSettings>();
                }),
                HasSubstr("MaxWanderSeconds"));
    EXPECT_THAT(
        problem([] { DataNode::Parse(R"({"AuraRadius": 0})", "boss", DataDialect::Content).As<PitBossSettings>(); }),
        HasSubstr("AuraRadius"));
}

} // namespace
} // namespace velmora
