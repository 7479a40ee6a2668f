// Turns the player's own PNG images, listed in CustomTiles/manifest.json in the data folder, into paintable tiles.
#pragma once

#include "engine/base/event.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class JsonWriter;

struct CustomTileEntry {
    std::string Id;
    std::string DisplayName;
    // A bare name inside the folder; anything with a path in it is refused.
    std::string FileName;
    VELMORA_RECORD(Id, DisplayName, FileName)
};

struct CustomTileManifest {
    std::vector<CustomTileEntry> Entries;
    // Entries that could not be read, as the file holds them: skipped with a warning, and written back by Save, so
    // that mending one by hand brings its tile back.
    std::vector<std::string> UnreadableEntries;

    static std::filesystem::path FolderPath();
    static std::filesystem::path ManifestPath();

    // An empty manifest when the file is missing, empty or unreadable as a whole.
    static CustomTileManifest Load();
    // Creates the folder, and replaces the file whole.
    void Save() const;

    void Read(const DataNode& node);
    void Write(JsonWriter& writer) const;
};

class CustomTileLoader {
public:
    static constexpr int kMaxImageSide = 1024;

    static std::filesystem::path CustomTilesFolder() { return CustomTileManifest::FolderPath(); }
    // A manifest's file name names a file inside the folder, never one beside or above it.
    static bool IsBareFileName(std::string_view fileName);

    // Every valid entry, past the editor's limit too.
    void LoadAll();
    const std::vector<RuntimeTileRef>& GetAll() const { return _customTiles; }
    RuntimeTileRef FindById(std::string_view id) const;
    RuntimeTileRef FindByTileBase(const TileRef& tile) const;
    // Not offered on this platform: reports it and makes nothing.
    RuntimeTileRef RegisterNew(const std::filesystem::path& pngSourcePath, std::string_view displayName);
    // Removes the image and the manifest entry. The tile's picture lives on in maps that still show it.
    void Delete(const RuntimeTileAsset& tile);

    // What the editor's windows compare against.
    int MaxCustomTiles = 128;
    Event<const std::string&> OnError;

private:
    RuntimeTileRef BuildTile(const CustomTileEntry& entry) const;
    void RaiseError(const std::string& message);

    std::map<std::string, RuntimeTileRef, std::less<>> _loadedAssets;
    std::vector<RuntimeTileRef> _customTiles;
};

} // namespace velmora
