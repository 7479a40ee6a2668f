/*
 * Passes save texts to a provider and shields the callers from its absence. Requests first check
 * whether the cloud is enabled, then the provider's exceptions are caught and logged. With the
 * fallback provider that check fails, so its own methods are reached only by code that calls it
 * directly.
 */
#include "core/save/cloud_data_service.hpp"

#include "core/utility/vlog.hpp"
#include "engine/tasks/wait.hpp"

namespace velmora {
namespace {

void WarnNoProvider(std::string_view operation) {
    VLog::LogWarning(fmt::format("FallbackCloudProvider: {} called, but no cloud provider is configured.", operation));
}

} // namespace

Task<> FallbackCloudProvider::SaveAsync(std::string, std::string) {
    co_return WarnNoProvider("SaveAsync");
}

Task<std::string> FallbackCloudProvider::LoadAsync(std::string) {
    WarnNoProvider("LoadAsync");
    co_return std::string();
}

Task<> FallbackCloudProvider::DeleteAsync(std::string) {
    co_return WarnNoProvider("DeleteAsync");
}

CloudPlatform CloudProviderFactory::DetectPlatform() {
#ifdef __ANDROID__
    return CloudPlatform::Fallback;
#else
    return CloudPlatform::Steam;
#endif
}

// The selection has no effect here: whatever the value, the result is the fallback, whose cloud is
// off.
std::unique_ptr<ICloudProvider> CloudProviderFactory::Create(CloudPlatform) {
    return std::make_unique<FallbackCloudProvider>();
}

bool CloudDataService::IsEnabledFor(std::string_view action) const {
    if (!IsCloudEnabled())
        VLog::LogWarning(
            fmt::format("CloudDataService: Cloud is not enabled for this platform/account. Skipping {}.", action));
    return IsCloudEnabled();
}

// A disabled cloud, an empty name and a failed load all give empty text, so a caller cannot tell
// them apart.
Task<std::string> CloudDataService::LoadCloud(std::string fileName) {
    std::string text;
    try {
        if (IsEnabledFor("load") && !fileName.empty())
            text = co_await _provider->LoadAsync(fileName);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("CloudDataService: Failed to load '{}': {}", fileName, error.what()));
    }
    co_return text;
}

Task<> CloudDataService::SyncCloud(std::string fileName, std::string payload) {
    if (!IsEnabledFor("sync") || fileName.empty() || payload.empty())
        co_return;
    try {
        co_await _provider->SaveAsync(fileName, payload);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("CloudDataService: Failed to sync '{}': {}", fileName, error.what()));
        // Thrown on so that LocalDataService::SyncCloudAndTrack keeps the text pending and tries
        // again in a later cycle.
        throw;
    }
}

// Collects one task per non-empty name and waits for them together. With the cloud off the list
// stays empty, and there is nothing to wait for.
Task<> CloudDataService::ResetCloud(std::vector<std::string> fileNames) {
    std::vector<Task<>> deletions;
    if (IsEnabledFor("reset"))
        for (const std::string& fileName : fileNames)
            if (!fileName.empty())
                deletions.push_back(DeleteAndLog(fileName));
    return WhenAll(std::move(deletions));
}

Task<> CloudDataService::DeleteAndLog(std::string fileName) {
    // Caught per file, so that one failed deletion does not fail the combined task of ResetCloud.
    try {
        co_await _provider->DeleteAsync(fileName);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("CloudDataService: Failed to delete '{}' from cloud: {}", fileName, error.what()));
    }
}

} // namespace velmora
