// Finds content by address: files under the assets folder, and the templates that build scene objects.
#pragma once

#include "engine/base/text.hpp"
#include "engine/data/data_node.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace velmora {

class SceneObject;

enum class AssetKind { Sprite, Sound, String, Template };

// Builds one new object under the parent and returns it.
using TemplateBuilder = std::function<SceneObject&(SceneObject& parent)>;

class Assets {
public:
    explicit Assets(std::filesystem::path folder);

    static Assets& Current();

    std::filesystem::path PathOf(std::string_view relativePath) const { return _folder / relativePath; }
    // The files or folders directly inside a folder, as sorted paths relative to the assets folder.
    std::vector<std::string> List(std::string_view relativeFolder) const;
    // These throw an error that names the file.
    std::string ReadText(std::string_view relativePath) const;
    DataNode ReadJson(std::string_view relativePath) const;

    // data/<name>.json read as a T, once for each run. The reference lasts as long as the engine.
    template <class T>
    const T& Data(std::string_view name) {
        std::shared_ptr<const void>& slot = _data[{typeid(T), std::string(name)}];
        if (!slot)
            slot = std::make_shared<const T>(ReadJson("data/" + std::string(name) + ".json").As<T>());
        return *static_cast<const T*>(slot.get());
    }

    void RegisterTemplate(std::string address, TemplateBuilder builder);
    // Throws when there is no such template.
    const TemplateBuilder& Template(std::string_view address) const;

    // A label gathers addresses of any kind, so that a set can be loaded without naming each one.
    void AddLabel(std::string label, std::string address);
    // In the order they were labelled.
    std::vector<std::string> Labelled(std::string_view label) const;
    // Whether data/<name>.json is there.
    bool HasData(std::string_view name) const;

    bool Exists(AssetKind kind, std::string_view address) const;
    // Lets the system that owns a kind of asset say which addresses it knows.
    void SetCatalog(AssetKind kind, std::function<bool(std::string_view)> contains);

private:
    std::filesystem::path _folder;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _data;
    std::map<std::string, TemplateBuilder, std::less<>> _templates;
    std::map<AssetKind, std::function<bool(std::string_view)>> _catalogs;
    std::map<std::string, std::vector<std::string>, std::less<>> _labels;
};

template <class T>
const T& LoadData(std::string_view name) {
    return Assets::Current().Data<T>(name);
}

// Without a parent the new object stands at the top of the scene.
SceneObject& Instantiate(std::string_view address, SceneObject* parent = nullptr);

std::string ReadAssetAddress(const DataNode& node, AssetKind kind);

// An address in a data file, checked when the file is read. It may be empty.
template <AssetKind Kind>
struct AssetRef : std::string {
    using std::string::string;
    AssetRef(std::string address) : std::string(std::move(address)) {}

    void Read(const DataNode& node) { assign(ReadAssetAddress(node, Kind)); }
};

using SpriteRef = AssetRef<AssetKind::Sprite>;
using SoundRef = AssetRef<AssetKind::Sound>;
using StringRef = AssetRef<AssetKind::String>;
using TemplateRef = AssetRef<AssetKind::Template>;

} // namespace velmora
