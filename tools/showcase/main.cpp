// Opens the widgets that no screen of the game opens, in the real game, and saves a screenshot of each.
#include "app/build_info.hpp"
#include "app/game.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/data_entity.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/render/image.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "floor/custom_tiles/custom_tile_loader.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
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

// Each size gets a game of its own in RunSize, and the size is part of every picture's file name.
constexpr std::array<Vec2Int, 3> kSizes{{{1280, 720}, {2400, 1080}, {1024, 768}}};

constexpr std::string_view kLinks =
    R"({"FeedbackFormUrl": "https://example.org/feedback", "CommunityChatUrl": "https://example.org/invite"})";

// RunSize picks vote buttons by index, counted from zero: it holds 1 and later marks 2 as the
// winner. In this list those are the cocktail bar and the VIP lounge, and kResults also names the
// VIP lounge as winner, so keep the order and the names in step.
constexpr std::string_view kVote = R"({
  "sessionId": "showcase", "sessionTitle": "What should open next on the floor?",
  "options": [
    {"optionId": "roulette", "optionName": "Roulette wheel", "optionDescription": "Vote.Hold"},
    {"optionId": "bar", "optionName": "Cocktail bar", "optionDescription": "Vote.Hold"},
    {"optionId": "vip", "optionName": "VIP lounge <for high rollers>", "optionDescription": "Vote.Hold"},
    {"optionId": "stage", "optionName": "Lounge stage", "optionDescription": "Vote.Hold"},
    {"optionId": "pool", "optionName": "Rooftop pool", "optionDescription": "Vote.Hold"}
  ]})";

// The five counts add up to the stated 1,284 and the shares follow from them, as in 517 / 1284 =
// 40.3%. Change them together.
constexpr std::string_view kResults = "What should open next on the floor?\n"
                                      "Voting has ended. Total votes: 1,284\n"
                                      "Winner: VIP lounge <for high rollers> (517 votes)\n"
                                      "- Roulette wheel: 301 (23.4%)\n"
                                      "- Cocktail bar: 244 (19%)\n"
                                      "- VIP lounge <for high rollers>: 517 (40.3%)\n"
                                      "- Lounge stage: 150 (11.7%)\n"
                                      "- Rooftop pool: 72 (5.6%)";

// Tiles a player might have drawn: a floor tile of the game's with a symbol laid over it. One name is long, to show
// how a name too long for its card fits.
struct SampleTile {
    std::string_view Name;
    // Ground and Symbol are paths below the assets' art folder, without the .svg ending, which
    // DrawSampleTile adds.
    std::string_view Ground;
    std::string_view Symbol;
};
constexpr std::array<SampleTile, 6> kSampleTiles{{
    {"Cherry felt", "floor/plain_felt", "icons/Cherry_TextIcon"},
    {"Grandma's chequered dance floor", "floor/plain_plum", "icons/Dice_TextIcon"},
    {"Ruby", "floor/plain_burgundy", "icons/Diamond_TextIcon"},
    {"Bell marble", "floor/marble_base", "icons/Bell_TextIcon"},
    {"Lucky clover", "floor/parquet_warm", "icons/Clover_TextIcon"},
    {"Dragon night", "floor/plain_midnight", "icons/Dragon_TextIcon"},
}};

Image DrawSampleTile(const fs::path& assets, const SampleTile& tile) {
    constexpr int kSide = 128;
    // Loads one square piece of art. A missing file and one that cannot be rasterised both throw
    // with the address, so a renamed asset stops the run instead of leaving a blank tile.
    const auto art = [&assets](std::string_view address, int side) {
        const std::optional<std::string> text = ReadFile(assets / "art" / (std::string(address) + ".svg"));
        std::optional<Image> image = text ? RasteriseSvg(*text, {side, side}) : std::nullopt;
        if (!image)
            throw std::runtime_error(fmt::format("no art at {}", address));
        return std::move(*image);
    };
    Image ground = art(tile.Ground, kSide);
    const Image symbol = art(tile.Symbol, 84);
    // Centres the symbol: (128 - 84) / 2 leaves 22 pixels on each side. Since the symbol is
    // smaller than the ground, the loops below stay inside the ground.
    const Vec2Int offset{(ground.Size.x - symbol.Size.x) / 2, (ground.Size.y - symbol.Size.y) / 2};
    for (int y = 0; y < symbol.Size.y; ++y)
        for (int x = 0; x < symbol.Size.x; ++x) {
            const std::uint8_t* over = symbol.At(x, y);
            std::uint8_t* under = ground.At(x + offset.x, y + offset.y);
            const float alpha = over[3] / 255.f;
            for (int channel = 0; channel < 3; ++channel)
                under[channel] = static_cast<std::uint8_t>(over[channel] * alpha + under[channel] * (1.f - alpha));
            // Taking the larger alpha keeps an opaque ground opaque under the symbol's transparent
            // edges.
            under[3] = std::max(under[3], over[3]);
        }
    return ground;
}

