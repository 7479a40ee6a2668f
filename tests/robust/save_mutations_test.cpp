// Damaged copies of every file that the game reads at start-up, one at a time beside good copies of the rest: the
// game reaches the title all the same, shows no negative balance, and never loses what it could not read.
// VELMORA_MUTATION_ROUNDS and VELMORA_MUTATION_SEED make a longer or another batch.
#include "app/build_info.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/base/files.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "support/test_game.hpp"

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Where the game stands that has seen the most: every group has something in it.
constexpr std::string_view kLateSave = "finale";
// The groups that a played game writes, and the custom tiles' manifest.
constexpr std::string_view kFiles[] = {
    "local/VideoSettings.json", "local/Settings.json",        "local/TileSystem.json",     "local/RTMData.json",
    "local/CGroup.json",        "local/Currency.json",        "local/MachinesData.json",   "local/StatsManager.json",
    "local/Difficulty.json",    "local/UpgradeProgress.json", "local/HelperData.json",     "local/Controller.json",
    "local/MkData.json",        "local/PrestigeData.json",    "local/Achievements.json",   "local/Tutorial.json",
    "local/StoryManager.json",  "local/CommunityVote.json",   "CustomTiles/manifest.json",
};
// Leaves out the manifest, which therefore has to stay the last entry of kFiles; new group files
// go before it.
constexpr std::size_t kGroupFiles = std::size(kFiles) - 1;
// How long a launch may take to reach the title, in the time that RunUntil() counts.
constexpr float kTitleSeconds = 10.f;
constexpr int kDeepNesting = 100'000;
// 24 shifted left by 20 is 25,165,824 bytes, or 24 MiB.
constexpr std::size_t kLargeBytes = 24u << 20;

// The first four kinds damage the raw bytes and may leave no JSON at all. The others start from
// the parsed document and change one place in it.
enum class Mutation {
    Empty,
    Truncated,
    FlippedBits,
    Garbage,
    WrongType,
    MissingMember,
    ExtraMember,
    HugeNumber,
    NegativeNumber,
    NonFinite,
    DeeplyNested,
    VeryLarge,
};

// Truncation cuts at several points, so it comes more than once.
constexpr Mutation kBatch[] = {
    Mutation::Empty,          Mutation::Truncated,     Mutation::Truncated,    Mutation::Truncated,
    Mutation::FlippedBits,    Mutation::FlippedBits,   Mutation::Garbage,      Mutation::WrongType,
    Mutation::WrongType,      Mutation::MissingMember, Mutation::ExtraMember,  Mutation::HugeNumber,
    Mutation::NegativeNumber, Mutation::NonFinite,     Mutation::DeeplyNested, Mutation::VeryLarge,
};

// An unset or empty variable gives the fallback. Text that does not begin with a number gives 0,
// as atoi does.
int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Checks the syntax alone and reports failure as false instead of throwing.
bool IsJson(std::string_view text) {
    return Json::accept(text.begin(), text.end());
}

// Every value below the root, in document order.
void CollectValues(Json& node, std::vector<Json*>& values) {
    if (!node.is_structured())
        return;
    for (Json& child : node) {
        // The pointers lead into the tree itself, so they hold only until the tree changes.
        // Callers collect, choose one and then make a single change.
        values.push_back(&child);
        CollectValues(child, values);
    }
}

struct Mutated {
    std::string Text;
    // The game cannot take it as it is, so its bytes must survive.
    bool Unreadable = false;
};

// Draws all its choices from one generator, so a result depends on the seed and on every Apply()
// before it. To repeat a failure, run the same batch from its start with the same seed.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : _random(seed) {}

    // The text must be good JSON and longer than one byte: the structural kinds parse it, and
    // truncation needs a byte to cut off.
    Mutated Apply(Mutation mutation, const std::string& text) {
        switch (mutation) {
        case Mutation::Empty:
            // An empty file holds nothing that could be lost, so it does not count as unreadable.
            return {"", false};
        case Mutation::Truncated:
            // The upper bound of Range() is left out, so between 1 and size - 1 bytes remain: a
            // text of 4 bytes is cut to 1, 2 or 3.
            return Readability(text.substr(0, _random.Range(1, static_cast<int>(text.size()))));
        case Mutation::FlippedBits: {
            std::string flipped = text;
            // One to eight flips, each of one bit in one byte. Two may hit the same bit and cancel
            // out.
            for (int flips = _random.Range(1, 9); flips > 0; --flips)
                flipped[_random.Range(0, static_cast<int>(flipped.size()))] ^=
                    static_cast<char>(1 << _random.Range(0, 8));
            // A flip inside a string or a number can leave valid JSON, so the result is judged and
            // not taken for broken.
            return Readability(std::move(flipped));
        }
        case Mutation::Garbage: {
            std::string garbage(_random.Range(1, 4096), '\0');
            for (char& byte : garbage)
                byte = static_cast<char>(_random.Range(0, 256));
            return Readability(std::move(garbage));
        }
        default:
            return Structural(mutation, Json::parse(text));
        }
    }

