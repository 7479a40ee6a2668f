// The relay through which save files would be mirrored to a cloud. No platform has a provider for it yet.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/tasks/task.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A request for a kind of provider; CloudProviderFactory::Create currently answers each value in
// the same way.
enum class CloudPlatform { Auto = 0, Steam = 1, Fallback = 2 };

// Implementations report a failure by throwing something derived from std::exception, as
// CloudDataService catches nothing else.
class ICloudProvider {
public:
    virtual ~ICloudProvider() = default;

    virtual bool IsCloudEnabled() const = 0;
    virtual Task<> SaveAsync(std::string fileName, std::string payload) = 0;
    virtual Task<std::string> LoadAsync(std::string fileName) = 0;
    virtual Task<> DeleteAsync(std::string fileName) = 0;
};

class FallbackCloudProvider : public ICloudProvider {
public:
    // This answer keeps CloudDataService from calling the three operations below.
    bool IsCloudEnabled() const override { return false; }
    Task<> SaveAsync(std::string fileName, std::string payload) override;
    Task<std::string> LoadAsync(std::string fileName) override;
    Task<> DeleteAsync(std::string fileName) override;
};

namespace CloudProviderFactory {

CloudPlatform DetectPlatform();
std::unique_ptr<ICloudProvider> Create(CloudPlatform selection);

} // namespace CloudProviderFactory

class CloudDataService : public IService {
public:
    explicit CloudDataService(CloudPlatform selection) : _provider(CloudProviderFactory::Create(selection)) {}
    // Takes ownership. The provider must not be null, since it is dereferenced without a check.
    explicit CloudDataService(std::unique_ptr<ICloudProvider> provider) : _provider(std::move(provider)) {}

    bool IsCloudEnabled() const { return _provider->IsCloudEnabled(); }
    Task<std::string> LoadCloud(std::string fileName);
    // The only one that passes a failure on.
    Task<> SyncCloud(std::string fileName, std::string payload);
    // Failed deletions are logged and not passed on, so completion does not mean that every file
    // is gone.
    Task<> ResetCloud(std::vector<std::string> fileNames);

private:
    bool IsEnabledFor(std::string_view action) const;
    // Takes the name by value, so that the coroutine keeps its own copy while it is suspended.
    Task<> DeleteAndLog(std::string fileName);

    std::unique_ptr<ICloudProvider> _provider;
};

} // namespace velmora
