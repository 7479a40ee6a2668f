// What a phone's game services must offer. A port implements it and adds it to the engine before the game boots.
#pragma once

#include "engine/base/ordered_map.hpp"
#include "engine/data/record.hpp"
#include "engine/engine.hpp"
#include "engine/tasks/task.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class SignInStatus { Success, InternalError, Canceled };
enum class ResponseStatus { Success, InternalError, NotAuthorized, Timeout };

struct UserProfile {
    std::string Id;
    std::string UserName;
};

struct PlayerScore {
    std::string UserId;
    int Rank = 0;
    std::int64_t Value = 0;
};

struct ScoreQuery {
    std::string BoardId;
    int Rows = 1;
    bool FriendsOnly = false;
    // Otherwise from the top.
    bool CenteredOnPlayer = false;
};

struct ScorePage {
    ResponseStatus Status = ResponseStatus::InternalError;
    std::vector<PlayerScore> Scores;
    // 0 when not given.
    std::size_t ApproximateCount = 0;
    std::optional<std::string> NextPageToken;
    std::optional<PlayerScore> OwnScore;

    bool IsValid() const { return Status == ResponseStatus::Success; }
};

// data/game_services.json: the services' own ids for the game's boards and achievements. A name without one is sent
// as the game calls it.
struct GameServicesSettings {
    OrderedMap<std::string, std::string> BoardIds;
    OrderedMap<std::string, std::string> AchievementIds;
    VELMORA_RECORD(BoardIds, AchievementIds)

    static const std::string& IdOf(const OrderedMap<std::string, std::string>& ids, const std::string& name);
};

// Scores are all-time. Every task resumes on the main thread.
class IGameServices : public System {
public:
    // Empty when the build is not configured for the services; nothing else is called then.
    virtual std::string ApplicationId() const = 0;

    virtual Task<SignInStatus> Authenticate() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual UserProfile LocalUser() const = 0;

    virtual Task<bool> ReportProgress(std::string achievementId, double percent) = 0;
    virtual Task<bool> ReportScore(std::int64_t score, std::string boardId) = 0;
    virtual Task<ScorePage> LoadScores(ScoreQuery query) = 0;
    virtual Task<ScorePage> LoadMoreScores(std::string pageToken, int rows) = 0;
    virtual Task<std::vector<UserProfile>> LoadUsers(std::vector<std::string> userIds) = 0;
};

// The desktop's: not configured, and refusing everything.
std::unique_ptr<IGameServices> MakeUnconfiguredGameServices();

} // namespace velmora