private:
    static Mutated Readability(std::string text) {
        // Worked out before the text is moved into the result. A cut from {"A":1} to {"A" is
        // unreadable, while the loss of a closing line break leaves the JSON whole.
        const bool unreadable = !IsBlank(text) && !IsJson(text);
        return {std::move(text), unreadable};
    }

    // Picks at random among the values below the root that pass the test. The root itself is never
    // a candidate, and null means that nothing fitted, so callers need a fallback.
    Json* Pick(Json& root, bool (*wanted)(const Json&)) {
        std::vector<Json*> values;
        CollectValues(root, values);
        std::erase_if(values, [wanted](const Json* value) { return !wanted(*value); });
        return values.empty() ? nullptr : values[_random.Range(0, static_cast<int>(values.size()))];
    }
    Json& PickAny(Json& root) {
        Json* value = Pick(root, [](const Json&) { return true; });
        return value ? *value : root;
    }
    // Falls back to a value of any kind, so there is always a place for the token.
    Json& PickNumber(Json& root) {
        Json* number = Pick(root, [](const Json& value) { return value.is_number(); });
        return number ? *number : PickAny(root);
    }

    // A value of another kind than the one it replaces: a number for text, text for a list, and so on.
    Json OtherKind(const Json& value) {
        std::vector<Json> kinds{Json(42), Json("Velmora"), Json(true), Json::array({1, "two"}),
                                Json::object({{"A", 1}})};
        // The library has separate types for signed, unsigned and floating numbers, and a parsed 7
        // does not have the type of Json(42). Comparing types alone would let one number replace
        // another, so numbers count as one kind.
        std::erase_if(kinds, [&value](const Json& kind) {
            return kind.type() == value.type() || (kind.is_number() && value.is_number());
        });
        return kinds[_random.Range(0, static_cast<int>(kinds.size()))];
    }

    Mutated Structural(Mutation mutation, Json root) {
        // Placeholders for what JSON cannot hold, put in by text once the rest is written.
        constexpr std::string_view kMark = "\"@@mark@@\"";
        // Stays empty for the kinds that set no mark.
        std::string token;
        bool unreadable = false;
        switch (mutation) {
        case Mutation::WrongType: {
            Json& value = PickAny(root);
            value = OtherKind(value);
            // The text is still valid JSON, but a value of the wrong kind counts as something that
            // the game cannot take.
            unreadable = true;
            break;
        }
        case Mutation::MissingMember:
            // Prefers a filled object inside the document and drops one of its members. If there
            // is none, the root loses its first member. The file stays readable, since a missing
            // member is no reason to set it aside.
            if (Json* object = Pick(root, [](const Json& value) { return value.is_object() && !value.empty(); }))
                object->erase(std::next(object->begin(), _random.Range(0, static_cast<int>(object->size()))).key());
            else
                root.erase(root.begin());
            break;
        case Mutation::ExtraMember: {
            Json* object = Pick(root, [](const Json& value) { return value.is_object(); });
            (object ? *object : root)["Unexpected"] = Json::array({1, "two", Json::object({{"Three", 3}})});
            break;
        }
        case Mutation::HugeNumber: {
            // Kept as text because a Json number could not hold them all exactly. They include the
            // largest signed and unsigned 64-bit integers, an integer too long for either, and
            // 3.5e39, which fits a double but not a float.
            const std::array<std::string, 6> huge{"9223372036854775807",
                                                  "18446744073709551615",
                                                  "1e300",
                                                  "-1e300",
                                                  "123456789012345678901234567890",
                                                  "3.5e39"};
            token = huge[_random.Range(0, static_cast<int>(huge.size()))];
            PickNumber(root) = "@@mark@@";
            break;
        }
        case Mutation::NegativeNumber: {
            // Among them are the lowest 64-bit integer and the number one below the lowest 32-bit
            // integer.
            const std::array<std::string, 4> negative{"-1", "-9223372036854775808", "-0.5", "-2147483649"};
            token = negative[_random.Range(0, static_cast<int>(negative.size()))];
            PickNumber(root) = "@@mark@@";
            break;
        }
        case Mutation::NonFinite: {
            const std::array<std::string, 3> nonFinite{"NaN", "Infinity", "-Infinity"};
            token = nonFinite[_random.Range(0, static_cast<int>(nonFinite.size()))];
            PickNumber(root) = "@@mark@@";
            // JSON has no such numbers, so a single one spoils the whole document.
            unreadable = true;
            break;
        }
        case Mutation::DeeplyNested:
            // Built as text, so that no tree 100,000 levels deep is ever made here;
            // CollectValues() and dump() would have to walk down it.
            token = std::string(kDeepNesting, '[') + std::string(kDeepNesting, ']');
            PickAny(root) = "@@mark@@";
            // The brackets balance and the syntax is valid, so this has to be set by hand: a check
            // with IsJson() could not tell.
            unreadable = true;
            break;
        case Mutation::VeryLarge: {
            // Only the size is unusual here. The document stays valid and is not marked
            // unreadable.
            Json* object = Pick(root, [](const Json& value) { return value.is_object(); });
            (object ? *object : root)["Padding"] = std::string(kLargeBytes, 'x');
            break;
        }
        default:
            break;
        }
        std::string text = root.dump();
        // The mark includes its quotes, so the token lands bare: "Gold":"@@mark@@" becomes
        // "Gold":-1. Left inside quotes it would be mere text. At most one mark is set, so
        // replacing the first is enough.
        if (const std::size_t mark = text.find(kMark); mark != text.npos)
            text.replace(mark, kMark.size(), token);
        return {std::move(text), unreadable};
    }

    RandomGenerator _random;
};

