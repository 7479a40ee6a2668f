// Opens the widgets that no screen of the game opens, in the real game, and saves a screenshot of each.
#include "app/build_info.hpp"
#include "app/game.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "menus/help_us/help_us_popup.hpp"
#include "menus/vote/vote_hub.hpp"
#include "progression/reboot/popups/prestige_popups.hpp"

#include <fmt/format.h>
#include <fstream>
#include <iostream>

using namespace velmora;

namespace {

namespace fs = std::filesystem;

constexpr std::array<Vec2Int, 3> kSizes{{{1280, 720}, {2400, 1080}, {1024, 768}}};

constexpr std::string_view kLinks =
    R"({"FeedbackFormUrl": "https://example.org/feedback", "CommunityChatUrl": "https://example.org/invite"})";

constexpr std::string_view kVote = R"({
  "sessionId": "showcase", "sessionTitle": "What should open next on the floor?",
  "options": [
    {"optionId": "roulette", "optionName": "Roulette wheel", "optionDescription": "Vote.Hold"},
    {"optionId": "bar", "optionName": "Cocktail bar", "optionDescription": "Vote.Hold"},
    {"optionId": "vip", "optionName": "VIP lounge <for high rollers>", "optionDescription": "Vote.Hold"},
    {"optionId": "stage", "optionName": "Lounge stage", "optionDescription": "Vote.Hold"},
    {"optionId": "pool", "optionName": "Rooftop pool", "optionDescription": "Vote.Hold"}
  ]})";

constexpr std::string_view kResults = "What should open next on the floor?\n"
                                      "Voting has ended. Total votes: 1,284\n"
                                      "Winner: VIP lounge <for high rollers> (517 votes)\n"
                                      "- Roulette wheel: 301 (23.4%)\n"
                                      "- Cocktail bar: 244 (19%)\n"
                                      "- VIP lounge <for high rollers>: 517 (40.3%)\n"
                                      "- Lounge stage: 150 (11.7%)\n"
                                      "- Rooftop pool: 72 (5.6%)";

// The game's assets by links, with the tool's own settings written over two of them.
fs::path SampleAssets(const fs::path& folder) {
    const fs::path source = DefaultAssetsFolder();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = folder / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    for (const auto& [file, text] : {std::pair{"data/menus/links.json", kLinks}, {"data/vote.json", kVote}}) {
        fs::remove(folder / file);
        std::ofstream(folder / file, std::ios::binary) << text;
    }
    return folder;
}

void Step(Game& game, int frames) {
    for (int frame = 0; frame < frames; ++frame)
        game.Step();
}

void Shoot(const fs::path& folder, std::string_view page, Vec2Int size) {
    const fs::path file = folder / fmt::format("{}-{}x{}.png", page, size.x, size.y);
    Picture::Current().SaveScreenshot(file);
    std::cout << file.string() << "\n";
}

// A popup that no screen opens, opened by hand, made ready for its picture, shot and taken away.
template <class Popup, class Ready>
void ShootPopup(Game& game, const fs::path& folder, std::string_view page, Vec2Int size, Ready ready) {
    SceneObject& object = Scene::Current().Root().AddChild(std::string(page));
    Popup& popup = object.Add<Popup>();
    popup.Initialize();
    popup.Open();
    Step(game, 40);
    ready(popup);
    Shoot(folder, page, size);
    object.Destroy();
    Step(game, 2);
}

void RunSize(const fs::path& folder, Vec2Int size, std::string_view locale) {
    const fs::path scratch = fs::temp_directory_path() / ("velmora-showcase-" + NewGuid());
    fs::create_directories(scratch / "data" / "local");
    const fs::path assets = SampleAssets(scratch / "assets");
    if (!locale.empty())
        std::ofstream(scratch / "data" / "local" / "Settings.json", std::ios::binary)
            << fmt::format(R"({{"Localization:0":{{"LocalizationCoreData":{{"LocaleCode":"{}"}}}}}})", locale);
    {
        Game game({.Core = {.DataFolder = scratch / "data", .AssetsFolder = assets},
                   .ScreenSize = size,
                   .Window = WindowKind::Offscreen});
        for (int frame = 0; frame < 1200 && !PopupManager::Instance().GetActivePopup(); ++frame)
            game.Step();
        // The title's curtain opens first.
        Step(game, 300);
        Shoot(folder, "title", size);

        PopupManager::Instance().PushPopup<HelpUsPopup>(true);
        Step(game, 40);
        Shoot(folder, "help_us", size);
        PopupManager::Instance().CloseActivePopup();
        Step(game, 30);

        // The two popup forms of the skill tree, the buying one with RAM for its first node and half way through a
        // hold on it.
        ShootPopup<SkillTreePreviewPopup>(game, folder, "skill_tree_preview", size, [](SkillTreePreviewPopup&) {});
        CurrencyManager::Instance().AddCurrency(CoinType::RAM, 5);
        ShootPopup<PrestigePopup>(game, folder, "prestige_popup", size, [&game](PrestigePopup& popup) {
            if (SkillNodePresenter* first = popup.FindNode(1))
                first->OnPointerDown();
            Step(game, 30);
        });

        ui::Canvas& host = ui::Canvas::Create("Showcase", 100);
        auto model = std::make_shared<Model<VoteHubData>>(
            VoteHubData{.VoteOptions = CommunityVoteManager::Instance().GetVoteOptions()});
        auto hub = std::make_unique<VoteHubPresenter>(model, BuildVoteHubView(host.Object()));
        hub->ShowCommunityHub();
        Step(game, 40);
        Shoot(folder, "vote", size);

        ui::Button& held = hub->ButtonPresenters().at(1)->View().ButtonRef();
        held.OnDown();
        Step(game, 36);
        Shoot(folder, "vote_holding", size);
        held.OnUp();
        Step(game, 2);

        // The look of an ended session, which needs a responses sheet that the tool does not have.
        hub->ButtonPresenters().at(2)->SetWinner(true);
        hub->ButtonPresenters().at(1)->SetSelected(true);
        model->Data().ResultMsg = std::string(kResults);
        model->Data().IsVoted = true;
        hub->View().UpdateDisplay(model->Data());
        Step(game, 40);
        Shoot(folder, "vote_results", size);
        hub.reset();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: velmora-showcase FOLDER [LOCALE]\n";
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    for (const Vec2Int size : kSizes)
        RunSize(folder, size, argc == 3 ? argv[2] : "");
    return 0;
}
