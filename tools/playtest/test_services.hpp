// Game services that hold their boards in memory, for the tests and the playtest tool. They know no players until
// someone puts scores in, and they can be told to answer slowly, to refuse sign-in or to fail every request.
#pragma once

#include "core/platform/game_services.hpp"
#include "engine/tasks/task.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora {

class TestGameServices final : public IGameServices {
public:
    struct Behaviour {
        // Real seconds before each answer: a slow network. 0 answers in the same frame.
        float Latency = 0.f;
        bool RefusesSignIn = false;
        // Every request after sign-in answers with an error.
        bool Fails = false;
    };

    struct Row {
        std::string UserId;
        std::string UserName;
        std::int64_t Value = 0;
        bool IsFriend = false;
    };

    TestGameServices() = default;
    explicit TestGameServices(Behaviour behaviour) : _behaviour(behaviour) {}

    // Adds a player's score, or raises the one they have.
    void PutScore(const std::string& boardId, Row row);
    const std::vector<Row>& Board(const std::string& boardId) { return _boards[boardId]; }
    Behaviour& Settings() { return _behaviour; }
    const UserProfile& Me() const { return _me; }
    // In the order they arrived, each once.
    const std::vector<std::string>& ReportedAchievements() const { return _achievements; }
    int ScoreLoads() const { return _scoreLoads; }
    int ProfileLoads() const { return _profileLoads; }

    std::string ApplicationId() const override { return "velmora-test"; }
    Task<SignInStatus> Authenticate() override;
    bool IsAuthenticated() const override { return _signedIn; }
    UserProfile LocalUser() const override { return _signedIn ? _me : UserProfile(); }
    Task<bool> ReportProgress(std::string achievementId, double percent) override;
    Task<bool> ReportScore(std::int64_t score, std::string boardId) override;
    Task<ScorePage> LoadScores(ScoreQuery query) override;
    Task<ScorePage> LoadMoreScores(std::string pageToken, int rows) override;
    Task<std::vector<UserProfile>> LoadUsers(std::vector<std::string> userIds) override;

private:
    Task<> Answer();
    ScorePage Page(const std::string& boardId, bool friendsOnly, std::size_t offset, int rows);

    Behaviour _behaviour;
    UserProfile _me{"test-me", "You"};
    bool _signedIn = false;
    std::map<std::string, std::vector<Row>> _boards;
    std::vector<std::string> _achievements;
    int _scoreLoads = 0;
    int _profileLoads = 0;
};

} // namespace velmora