// Shortens a damaged text for the failure message, where 24 MiB of padding would bury everything
// else. Bytes that cannot be printed are written as \x00 to \xff, and isprint() needs the cast
// because a negative char is outside its range.
std::string Excerpt(const std::string& text) {
    std::string excerpt;
    for (const char byte : text.substr(0, 160))
        excerpt += std::isprint(static_cast<unsigned char>(byte))
                       ? std::string(1, byte)
                       : fmt::format("\\x{:02x}", static_cast<unsigned char>(byte));
    return text.size() > 160 ? excerpt + fmt::format("... ({} bytes)", text.size()) : excerpt;
}

// Copies of a file that the game set aside before writing over it.
std::vector<std::string> KeptCopies(const fs::path& file) {
    // Looks in the file's own folder for names that begin with the full file name and ".corrupt",
    // whatever follows, so Currency.json.corrupt and a numbered variant both count.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt"))
            copies.push_back(ReadFile(entry.path()).value_or(""));
    return copies;
}

// Runs once for each entry of kFiles. PlayLateSave() must come first, because it fills _base with
// the good files from which Restore() rebuilds the data folder before each mutation.
class SaveMutations : public GameTest, public testing::WithParamInterface<std::string_view> {
protected:
    // Plays the late save to the title and back, so that every group is written as the game writes it.
    void PlayLateSave() {
        UseSave(kLateSave);
        // The custom tiles come from another test folder and have to be in place before the
        // launch.
        fs::copy(SourceFolder() / "tests/saves/workshop/CustomTiles", Data.Path() / "CustomTiles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Launch();
        // A failed ASSERT leaves only this helper, so the test has to ask HasFatalFailure()
        // afterwards.
        ASSERT_TRUE(RunUntil(IsOnTitle, kTitleSeconds));
        // The files are listed and copied after the game has quit, when it no longer writes to
        // them.
        Quit();
        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(Data.Path() / "local"))
            written.insert("local/" + entry.path().filename().string());
        // The sets must match exactly. A group file that is new to the game fails here until
        // kFiles lists it, and so does a listed one that is no longer written.
        EXPECT_EQ(written, std::set<std::string>(std::begin(kFiles), std::begin(kFiles) + kGroupFiles));
        fs::copy(Data.Path(), _base.Path(), fs::copy_options::recursive);
    }