// Written before the game starts, which loads them once.
void WriteSampleTiles(const fs::path& data, const fs::path& assets) {
    const fs::path folder = data / "CustomTiles";
    fs::create_directories(folder);
    CustomTileManifest manifest;
    for (std::size_t index = 0; index < kSampleTiles.size(); ++index) {
        // Files are named by position, sample_0.png onwards, so the names in kSampleTiles need not
        // be usable as file names. The manifest is written last, once the pictures it lists exist.
        const std::string file = fmt::format("sample_{}.png", index);
        SavePng(DrawSampleTile(assets, kSampleTiles[index]), folder / file);
        manifest.Entries.push_back({NewGuid(), std::string(kSampleTiles[index].Name), file});
    }
    WriteFileAtomic(folder / "manifest.json", VelmJsonUtility::SerializeToJson(manifest));
}

// The game's assets by links, with the tool's own settings written over two of them.
fs::path SampleAssets(const fs::path& folder) {
    const fs::path source = DefaultAssetsFolder();
    // The iterator gives a directory before its contents, so a subfolder has been made by the time
    // links are put into it. Directories are real ones in the copy and only files are links, which
    // lets single files be replaced below.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = folder / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    for (const auto& [file, text] : {std::pair{"data/menus/links.json", kLinks}, {"data/vote.json", kVote}}) {
        // The link has to go before the file is written. Opening it for writing would follow it
        // and overwrite the game's own asset.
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

// Names each text of the picture just taken that runs past its box.
void ReportOverflows(std::string_view page, Vec2Int size) {
    for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
        std::cerr << fmt::format("{}-{}x{}: '{}' runs past its box\n", page, size.x, size.y, overflow.Text);
}

// As a player presses it: it must be on screen and pressable.
void Press(Game& game, std::string_view id) {
    for (ui::Control* control : Scene::Current().Root().GetAllInChildren<ui::Control>())
        if (control->Id() == id && control->IsActiveAndEnabled() && control->IsInteractable()) {
            control->Submit();
            Step(game, 2);
            // Returns right after the press, so the list of controls, which the press may have
            // made out of date, is not read again. The first match that can be pressed wins.
            return;
        }
    throw std::runtime_error(fmt::format("{} is not there to press", id));
}

template <class Condition>
void StepUntil(Game& game, Condition condition, std::string_view what) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // limit of 600 turns a screen that never comes into an error that names it, rather than an
    // endless wait.
    for (int frame = 0; frame < 600; ++frame) {
        if (condition())
            return;
        game.Step();
    }
    throw std::runtime_error(fmt::format("{} never happened", what));
}

// The floor editor's two windows for the player's own tiles, which this platform does not offer: switched on by
// hand, over a new floor, with the sample tiles.
void ShootCustomTileWindows(Game& game, const fs::path& folder, Vec2Int size) {
    PopupManager::Instance().CloseAllPopups();
    RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // The feature is switched on and the new floor added before the change to the workshop, so
    // both are in place when its panel is looked up and its first button used.
    tiles.OfferCustomTileFeature(true);
    tiles.InsertNewGroundEntry();
    StateManager::Instance().ChangeState<WorkshopState>();
    // Searches the scene anew at each call, since the panel may not be there yet. The conditions
    // below test for null before going further into it.
    const auto hub = [] { return Scene::Current().Root().GetInChildren<WorkshopHubPanel>(); };
    StepUntil(
        game, [&hub] { return hub() && !hub()->Buttons().empty(); }, "The workshop");
    // The wait above ended with a button in the list, so front() has something to return.
    hub()->OnTryEditMap(*hub()->Buttons().front());
    StepUntil(
        game, [&hub] { return hub()->EditorPanel() && hub()->EditorPanel()->IsMapLoaded(); }, "The editor");
    Step(game, 40);
    Shoot(folder, "editor_tiles", size);
    ReportOverflows("editor_tiles", size);

    Press(game, "workshop.editor.mytiles");
    Step(game, 40);
    Shoot(folder, "my_tiles", size);
    ReportOverflows("my_tiles", size);

    Press(game, "workshop.mytiles.create");
    Step(game, 40);
    Shoot(folder, "new_tile", size);
    ReportOverflows("new_tile", size);

    // The look of a chosen picture, which needs a file dialog that the platform does not have.
    TilemapEditorPanel& editor = *hub()->EditorPanel();
    // Needs at least one custom tile, which WriteSampleTiles provided. This has to come before the
    // loop below that empties the list.
    editor.CreateTileWindow().ShowSelectedPng(tiles.GetCustomTiles().front()->GetSprite());
    Step(game, 20);
    Shoot(folder, "new_tile_chosen", size);
    ReportOverflows("new_tile_chosen", size);
    Press(game, "workshop.newtile.close");
    Step(game, 30);

    Press(game, "workshop.editor.mytiles");
    // Presses the delete button at place 0 each time, counting on the remaining tiles to move up.
    // The manager's list decides when to stop, and a button that is missing while tiles remain
    // makes Press throw.
    while (!tiles.GetCustomTiles().empty())
        Press(game, "workshop.mytiles.0.delete");
    Step(game, 40);
    Shoot(folder, "my_tiles_empty", size);
    ReportOverflows("my_tiles_empty", size);
    Press(game, "workshop.mytiles.close");
    Step(game, 30);
}

