/*
 * Supplies game services that refuse every request, and the lookup from the game's names to the
 * services' ids. The empty application id makes the Android wrapper's sign-in stop before
 * Authenticate.
 */
#include "core/platform/game_services.hpp"

namespace velmora {
namespace {

class UnconfiguredGameServices final : public IGameServices {
public:
    std::string ApplicationId() const override { return {}; }
    Task<SignInStatus> Authenticate() override { co_return SignInStatus::InternalError; }
    bool IsAuthenticated() const override { return false; }
    UserProfile LocalUser() const override { return {}; }
    Task<bool> ReportProgress(std::string, double) override { co_return false; }
    Task<bool> ReportScore(std::int64_t, std::string) override { co_return false; }
    // A default page carries InternalError, so IsValid is false and it cannot pass for an empty
    // board.
    Task<ScorePage> LoadScores(ScoreQuery) override { co_return ScorePage(); }
    Task<ScorePage> LoadMoreScores(std::string, int) override { co_return ScorePage(); }
    Task<std::vector<UserProfile>> LoadUsers(std::vector<std::string>) override {
        co_return std::vector<UserProfile>();
    }
};

} // namespace

// An empty id counts as missing. The result refers to the map's string or to `name` itself, so
// copy it before either goes away.
const std::string& GameServicesSettings::IdOf(const OrderedMap<std::string, std::string>& ids,
                                              const std::string& name) {
    const std::string* id = ids.Find(name);
    return id && !id->empty() ? *id : name;
}

std::unique_ptr<IGameServices> MakeUnconfiguredGameServices() {
    return std::make_unique<UnconfiguredGameServices>();
}

} // namespace velmora