    void Restore() {
        // Quits first, so that a game still running after a failed round cannot write into the
        // restored folder.
        Quit();
        for (const auto& entry : fs::directory_iterator(Data.Path()))
            fs::remove_all(entry.path());
        // The folder was emptied before this, so copies set aside in an earlier round cannot pass
        // for those of the next one.
        fs::copy(_base.Path(), Data.Path(), fs::copy_options::recursive);
    }

    std::string Good(const std::string& file) const { return _base.Read(file); }

    static bool IsOnTitle() {
        // Asked for while the game is still starting, when either manager may not exist yet; hence
        // TryInstance() and the null checks.
        const StateManager* states = StateManager::TryInstance();
        const PopupManager* popups = PopupManager::TryInstance();
        return states && states->IsCurrentState<MenuState>() && popups && popups->IsInitialized() &&
               dynamic_cast<MainMenuPopup*>(popups->GetActivePopup());
    }

    TempFolder _base;
};

TEST_P(SaveMutations, StartUpReachesTheTitleAndKeepsWhatItCouldNotRead) {
    const std::string file(GetParam());
    PlayLateSave();
    ASSERT_FALSE(HasFatalFailure()) << "the late save does not reach the title";
    const std::string good = Good(file);
    ASSERT_FALSE(IsBlank(good)) << "playing the late save did not write " << file;

    const int rounds = EnvironmentNumber("VELMORA_MUTATION_ROUNDS", 1);
    const auto seed = static_cast<std::uint64_t>(EnvironmentNumber("VELMORA_MUTATION_SEED", 20261229));
    // Mixing in the file name gives each file its own run of choices under one seed. The hash
    // belongs to the standard library, so the same seed may choose differently when built with
    // another one.
    Mutator mutator(seed ^ std::hash<std::string>()(file));
    for (int round = 0; round < rounds; ++round)
        for (const Mutation mutation : kBatch) {
            const Mutated mutated = mutator.Apply(mutation, good);
            // Names the file, the mutation and the seed in any failure below, which is what it
            // takes to run the case again.
            SCOPED_TRACE(fmt::format("{} {}, round {} of seed {}: {}", file, EnumName(mutation), round, seed,
                                     Excerpt(mutated.Text)));
            Restore();
            // Written after Restore(), which would otherwise wipe it, and before Launch(), so that
            // the game meets it at start-up.
            Data.Write(file, mutated.Text);
            {
                const LogCapture log;
                Launch();
                ASSERT_TRUE(RunUntil(IsOnTitle, kTitleSeconds)) << "the title does not open";
                const CurrencyManager& wallet = CurrencyManager::Instance();
                for (const CoinType coin : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
                    EXPECT_GE(wallet.GetCurrencyAmount(coin), 0) << EnumName(coin);
                // Quits before the file is read back, so that anything the game saves on its way
                // out is included.
                Quit();
            }
            const std::string now = Data.Read(file);
            // An untouched file has lost nothing, so the checks on a rewritten one do not apply.
            if (now == mutated.Text)
                continue;
            // Only deleting a custom tile rewrites the manifest.
            EXPECT_FALSE(file.starts_with("CustomTiles")) << "the manifest was rewritten";
            // Whatever the game wrote in its place is whole, and what it could not read lies beside it.
            EXPECT_TRUE(IsJson(now) && Json::parse(now).is_object()) << Excerpt(now);
            if (mutated.Unreadable) {
                // Compared byte for byte: a copy that had been repaired or cut short would not
                // count.
                EXPECT_THAT(KeptCopies(Data.Path() / file), testing::Contains(mutated.Text))
                    << "the unreadable file was replaced and not kept";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, SaveMutations, testing::ValuesIn(kFiles), [](const auto& file) {
    std::string name(file.param);
    // GoogleTest takes only letters, digits and underscores in these names, so the folder and the
    // extension go: local/Currency.json becomes Currency, and CustomTiles/manifest.json becomes
    // CustomTilesmanifest.
    name = name.substr(name.find('/') + 1);
    name = name.substr(0, name.find('.'));
    return std::string(file.param).starts_with("CustomTiles") ? "CustomTiles" + name : name;
});

} // namespace
} // namespace velmora
