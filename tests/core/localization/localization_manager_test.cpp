/*
 * Launches the game with a device language of the test's choosing and checks which locale it
 * settles on, what it saves, and how texts, pictures and numbers then come out. The language is
 * settled while the game boots, so the German files and the host have to be in place by then. Some
 * tests quit to read the settings file, and one launches again to show that the choice outlives
 * the run.
 */
#include "app/game_scene_processor.hpp"
#include "app/scenes.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/sound/sound_fixture.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/host/host.hpp"
#include "engine/strings/string_tables.hpp"

namespace velmora {
namespace {
using testing::HasSubstr;

TEST(LocaleCodes, ALanguageFindsItsRegionAndARegionItsLanguageButNeverAnotherRegion) {
    const std::vector<std::string> offered{"de", "en-US", "fr-FR", "pt-BR", "pt", "zh-CN"};
    // An empty optional means no match. "EN_us" finds "en-US" despite its case and underscore, and
    // " en " despite its spaces. "pt" takes the exact entry although "pt-BR" stands before it, and
    // "pt-PT" falls back to "pt". "zh-TW" gets nothing, because the one Chinese entry is for
    // another region.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"en", "en-US"}, {"en-US", "en-US"}, {"EN_us", "en-US"}, {" en ", "en-US"}, {"de", "de"},
        {"de-AT", "de"}, {"fr", "fr-FR"},    {"pt-BR", "pt-BR"}, {"pt-PT", "pt"},   {"pt", "pt"},
        {"zh-TW", {}},   {"en-GB", {}},      {"ja", {}},         {"", {}},
    };
    for (const auto& [code, locale] : cases)
        EXPECT_EQ(LocalizationManager::MatchLocale(code, offered), locale) << code;
}

// Speaks whatever language a test gives it.
class DeviceHost final : public Host {
public:
    explicit DeviceHost(std::string language) : _language(std::move(language)) {}
    std::string SystemLanguage() const override { return _language; }

private:
    std::string _language;
};

// A game that offers German besides English, on a device whose language each launch chooses.
class Localization : public GameTest {
protected:
    Localization() {
        // The German table holds this one key, which leaves gaps for English to fill.
        Assets.Write("strings/de/core.json", R"({"Title.Casino": "KASINO"})");
        Options.Core.AssetsFolder = Assets.Path();
    }

    void LaunchOn(std::string deviceLanguage) {
        LaunchEmpty();
        // The host goes in between the empty launch and the boot scene, so that starting up
        // already finds the chosen language.
        Engine::Current().AddSystem<Host>(std::make_unique<DeviceHost>(std::move(deviceLanguage)));
        BuildBootScene();
        ASSERT_TRUE(RunUntil([] { return GameSceneProcessor::CurrentStatus() == GameSceneProcessor::Status::Ready; }));
        ASSERT_TRUE(LocalizationManager::Instance().IsInitialized());
    }
    std::string SavedLocale() const {
        const std::string settings = Data.Read("local/Settings.json");
        const std::size_t code = settings.find(R"("LocaleCode":")");
        // The searched text is 14 characters long, so the value begins at code + 14. With "de"
        // saved, the closing quote is at code + 16, and the difference gives the length 2.
        return code == settings.npos ? "(none)" : settings.substr(code + 14, settings.find('"', code + 14) - code - 14);
    }

    AssetsOverlay Assets;
};

TEST_F(Localization, AFirstRunTakesTheDevicesLanguageAndLaterRunsKeepTheChoice) {
    LaunchOn("de");
    EXPECT_EQ(LocalizationManager::Instance().GetLocale(), "de");
    EXPECT_EQ(Localize("Title.Casino"), "KASINO");
    // What the translation lacks is read in English.
    EXPECT_EQ(Localize("Loading.Caption"), StringTables::Current().LoadTable("en-US").at("Loading.Caption"));
    Quit();
    EXPECT_EQ(SavedLocale(), "de");

    // The device now says English, but the saved choice wins over it.
    LaunchOn("en");
    EXPECT_EQ(LocalizationManager::Instance().GetLocale(), "de");
    LogCapture log;
    // An unknown code does not leave German in place; it moves the game to English, as the title
    // shows.
    LocalizationManager::Instance().SetLocale("zz");
    EXPECT_TRUE(log.Contains("Locale not found: zz. Defaulting to en-US."));
    EXPECT_EQ(Localize("Title.Casino"), "CASINO");
    // A bare language is resolved to an offered locale first, so "en-US" is what gets saved.
    LocalizationManager::Instance().SetLocale("en");
    EXPECT_TRUE(log.Contains("Locale switched to: en-US"));
    Quit();
    EXPECT_EQ(SavedLocale(), "en-US");

    LaunchOn("de");
    EXPECT_EQ(LocalizationManager::Instance().GetLocale(), "en-US");
}

TEST_F(Localization, ADeviceLanguageWithoutATranslationStartsAndStaysInEnglish) {
    // Set up before the launch, because the message is logged during it.
    LogCapture log;
    LaunchOn("fi");
    EXPECT_EQ(LocalizationManager::Instance().GetLocale(), "en-US");
    EXPECT_TRUE(log.Contains("Locale not found: fi. Defaulting to en-US."));
    Quit();
    EXPECT_EQ(SavedLocale(), "en-US");
}

// As a device set to German would write numbers, were its locale the program's.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape stands for the value 3 and not the digit. The last group size repeats, so 1234567
    // becomes 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(Localization, NumbersReadTheSameInEveryLanguageAndAMissingKeyShowsAsItself) {
    // The global locale belongs to the whole process and would carry over into later tests.
    // Declared first, this also restores it when an assertion leaves the test early.
    const ScopeExit restore([] { std::locale::global(std::locale::classic()); });
    // The new locale takes over the facet and deletes it in the end, so the bare new needs no
    // delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Makes sure that the separators are in force before the launch; without that, the plain
    // digits afterwards would prove nothing.
    ASSERT_EQ(fmt::format(std::locale(), "{:L}", 1234567), "1.234.567");
    LaunchOn("de");
    EXPECT_EQ(fmt::format(std::locale(), "{:L}", 1234567), "1234567");
    EXPECT_EQ(fmt::format(std::locale(), "{:L}", 0.5), "0.5");

    LogCapture log;
    EXPECT_EQ(Localize("Hud.NoSuchKey"), "Hud.NoSuchKey");
    EXPECT_THAT(log.Errors, testing::ElementsAre(HasSubstr("'Hud.NoSuchKey'")));
    EXPECT_EQ(LocalizedEntryData().Text(), "");
}

TEST_F(Localization, TextsAndPicturesAreFetchedInTheChosenLanguageWithEnglishBehind) {
    // Gives the plate a German version. The star has none, so its address comes back without "de/"
    // in front.
    Assets.Write("art/de/title/plate.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"/>)");
    LaunchOn("de");
    EXPECT_EQ(Await(LocalizationManager::GetLocalizedStringAsync("Title.Casino")), "KASINO");
    // The German table lacks this key, so the asynchronous path has to fall back to English just
    // as Localize does.
    EXPECT_EQ(Await(LocalizationManager::GetLocalizedStringAsync("Title.Name")), "Velmora");
    EXPECT_EQ(Await(LocalizationManager::GetLocalizedSpriteAsync("title/plate")).Address(), "de/title/plate");
    EXPECT_EQ(Await(LocalizationManager::GetLocalizedSpriteAsync("title/star")).Address(), "title/star");
}

} // namespace
} // namespace velmora