// A popup that no screen opens, opened by hand, made ready for its picture, shot and taken away.
template <class Popup, class Ready>
void ShootPopup(Game& game, const fs::path& folder, std::string_view page, Vec2Int size, Ready ready) {
    // The popup sits on an object of its own under the scene's root, outside PopupManager, so it
    // is removed by destroying that object and not by closing the active popup.
    SceneObject& object = Scene::Current().Root().AddChild(std::string(page));
    Popup& popup = object.Add<Popup>();
    popup.Initialize();
    popup.Open();
    Step(game, 40);
    // Runs after the popup has had its 40 frames and directly before the picture. A callback whose
    // changes take time to show must step the game itself, as the one for PrestigePopup does.
    ready(popup);
    Shoot(folder, page, size);
    object.Destroy();
    Step(game, 2);
}

void RunSize(const fs::path& folder, Vec2Int size, std::string_view locale) {
    // A fresh identifier in the name gives each run its own data, so saves and settings do not
    // carry over from one size to the next.
    const fs::path scratch = fs::temp_directory_path() / ("velmora-showcase-" + NewGuid());
    fs::create_directories(scratch / "data" / "local");
    // The linked assets come first, because WriteSampleTiles reads its art through them. Both must
    // be finished before the game below is built.
    const fs::path assets = SampleAssets(scratch / "assets");
    WriteSampleTiles(scratch / "data", assets);
    // Without a locale no settings file is written. The doubled braces are fmt's escape for single
    // ones, so "de" ends up as {"LocaleCode":"de"} inside its two outer objects. The stream is a
    // temporary, closed at the end of the statement and so before the game starts.
    if (!locale.empty())
        std::ofstream(scratch / "data" / "local" / "Settings.json", std::ios::binary)
            << fmt::format(R"({{"Localization:0":{{"LocalizationCoreData":{{"LocaleCode":"{}"}}}}}})", locale);
    {
        // The enclosing block ends the game's life before its scratch folder is removed.
        Game game({.Core = {.DataFolder = scratch / "data", .AssetsFolder = assets},
                   .ScreenSize = size,
                   .Window = WindowKind::Offscreen});
        // Steps until the first popup is active, for at most 1200 frames, and carries on either
        // way.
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
        // Added between the two popups, so the preview is pictured before this RAM arrives and the
        // buying form after it.
        CurrencyManager::Instance().AddCurrency(CoinType::RAM, 5);
        ShootPopup<PrestigePopup>(game, folder, "prestige_popup", size, [&game](PrestigePopup& popup) {
            // If the node is not found, the popup is still pictured, just without a hold. The
            // pointer is not released here: ShootPopup destroys the popup in the middle of the
            // hold.
            if (SkillNodePresenter* first = popup.FindNode(1))
                first->OnPointerDown();
            Step(game, 30);
        });

        ui::Canvas& host = ui::Canvas::Create("Showcase", 100);
        // The presenter and this function share the model, so the results written to it further
        // down are the data the hub works with.
        auto model = std::make_shared<Model<VoteHubData>>(
            VoteHubData{.VoteOptions = CommunityVoteManager::Instance().GetVoteOptions()});
        auto hub = std::make_unique<VoteHubPresenter>(model, BuildVoteHubView(host.Object()));
        hub->ShowCommunityHub();
        Step(game, 40);
        Shoot(folder, "vote", size);

        ui::Button& held = hub->ButtonPresenters().at(1)->View().ButtonRef();
        // The button stays down for the 36 frames before the picture. OnUp then ends the hold, so
        // it does not run on into the picture of the results.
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
        // Called by hand once both fields are set, so the view takes the message and the voted
        // state together.
        hub->View().UpdateDisplay(model->Data());
        Step(game, 40);
        Shoot(folder, "vote_results", size);
        // The presenter goes before the canvas, because its view was built on the canvas's object.
        hub.reset();
        host.Object().Destroy();
        Step(game, 2);

        // Comes last because it closes all popups, leaves for the workshop and deletes the sample
        // tiles.
        ShootCustomTileWindows(game, folder, size);
    }
    std::error_code ignored;
    // remove_all deletes symbolic links without following them, so the game's real assets stay. An
    // error is dropped, as a leftover folder should not fail a run whose pictures are already
    // saved.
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
    // A missing locale is passed on as an empty one, which RunSize takes to mean that no settings
    // are to be written.
    for (const Vec2Int size : kSizes)
        RunSize(folder, size, argc == 3 ? argv[2] : "");
    return 0;
}
