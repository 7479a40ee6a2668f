/*
 * Runs start-up as one coroutine that awaits the managers in a fixed order and times each wave. An
 * exception thrown in the waves ends in the catch of InitializeScene, which marks start-up as
 * failed and hands the file at fault to the curtain. Saving is opened by a separate task, started
 * after wave 4 and not awaited. The curtain's handle ties the end together: the run asks the
 * curtain to hide, then waits for the handle to turn empty before sound begins.
 */
#include "app/game_scene_processor.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/display/video_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/platform/platform_service.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/scene.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "menus/vote/community_vote_manager.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

constexpr double kCoinRestoreTimeout = 10.;

// Each runs up to its first wait before the next begins.
Task<> InitializeSideBySide() {
    std::vector<Task<>> tasks;
    // The order of these calls counts: a manager may rely on what an earlier one does before its
    // first wait, but not on that one having finished.
    tasks.push_back(VideoManager::Instance().Initialize());

    tasks.push_back(StatsManager::Instance().Initialize());

    tasks.push_back(TutorialManager::Instance().Initialize());

    tasks.push_back(UpgradesManager::Instance().Initialize());

    tasks.push_back(CurrencyManager::Instance().Initialize());

    tasks.push_back(GraphicsManager::Instance().Initialize());

    tasks.push_back(GameDifficultyManager::Instance().Initialize());

    tasks.push_back(PoopShopManager::Instance().Initialize());

    tasks.push_back(SpecialCharacterManager::Instance().Initialize());

    tasks.push_back(ItemsManager::Instance().Initialize());

    tasks.push_back(GamblerManager::Instance().Initialize());

    tasks.push_back(CoinsManager::Instance().Initialize());

    tasks.push_back(StoryManager::Instance().Initialize());

    tasks.push_back(CommunityVoteManager::Instance().Initialize());

    // This function is no coroutine itself: the managers have already begun during the call, and
    // the caller waits on the combined task.
    return WhenAll(std::move(tasks));
}

} // namespace

Task<> GameSceneProcessor::InitializeScene() {
    const Stopwatch total;
    try {
        // Comes back only after wave 6, so the status turns Ready when the curtain has gone and
        // sound is up, not when the managers are done.
        co_await RunWaves();
        _status = Status::Ready;
        VLog::Log("[GameScene] Initialization complete!");
        WriteTimingsToFile(_timings, total.Milliseconds());
    } catch (const std::exception& error) {
        // Saving stays as it is: closed, unless everything had been restored. A player's build logs this too, since
        // all that the player sees is a curtain that never lifts.
        _status = Status::Failed;
        Log::Error(fmt::format("Failed to initialize GameSceneProcessor: \n{}", error.what()));
        // Kept in a field because the curtain may not exist yet; OnEnable then calls TellThePlayer
        // again, which reads it.
        _failedFile = LoadingPanelProcessor::FileAtFault(error);
        TellThePlayer();
    }
}

Task<> GameSceneProcessor::RunWaves() {
    BeginWave("[GameScene] Wave 1: Core infrastructure");
    ServiceLocator::Instance().Initialize();
    CameraManager::Instance().Initialize();
    EndWave("Wave 1 – Core infrastructure (ServiceLocator + CameraManager)");

    BeginWave("[GameScene] Wave 2: Sync managers");
    InputManager::Instance().Initialize();

    Object().AddChild("PlatformTicker").Add<PlatformTicker>().Initialize();

    StateManager::Instance().Initialize();
    RngManager::Instance().Initialize();

    // Registers the payout bonuses of the skill tree with the reset and the reboot, which would otherwise carry
    // them into the next game.
    PayoutManager::Instance().Initialize();

    AchievementsManager::Instance().Initialize();

    // These three run strictly one after another: the tile manager begins only when the tilemap
    // manager has finished.
    co_await LocalizationManager::Instance().Initialize();
    co_await RuntimeTilemapManager::Instance().Initialize();
    co_await TileManager::Instance().Initialize();

    EndWave("Wave 2 – Sync managers (Input + PlatformTicker + State + Rng + Achievements)");

    BeginWave("[GameScene] Wave 3: Parallel async initialization");
    co_await InitializeSideBySide();
    EndWave(
        "Wave 3 – Parallel async managers (Video + Stats + Tutorial + Upgrades + Currency + Graphics + Difficulty + "
        "PoopShop + SpecialCharacter + Items + Gambler + Coins + Story + CommunityVote + Slots)");
    // Begins only when all of wave 3 has finished. It runs between two waves, so its time counts
    // in the total but in no wave's entry.
    co_await SlotMachinesManager::Instance().Initialize();

    BeginWave("[GameScene] Wave 4: UI + Prestige managers");
    CursorBehavior::Instance().Initialize();

    co_await MuckoMachineManager::Instance().Initialize();

    HudManager::Instance().Initialize();

    PopupManager::Instance().Initialize();

    co_await RebootManager::Instance().Initialize();

    EndWave("Wave 4 – UI + Prestige (Cursor + MuckoMachine + Hud + Popup + Prestige)");
    // Not awaited, so the curtain can lift while coins are still being restored. Standing after
    // the last manager of wave 4, it is never reached when an earlier step throws, which keeps
    // saving closed; a failure in wave 5 or 6 no longer holds it back.
    Start(AllowSavingWhenCoinsRestored());

    // Wave 5 starts its clock by hand instead of through BeginWave, so it is timed without a log
    // line.
    _waveStopwatch = {};
    if (_loadingPanelProcessor)
        _loadingPanelProcessor->StartHiding();
    // Nothing here clears the handle: it turns empty when the panel itself is gone. If no curtain
    // was spawned, the condition holds from the start.
    co_await AsyncWaitHelper::WaitUntil([this] { return !_loadingPanelProcessor; });
    EndWave("Wave 5 – Hide loading screen");

    BeginWave("[GameScene] Wave 6: SoundManager");
    co_await SoundManager::Instance().Initialize();

    CameraManager::Instance().SetActivationAudioListener(true);

    EndWave("Wave 6 – SoundManager + AudioListener");
}

Task<> GameSceneProcessor::AllowSavingWhenCoinsRestored() {
    // Fixed once, before the wait. Begun at 100, the deadline is 110: coins restored at 103 open
    // saving then, and coins still being restored at 110 no longer delay it.
    const double deadline = Time::RealNow() + kCoinRestoreTimeout;
    co_await WaitUntil(
        [deadline] { return !CoinsManager::Instance().IsRestoringCoins() || Time::RealNow() >= deadline; });
    Service<LocalDataService>().AllowSaving();
}

// Called from both the failure and the curtain's arrival, whichever comes second: without a
// curtain it does nothing and leaves the message to OnEnable.
void GameSceneProcessor::TellThePlayer() {
    if (!_loadingPanelProcessor)
        return;
    _loadingPanelProcessor->ShowFailure(_failedFile);
    // The listener comes on only at the end of start-up; the quit button should still be heard.
    CameraManager::Instance().SetActivationAudioListener(true);
}

// All waves share one stopwatch, so they must not nest or overlap: a second BeginWave would
// discard the time of the first.
void GameSceneProcessor::BeginWave(std::string_view logLine) {
    VLog::Log(logLine);
    _waveStopwatch = {};
}

void GameSceneProcessor::EndWave(std::string label) {
    _timings.push_back({std::move(label), _waveStopwatch.Milliseconds()});
}

} // namespace velmora
