// Runs one community feature vote: who may vote, posting the vote to a hosted form, remembering the player's choice,
// and reading the published responses back once the session has ended.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class WebRequest;

enum class VoteResult : std::int32_t {
    Success = 0,
    AlreadyVoted = 1,
    SessionNotActive = 2,
    NetworkError = 3,
    InvalidOption = 4,
    Unauthorized = 5,
};

std::string_view VoteResultMessage(VoteResult result);

struct VoteOptionConfigData {
    std::string optionId = "option_1";
    // Shown as it stands, never translated.
    std::string optionName = "New Feature";
    StringRef optionDescription;
    VELMORA_RECORD(optionId, optionName, optionDescription)
};

using UtcTime = std::chrono::system_clock::time_point;

struct VoteSessionConfigData {
    std::string formUrl;
    std::string steamIdFieldId;
    std::string voteChoiceFieldId;
    std::string sessionIdFieldId;
    std::string sessionId = "vote_2026_feature_1";
    std::string sessionTitle = "Next Feature Vote";
    std::int64_t expireTimestamp = 0;
    std::string resultsCsvUrl;
    std::string playerIdColumnName = "Player/Steam ID";
    std::string voteChoiceColumnName = "Vote Choice";
    // A form link of this host is a shortened one, which takes no posted answers; empty checks nothing.
    std::string shortLinkHost;
    std::vector<VoteOptionConfigData> options;
    VELMORA_RECORD(formUrl, steamIdFieldId, voteChoiceFieldId, sessionIdFieldId, sessionId, sessionTitle,
                   expireTimestamp, resultsCsvUrl, playerIdColumnName, voteChoiceColumnName, shortLinkHost, options)

    // Without a timestamp, always a week from now: an unset session never ends.
    UtcTime GetExpireDate(UtcTime now) const;
    void SetExpireDate(UtcTime date);
};

struct VoteEntry {
    std::string sessionId;
    std::string optionId;
    VELMORA_RECORD(sessionId, optionId)
};

struct PlayerVoteData {
    std::vector<VoteEntry> voteEntries;
    std::string lastVoteTime;
    VELMORA_RECORD(voteEntries, lastVoteTime)

    void AddVote(std::string sessionId, std::string optionId);
    bool HasVoted(std::string_view sessionId) const;
    std::optional<std::string> GetVotedOption(std::string_view sessionId) const;
};

using VoteCounts = OrderedMap<std::string, std::int32_t>;
using CsvRows = std::vector<std::vector<std::string>>;

class CommunityVoteManager : public ManagerSingleton<CommunityVoteManager>,
                             public IDataEntity,
                             public IAsyncInitializable {
public:
    explicit CommunityVoteManager(SceneObject& object);

    Task<> Initialize() override;

    bool IsReady() const;
    bool IsVoteActive() const;
    bool HasExpired() const { return !IsVoteActive(); }
    bool HasVoted() const;
    std::optional<std::string> GetPlayerVote() const;
    bool CanVote() const;
    std::vector<VoteOptionConfigData>& GetVoteOptions() { return voteConfig.options; }
    // True while a vote is on its way to the form: a second one is refused until it has landed.
    bool IsSubmitting() const { return _isSubmitting; }

    Task<VoteResult> SubmitVoteAsync(std::string optionId);
    // The winner once the session has ended and the responses could be read; null otherwise.
    Task<std::optional<VoteOptionConfigData>> GetWinnerAsync();
    std::string GetVoteResultMessage() const;
    Task<std::string> GetVoteResultMessageAsync();
    void ClearVoteHistory();

    // Null on any failure.
    Task<std::optional<VoteCounts>> FetchVoteCountsAsync();
    Task<bool> SubmitVoteToBackendAsync(std::string optionId);
    std::optional<VoteCounts> ParseVoteCounts(std::string_view csv) const;
    static CsvRows ParseCsv(std::string_view text);
    int FindHeaderRow(const CsvRows& rows) const;
    static std::string FormatTimeSpan(std::chrono::seconds span);

    VelmEntityData GetEntityData() const override { return {"CommunityVoteManager", 0}; }
    std::string GetDataGroup() const override { return "CommunityVote"; }
    std::string GetPayloadKey() const override { return "VoteData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    VoteSessionConfigData voteConfig;
    // Wall time that the form or the results may take to answer.
    long RequestTimeoutSeconds = 10;
    Event<const VoteOptionConfigData&> OnVoteSubmitted;
    Event<VoteResult, std::string_view> OnVoteSubmissionFailed;

private:
    void CachePlayerId();
    UtcTime GetServerUtcNow() const;
    VoteResult Refuse(VoteResult result, std::string_view warning);
    // The first option with the highest count above 0.
    const VoteOptionConfigData* FindWinner(const VoteCounts& counts) const;
    // False when the request is still running after the time-out.
    static Task<bool> WaitForRequest(const WebRequest* request);

    std::optional<PlayerVoteData> _playerVoteData;
    std::string _cachedPlayerId;
    bool _isInitialized = false;
    bool _isSubmitting = false;
};

} // namespace velmora
