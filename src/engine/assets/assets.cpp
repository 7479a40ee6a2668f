/*
 * Resolves addresses to files under one folder, to registered template builders and to labelled
 * groups. Existence checks go through a table of predicates keyed by asset kind, which the
 * constructor fills for templates and sprites and which SetCatalog can extend. ReadAssetAddress
 * consults that table while data is being read, so builders and catalogs have to be in place
 * before the data that refers to them.
 */
#include "engine/assets/assets.hpp"

#include "engine/base/files.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"

#include <fmt/format.h>

namespace velmora {
namespace fs = std::filesystem;

// Both predicates capture this, so the object has to stay at the same address once it is built.
Assets::Assets(fs::path folder) : _folder(std::move(folder)) {
    SetCatalog(AssetKind::Template, [this](std::string_view address) { return _templates.contains(address); });
    SetCatalog(AssetKind::Sprite, [this](std::string_view address) {
        return fs::exists(PathOf(fmt::format("art/{}.svg", address))) ||
               fs::exists(PathOf(fmt::format("art/{}.png", address)));
    });
}

Assets& Assets::Current() {
    return Engine::Current().GetAssets();
}

std::vector<std::string> Assets::List(std::string_view relativeFolder) const {
    std::vector<std::string> paths;
    std::error_code missing;
    // Given the error code, a folder that can't be opened yields no entries instead of an
    // exception. Directory order is unspecified, hence the sort below.
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(relativeFolder), missing))
        paths.push_back((fs::path(relativeFolder) / entry.path().filename()).generic_string());
    std::ranges::sort(paths);
    return paths;
}

std::string Assets::ReadText(std::string_view relativePath) const {
    if (auto text = ReadFile(PathOf(relativePath)))
        return std::move(*text);
    throw DataError(fmt::format("{}: no such file in {}", relativePath, _folder.string()));
}

DataNode Assets::ReadJson(std::string_view relativePath) const {
    return DataNode::Parse(ReadText(relativePath), std::string(relativePath), DataDialect::Content);
}

void Assets::RegisterTemplate(std::string address, TemplateBuilder builder) {
    // A second builder for the same address replaces the first in place, so a reference obtained
    // earlier from Template then refers to the new one.
    _templates.insert_or_assign(std::move(address), std::move(builder));
}

const TemplateBuilder& Assets::Template(std::string_view address) const {
    const auto found = _templates.find(address);
    if (found == _templates.end())
        throw std::runtime_error(fmt::format("No template has the address '{}'", address));
    return found->second;
}

void Assets::AddLabel(std::string label, std::string address) {
    std::vector<std::string>& addresses = _labels[std::move(label)];
    // Labelling the same address twice changes nothing, so Labelled returns no duplicates.
    if (std::ranges::find(addresses, address) == addresses.end())
        addresses.push_back(std::move(address));
}

std::vector<std::string> Assets::Labelled(std::string_view label) const {
    const auto found = _labels.find(label);
    return found == _labels.end() ? std::vector<std::string>() : found->second;
}

bool Assets::HasData(std::string_view name) const {
    std::error_code ignored;
    return fs::is_regular_file(PathOf(fmt::format("data/{}.json", name)), ignored);
}

bool Assets::Exists(AssetKind kind, std::string_view address) const {
    const auto catalog = _catalogs.find(kind);
    // A kind without a catalog knows no addresses: until SetCatalog is called for Sound, every
    // sound address counts as absent.
    return catalog != _catalogs.end() && catalog->second(address);
}

void Assets::SetCatalog(AssetKind kind, std::function<bool(std::string_view)> contains) {
    _catalogs.insert_or_assign(kind, std::move(contains));
}

SceneObject& Instantiate(std::string_view address, SceneObject* parent) {
    return Assets::Current().Template(address)(parent ? *parent : Scene::Current().Root());
}

std::string ReadAssetAddress(const DataNode& node, AssetKind kind) {
    std::string address = node.As<std::string>();
    if (!address.empty() && !Assets::Current().Exists(kind, address))
        node.Fail(fmt::format("no {} has the address '{}'", EnumName(kind), address));
    return address;
}

} // namespace velmora
