/*
 * Writes a snapshot of the running game as one flat run of JSON members, which Rig::State wraps in
 * an object and parses for the script. Each block looks up its own manager, scene object or engine
 * part and writes what it finds, so blocks do not depend on one another, and a manager needed
 * twice is looked up twice. Where the source of a block is not there, its members are left out, so
 * a script must tell a missing member from a zero. All names share one object, so a new one must
 * differ from the others and from the level, peak, clipped and running that Rig::State adds.
 */
#include "playtest/state.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/display/display_effects.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/display/video_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/states/state_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/jackpot_lights/jackpot_bulbs.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/robot/roomba_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/render/picture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/finale/credits_handler.hpp"
#include "hud/finale/end_game_machine_manager.hpp"
#include "hud/info_tab/info_tab.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/story/story_panel.hpp"
#include "hud/vip_tokens/vip_token_status_popup.hpp"
#include "menus/leaderboard/leaderboard_popup.hpp"
#include "menus/settings/settings_popup.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/mucko_rng_resolver.hpp"
#include "progression/mucko/panel/mucko_machine_panel.hpp"
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <map>

namespace velmora::playtest {

namespace {

// Counts the cells that hold a tile other than the erase tile, which the map stores like any other
// tile although it stands for an empty cell. Without a tile manager or an erase tile, erase is
// null and the first half of the test alone decides.
std::size_t PaintedCells(const Tilemap& map) {
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    const TileRef erase = tiles && tiles->EraseFillTile() ? tiles->EraseFillTile()->Tile : nullptr;
    return static_cast<std::size_t>(
        std::ranges::count_if(map.Tiles(), [&erase](const auto& cell) { return cell.second && cell.second != erase; }));
}

} // namespace

// A script may ask at any moment, so nothing here may create a manager or assume that start-up has finished.
void WriteState(JsonWriter& state) {
    // The writer must already be inside an open object, since only members are written from here
    // on. This first one is written even without a manager, as an empty string.
    const StateManager* states = StateManager::TryInstance();
    state.Member("state", states ? states->GetCurrentStateName() : std::string());
    state.Member("time", Time::Now());
    // The amounts wait for IsInitialized, so a script that reads a gold of 0 sees an empty wallet
    // and not one that is still starting up.
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance(); wallet && wallet->IsInitialized()) {
        state.Member("gold", wallet->GetCurrencyAmount(CoinType::Gold));
        state.Member("poop", wallet->GetCurrencyAmount(CoinType::Poop));
        state.Member("ram", wallet->GetCurrencyAmount(CoinType::RAM));
        state.Member("cosmetic", wallet->GetCurrencyAmount(CoinType::Cosmetic));
    }
    if (const StatsManager* stats = StatsManager::TryInstance(); stats && stats->IsInitialized()) {
        state.Member("spins", stats->GetTotalSpins());
        state.Member("reboots", stats->StatsData().TotalRebootCount.Value());
        state.Member("remodels", stats->StatsData().TotalRemodelCount.Value());
        state.Member("play_time", stats->GetTotalPlayTime());
        // The statistics keep one count for each machine kind, and the script gets their sum: 3 on
        // one kind and 4 on another give 7.
        int jackpots = 0;
        for (const auto& [kind, count] : stats->StatsData().TotalJackpotPerMachine.Value())
            jackpots += count;
        state.Member("jackpots", jackpots);
    }
    if (const AchievementsManager* achievements = AchievementsManager::TryInstance();
        achievements && achievements->IsRestored()) {
        // The ids keep the order of the list, unsorted, unlike machine_cells and skins below. With
        // nothing unlocked, "achievements" is 0 and "unlocked" is an empty string.
        const std::vector<std::string>& unlocked = achievements->AchievementsData().UnlockedAchievementIDs;
        state.Member("achievements", unlocked.size());
        state.Member("unlocked", fmt::format("{}", fmt::join(unlocked, ",")));
        // Whether the unlock's sound plays now.
        if (Mixer* mixer = Engine::Find<Mixer>())
            if (const AudioEvent* sound = AudioEvents::Current().Find("achievement.unlock"))
                state.Member("achievement_sound", std::ranges::any_of(sound->Clips,
                                                                      [mixer](const std::string& clip) {
                                                                          // An event can list several clips, so one of them
                                                                          // sounding is enough for a 1. Without a mixer, or
                                                                          // when the event is not found, the member is left
                                                                          // out instead of being 0.
                                                                          return mixer->IsPlaying(mixer->GetClip(clip));
                                                                      })
                                                      ? 1
                                                      : 0);
    }
    if (const CoinsManager* coins = CoinsManager::TryInstance())
        state.Member("coins", coins->CoinCount());
    // Every level bought of every upgrade, so that a purchase shows.
    if (const UpgradesManager* upgrades = UpgradesManager::TryInstance(); upgrades && upgrades->IsInitialized()) {
        // "upgrades" is a sum of levels and not a number of upgrades: levels of 2, 0 and 5 give 7,
        // and buying one more level of any of the three gives 8.
        int levels = 0;
        for (const BaseUpgradeData* upgrade : upgrades->GetAvailableUpgrades())
            levels += upgrades->GetLevelByDatabaseId(upgrade->DatabaseID);
        state.Member("upgrades", levels);
    }
    if (const SlotMachinesManager* machines = SlotMachinesManager::TryInstance()) {
        // This counts every handle in the list, while the loop below skips empty ones, so
        // machine_cells can name fewer machines than this number.
        state.Member("machines", machines->SpawnedMachines().size());
        // "1@-4,0;2@4,0": each machine's kind and cell, sorted, so that a move or a swap shows.
        std::vector<std::string> cells;
        for (const Handle<SlotMachine>& machine : machines->SpawnedMachines())
            if (machine)
                cells.push_back(
                    fmt::format("{}@{},{}", machine->GetMachineBaseID(), machine->TilePos().x, machine->TilePos().y));
        // Sorting makes the text independent of the order in which the machines were spawned. If
        // the two machines of the example trade places, it reads "1@4,0;2@-4,0". The order is that
        // of text and not of numbers, so "10@0,0" comes before "2@0,0".
        std::ranges::sort(cells);
        state.Member("machine_cells", fmt::format("{}", fmt::join(cells, ";")));
    }
    if (const RoombaManager* robots = RoombaManager::TryInstance()) {
        const auto& spawned = robots->RoombaCharacters();
        // The list can hold empty entries, so its size would not do; only those that still refer
        // to a robot count.
        state.Member("robots", std::ranges::count_if(spawned, [](const auto& robot) { return bool(robot); }));
    }
    if (const SpecialCharacterManager* specials = SpecialCharacterManager::TryInstance())
        state.Member("specials", specials->LiveCharacterCount());
    if (const TileManager* tiles = TileManager::TryInstance()) {
        // The design in the save, and the one the floor really shows once it has loaded.
        state.Member("floor_design", tiles->GetActiveMapID().value_or(""));
        // Null while no floor is active, which gives an empty name. A script that switches the
        // design can therefore watch floor_shown to learn when the new floor is up, as
        // floor_design alone does not tell.
        const TileMapController* shown = tiles->ActiveTileMapController();
        state.Member("floor_shown", shown ? std::string(shown->Object().Name()) : std::string());
        state.Member("floors_unlocked", tiles->Data().UnlockedTileMaps.size());
    }
    if (const GamblerManager* gamblers = GamblerManager::TryInstance()) {
        const auto& spawned = gamblers->SpawnedGamblers();
        state.Member("skins_unlocked", gamblers->CurrentData().UnlockedGamblerSkins.size());
        // "lou:2;pirate:1": the bodies that the regular gamblers wear, sorted.
        std::map<std::string, int> worn;
        // The map adds up gamblers by body id and, being ordered by key, also does the sorting. A
        // gambler without a body id counts under the empty name, so one such gambler puts ":1" at
        // the front of the text.
        for (const GamblerCharacter* gambler : gamblers->GetGamblersByType(GamblerType::DefaultGambler))
            worn[gambler->BodyID().value_or("")] += 1;
        std::vector<std::string> skins;
        for (const auto& [skin, count] : worn)
            skins.push_back(fmt::format("{}:{}", skin, count));
        state.Member("skins", fmt::format("{}", fmt::join(skins, ";")));
        state.Member("gamblers", std::ranges::count_if(spawned, [](const auto& gambler) { return bool(gambler); }));
        // The test for an empty entry must come first, because the list can hold some and the
        // state is read through the entry. "asleep" is therefore never more than "gamblers".
        state.Member("asleep", std::ranges::count_if(spawned, [](const auto& gambler) {
                         return gambler && gambler->CurrentState() == GamblerState::Sleeping;
                     }));
    }
    if (const StatsManager* stats = StatsManager::TryInstance(); stats && stats->IsInitialized()) {
        state.Member("gambler_poops", stats->StatsData().TotalGamblerPoopCount.Value());
        state.Member("gambler_pokes", stats->StatsData().TotalGamblerPokeCount.Value());
        // A whale's spins are not counted as gamblers' spins, so they count here with the player's.
        int gamblerSpins = 0;
        // What is left after taking the gamblers' spins on all machine kinds from the total: with
        // 120 spins in total and gamblers at 30 and 50 on two kinds, player_spins is 40.
        for (const auto& [kind, count] : stats->StatsData().TotalGamblerSpinsPerMachine.Value())
            gamblerSpins += count;
        state.Member("player_spins", stats->GetTotalSpins() - gamblerSpins);
    }
    if (const MuckoMachineManager* mucko = MuckoMachineManager::TryInstance()) {
        state.Member("mucko", std::string(EnumName(mucko->Phase())));
        // Null when there is no result, which makes mucko_matched 0 and mucko_top empty. Neither
        // asks whether the win has been paid, so they go on describing the last result after it is
        // collected, when the mucko_win members are back at 0.
        const MuckoSpinResult* result = mucko->LastSpinResult();
        state.Member("mucko_matched", result ? result->TotalMatchCount() : 0);
        // "Dragon:15": the symbol and length of the longest winning line.
        const MuckoLineResult* top = result && !result->TopPayouts.empty() ? &result->TopPayouts.front() : nullptr;
        // Only the first of the top payouts is read, so this relies on the list having its longest
        // line in front. A line may lack a winning symbol, and then the text is empty as well.
        state.Member("mucko_top", top && top->WinningSymbol
                                      ? fmt::format("{}:{}", top->WinningSymbol->Name, top->MatchCount)
                                      : std::string());
        state.Member("mucko_spins", mucko->GetSpinCount());
        state.Member("mucko_wins", mucko->GetWinCount());
        // The bet that is selected now, as the number of its enum value. The win below is worked
        // out from StakedBet instead, so changing the selection does not by itself change the
        // amounts shown for a win.
        state.Member("mucko_bet", static_cast<int>(mucko->CurrentData().SelectedBetType));
        state.Member("mucko_price", mucko->GetSpinPrice());
        // What the shown win pays in each currency, at the bet it was staked at; 0 without a win to collect.
        std::array<Money, 4> win{};
        // Adds up all lines of the win, since several can pay in the same currency. Lines of 50
        // gold, of 20 gold and of 3 cosmetic tickets come out as 70 gold and 3 cosmetic. A line
        // without a payout adds nothing.
        if (const MuckoSpinResult* result = mucko->LastSpinResult(); result && mucko->HasUnpaidWin())
            for (const MuckoLineResult& line : result->TopPayouts)
                if (line.Payout)
                    for (const MuckoPayoutTrait& trait : line.Payout->GetPayouts(mucko->StakedBet())) {
                        // CoinType serves as the index, so its values have to stay within the four
                        // entries of win. Tickets are added to the cosmetic currency, and a trait
                        // of any other kind is passed over.
                        if (const auto* currency = std::get_if<CurrencyPayoutTrait>(&trait.Kind))
                            win[static_cast<std::size_t>(currency->CurrencyType)] += currency->Amount;
                        else if (const auto* tickets = std::get_if<CosmeticTicketPayoutTrait>(&trait.Kind))
                            win[static_cast<std::size_t>(CoinType::Cosmetic)] += tickets->TicketAmount;
                    }
        state.Member("mucko_win_gold", win[static_cast<std::size_t>(CoinType::Gold)]);
        state.Member("mucko_win_poop", win[static_cast<std::size_t>(CoinType::Poop)]);
        state.Member("mucko_win_ram", win[static_cast<std::size_t>(CoinType::RAM)]);
        state.Member("mucko_win_cosmetic", win[static_cast<std::size_t>(CoinType::Cosmetic)]);
    }
    // Which of the machine's big buttons shows, which table, and how many prizes are falling.
    if (const MuckoMachinePanelView* panel = MuckoMachinePanelView::Current(); panel && panel->IsActive()) {
        // The first active one in this order gives the name, so "spin" wins if more than one is
        // active, and "none" means that all three are hidden. With the panel itself inactive, all
        // three members of this block are missing.
        const char* buttons = panel->MainButtonsHub().IsActive()   ? "spin"
                              : panel->StopSpinButton().IsActive() ? "stop"
                              : panel->ContinueButton().IsActive() ? "continue"
                                                                   : "none";
        state.Member("mucko_buttons", std::string(buttons));
        state.Member("mucko_table", std::string(panel->RewardPanel().IsActive() ? "rewards" : "payouts"));
        state.Member("mucko_props", panel->RewardSpawner().ActiveCount());
    }
    if (HudManager* hud = HudManager::TryInstance(); hud && hud->IsInitialized()) {
        state.Member("hud", std::string(EnumName(hud->CurrentState())));
        const SideHubPresenter& hub = hud->SideHub();
        // The open window is asked for only while the hub is open; otherwise the member says
        // "closed", so that a window left from before cannot pass for an open one. "info" below
        // follows the same rule.
        state.Member("hub", hub.IsOpen() ? std::string(EnumName(hub.CurrentOpenWindow())) : std::string("closed"));
        // "cooldown_spin_all" from 1 when fired to 0 when ready; "skills_running" and "skills_unlocked" count them.
        if (const ActiveSkillsHubPresenter* skills = hud->ActiveSkills()) {
            int running = 0, unlocked = 0;
            for (const ActiveSkillType skill : kActiveSkills) {
                const ActiveSkillData& data = skills->SkillPresenter(skill).Data();
                // Drops the first six characters of the id to get the short name, so every skill's
                // id needs a prefix of exactly that length. An id shorter than six characters
                // makes substr throw.
                state.Member(fmt::format("cooldown_{}", TraitsOf(skill).Id.substr(6)), data.CooldownFillBar);
                // Each flag adds 0 or 1. The two counts are separate, as a skill can be unlocked
                // without running.
                running += data.IsRunning();
                unlocked += !data.IsLocked;
            }
            state.Member("skills_running", running);
            state.Member("skills_unlocked", unlocked);
        }
        InfoTabController& info = hud->InfoTab();
        state.Member("info", info.IsOpen() ? std::string(EnumName(info.InfoTabPresenter()->Data().TabType))
                                           : std::string("closed"));
    }
    // The marquee's show on the layer that shows, "Idle" between wins, and "frenzy" 1 while it burns in frenzy colours.
    if (const JackpotBulbsController* bulbs = JackpotBulbsController::Current()) {
        // The number does two jobs: it picks the animator layer whose show is read, and it is
        // written as bulbs_frenzy. Reading layer 0 during a frenzy would report the show of the
        // layer that is not on display.
        const int layer = bulbs->CurrentState() == JackpotBulbsState::JackpotFrenzy ? 1 : 0;
        state.Member("bulbs_show", std::string(bulbs->Animator().CurrentState(layer)));
        state.Member("bulbs_frenzy", layer);
        state.Member("bulbs_lit", bulbs->Animator().LitCount());
    }
    // The skills' effects as the economy holds them.
    if (const RngManager* rng = RngManager::TryInstance())
        state.Member("frenzy", rng->IsFrenzyActiveNow() ? 1 : 0);
    if (const PayoutManager* payouts = PayoutManager::TryInstance())
        state.Member("double_bet", payouts->IsDoubleBetActiveNow() ? 1 : 0);
    if (const SlotMachinesManager* machines = SlotMachinesManager::TryInstance())
        state.Member("boosted_machines", std::ranges::count_if(machines->SpawnedMachines(), [](const auto& machine) {
                         // Strictly above 1, so a machine at normal speed does not count:
                         // multipliers of 1, 1.5 and 2 give 2 boosted machines. Empty handles are
                         // ruled out first.
                         return machine && machine->SpeedMultiplier() > 1.f;
                     }));
    // The floor the casino stands on: a custom floor's name, and how many of its cells hold more than the erase tile.
    if (const TileManager* ground = TileManager::TryInstance()) {
        const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
        // Looks the active floor up among the custom ones. The result is null when the id belongs
        // to none of them, and "floor" is then empty; a custom floor without a label reads the
        // same, so an empty name does not prove that a built-in floor is shown.
        const RuntimeTilemapData* custom =
            tiles ? tiles->GetTileMapData(ground->Data().ActiveTileMap.value_or("")) : nullptr;
        state.Member("floor", custom ? custom->Label.value_or("") : std::string());
        if (tiles)
            state.Member("custom_floors", tiles->EditorData().CustomTilemaps.size());
        const TileMapController* shown = ground->ActiveTileMapController();
        // Waits for a floor that has loaded and has its tilemap; until then floor_painted is
        // missing, which differs from 0, a floor with nothing painted on it.
        if (shown && shown->GetTilemap())
            state.Member("floor_painted", PaintedCells(*shown->GetTilemap()));
    }
    // Present only while the scene holds an editor panel. Its cells are counted by the same rule
    // as floor_painted, so a script can compare the map being edited with the floor in use.
    if (const TilemapEditorPanel* editor = Scene::Current().Root().GetInChildren<TilemapEditorPanel>()) {
        state.Member("editor_painted", PaintedCells(*editor->Painter().TargetTilemap()));
        state.Member("editor_undo", editor->Painter().UndoCount());
    }
    // The skill tree: how many nodes are bought, whether its panel shows, and values that bought nodes set, which
    // must come out the same after a restart as after the purchase.
    if (const RebootManager* reboot = RebootManager::TryInstance()) {
        state.Member("nodes", reboot->GetUnlockedPrestigeSkillIDs().size());
        // Whether the panel is active is asked first, so a preview is reported only while the tree
        // is on screen.
        state.Member("tree", !reboot->IsPanelActive() ? "closed" : reboot->IsPreviewing() ? "preview" : "reboot");
    }
    // The story page on screen ("none" between pages), what a press on it would do, how many wait behind it, and
    // how many have been read.
    if (const StoryManager* story = StoryManager::TryInstance()) {
        // Null between pages, and both the page and its step then read "none".
        const StoryPanelController* page = story->ActivePanel();
        state.Member("story", page ? EnumName(page->PanelType()) : "none");
        state.Member("story_step", page ? EnumName(page->CurrentStep()) : "none");
        state.Member("story_queue", story->QueuedPanels().size());
        state.Member("story_read", story->ProgressData().StoryPanelStatus.size());
    }
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance()) {
        // These values and the cherry ones below are samples: gold alone among the currencies, and
        // machine kind 1 alone among the machines. A node that changes only another currency or
        // another machine shows in none of them.
        state.Member("gold_keep", wallet->PrestigeKeepPercentages().ValueOr(CoinType::Gold));
        state.Member("gold_boost", wallet->GetCoinBoost(CoinType::Gold));
    }
    if (const PayoutManager* payouts = PayoutManager::TryInstance())
        state.Member("cherry_payout", payouts->GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout));
    if (const SlotMachinesManager* machines = SlotMachinesManager::TryInstance())
        state.Member("cherry_keep", machines->GetMachineKeepOnPrestige(1));
    if (const PoopShopManager* poopShop = PoopShopManager::TryInstance(); poopShop) {
        // The stock of all items together, so 2 of one and 1 of another give 3, and a script
        // cannot tell from it which item was bought.
        int trophies = 0;
        for (const PoopShopItemData& item : poopShop->GetItems())
            trophies += poopShop->GetPoopShopItemStock(item.DatabaseID);
        state.Member("poop_trophies", trophies);
    }
    // The finale: whether the story has opened the last machine, the ending's trophy, how shut the eyes are, and the
    // machine's walk-aways and the credits' place once they are on screen.
    if (const StoryManager* story = StoryManager::TryInstance())
        state.Member("endgame_open", story->IsEndGameMachineActive() ? 1 : 0);
    // Without the wait for IsRestored, an ending reached in an earlier run could read as 0 until
    // the save is in.
    if (const AchievementsManager* achievements = AchievementsManager::TryInstance();
        achievements && achievements->IsRestored())
        state.Member("truth", achievements->IsAchievementUnlocked(EndGameMachineManager::kEndingAchievementId) ? 1 : 0);
    if (const Picture* picture = Engine::Find<Picture>())
        state.Member("eyelids", picture->Effects.Eyelids);
    if (const EndGameMachineManager* machine = Scene::Current().Root().GetInChildren<EndGameMachineManager>())
        state.Member("walk_aways", machine->WalkAwayTryCount());
    // While the credits run this is their scroll position; -1 marks that they have ended, so a
    // script can wait for that value instead of guessing when the last line has passed.
    if (const CreditsHandler* credits = Scene::Current().Root().GetInChildren<CreditsHandler>())
        state.Member("credits", credits->HasEnded() ? -1.f : credits->NormalizedPosition());
    // The jukebox: the song it marks, the one that sounds, and shuffle; the VIP-token popup's shown rows.
    if (SoundManager* sound = SoundManager::TryInstance()) {
        // The manager's index is the song that the jukebox marks and the music controller's is the
        // one that sounds. They are read separately, so a script can see the two differ.
        state.Member("song", sound->GetCurrentMusicIndex());
        state.Member("song_playing", sound->GetMusicController().GetCurrentIndex());
        state.Member("shuffle", sound->GetShufflePreference());
    }
    if (const PopupManager* popups = PopupManager::TryInstance(); popups && popups->IsInitialized())
        if (const VipTokenStatusPopup* vip = popups->GetPopupBaseBehaviour<VipTokenStatusPopup>())
            state.Member("vip_rows", std::ranges::count_if(vip->RowPresenters(),
                                                           [](const auto& row) { return row->View().IsActive(); }));
    if (const PopupManager* popups = PopupManager::TryInstance())
        if (const auto* board = popups->GetPopupBaseBehaviour<LeaderboardPopup>()) {
            state.Member("board_open", board->IsOpen());
            state.Member("board_tab", EnumName(board->CurrentTab()));
            state.Member("board_status", EnumName(board->CurrentStatus()));
            state.Member("board_rows", board->VisibleRows());
            state.Member("board_place", board->LeaderboardPlacement());
            state.Member("board_scroll", board->ListOffset());
            // The top row's name as drawn: a name with tags in it keeps every character.
            const ui::Label& top = board->Row(0).View().NameText();
            // The text and its glyph count go together: if part of a name were taken as a tag and
            // not drawn, the count would fall short of the text's length.
            state.Member("board_top", top.Text());
            state.Member("board_top_glyphs", top.GlyphCount());
        }
    // The settings as the game applies them: the mixer's track volumes, the glass's strength, the options' values.
    if (const SettingsPopup* settings = Scene::Current().Root().GetInChildren<SettingsPopup>())
        state.Member("settings_tab", settings->IsOpen() ? std::string(EnumName(settings->ActiveTab())) : "closed");
    if (const Mixer* mixer = Engine::Find<Mixer>())
        for (const SoundTrack track : {SoundTrack::Master, SoundTrack::Music, SoundTrack::Sfx, SoundTrack::UI})
            state.Member(fmt::format("volume_{}", EnumName(track)), mixer->TrackVolume(track));
    if (const SoundManager* sound = SoundManager::TryInstance())
        state.Member("machine_audio", sound->IsMachineAudioEnabled() ? 1 : 0);
    if (const CrtScreenEffect* crt = Scene::Current().Root().GetInChildren<CrtScreenEffect>())
        state.Member("crt", crt->Level());
    if (const GraphicsManager* graphics = GraphicsManager::TryInstance()) {
        // The switches are written as 1 or 0 and not as true or false, like the other options in
        // this function, so a script compares them as numbers.
        const GraphicsData& options = graphics->GraphicsData();
        state.Member("jackpot_fx", options.IsJackpotEffectsOn ? 1 : 0);
        state.Member("collect_fx", options.IsCoinCollectFeedbackOn ? 1 : 0);
        state.Member("mucko_motion", options.IsMuckoMachineMotionOn ? 1 : 0);
        state.Member("font_scaling", options.IsFontScalingOn ? 1 : 0);
        // How much the reading texts on screen grew as drawn, after any shrinking to fit their boxes: the least of
        // them, so that one text the option leaves small shows.
        std::optional<float> growth;
        for (const FontScaleHandler* handler : Scene::Current().Root().GetAllInChildren<FontScaleHandler>()) {
            const ui::Label* label = handler->Object().Get<ui::Label>();
            // Leaves out texts that nobody can see, whether empty, inactive or fully transparent,
            // since their size would say nothing about the screen. The last test keeps the
            // division below from a normal size of zero.
            if (!label || label->Text().empty() || !handler->Object().IsActiveInHierarchy() ||
                label->GetBox().AlphaInHierarchy() <= 0.f || handler->NormalSize() <= 0.f)
                continue;
            const float grew = label->LaidFontSize() / handler->NormalSize();
            // The first text that counts sets the minimum through value_or, and later ones can
            // only lower it. Sizes of 30 over a normal 24 and of 24 over 24 give 1.25 and 1, so
            // prose_growth is 1.
            growth = std::min(growth.value_or(grew), grew);
        }
        // With no such text on screen there is nothing to measure, and the member is missing
        // instead of being 0 or 1.
        if (growth)
            state.Member("prose_growth", *growth);
        state.Member("visual_cursor", options.IsVisualCursorOn ? 1 : 0);
    }
    if (const CursorBehavior* cursor = CursorBehavior::TryInstance()) {
        state.Member("haptics", cursor->Preferences().HapticFeedbackEnabled ? 1 : 0);
        state.Member("pad_speed", cursor->Preferences().Sensitivity);
    }
    if (const UpgradesManager* upgrades = UpgradesManager::TryInstance(); upgrades && upgrades->IsInitialized())
        state.Member("hide_maxed", upgrades->IsHidingMaxedOnes() ? 1 : 0);
    if (const LocalizationManager* localization = LocalizationManager::TryInstance();
        localization && localization->IsInitialized())
        state.Member("locale", localization->GetLocale());
    // The settings can still be missing when the manager is already there, so both are tested
    // before the frame rate is read.
    if (VideoManager* video = VideoManager::TryInstance(); video && video->CurrentVideoSettingsData())
        state.Member("fps_cap", video->CurrentVideoSettingsData()->TargetFrameRate);
    // Input is read without a test, like the time at the top, so the engine has to be running.
    // Rig::State makes sure of that by calling Running first and by skipping this function once
    // the game has quit.
    state.Member("pointer_x", Input::Current().GetPointer().Position.x);
    state.Member("pointer_y", Input::Current().GetPointer().Position.y);
    // The control that a key or pad press would work, so that a script can walk a screen without a pointer.
    if (const Ui* ui = Engine::Find<Ui>())
        state.Member("focus", ui->FocusedControl() ? ui->FocusedControl()->Id() : std::string());
    // The camera's place and size as the picture uses them, so a script can tell a view that moved
    // from one that zoomed.
    if (const Picture* picture = Engine::Find<Picture>()) {
        state.Member("camera_x", picture->View.Position.x);
        state.Member("camera_y", picture->View.Position.y);
        state.Member("camera_size", picture->View.OrthoSize);
    }
}

} // namespace velmora::playtest
