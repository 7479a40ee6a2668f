/*
 * Keeps the player's tiles in memory in step with a JSON manifest and the image files beside it.
 * LoadAll reads the manifest and hands its entries to BuildTile, which returns a finished tile or
 * null with a warning, so a bad entry costs only itself. A built tile goes into both a map, for
 * lookup by id, and a list, which keeps manifest order, and the two must change together. Delete
 * works the other way round: the disk first, then both containers.
 */
#include "floor/custom_tiles/custom_tile_loader.hpp"

#include "core/save/data_entity.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/files.hpp"
#include "engine/engine.hpp"
#include "engine/render/image.hpp"

namespace velmora {
namespace {

// A PNG of the largest side that the decoder accepts is far below this; a bigger file is not worth reading.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// How much of a bad entry its warning quotes.
constexpr std::size_t kQuotedEntryLength = 160;

} // namespace

std::filesystem::path CustomTileManifest::FolderPath() {
    return Engine::Current().Options().DataFolder / "CustomTiles";
}

std::filesystem::path CustomTileManifest::ManifestPath() {
    return FolderPath() / "manifest.json";
}

// A failed read is logged and then treated like a file with no text: both give a default manifest
// with no entries.
CustomTileManifest CustomTileManifest::Load() {
    std::optional<std::string> text;
    try {
        text = ReadFile(ManifestPath());
    } catch (const std::exception& error) {
        VLog::LogWarning(fmt::format("[CustomTileLoader] Could not read the manifest: {}", error.what()));
    }
    return text ? VelmJsonUtility::DeserializeFromJson<CustomTileManifest>(*text) : CustomTileManifest{};
}

// Replaces whatever the manifest held before. A null node, a missing "Entries" and a null
// "Entries" all count as an empty list, while a node of another kind than an object is an error
// for the caller.
void CustomTileManifest::Read(const DataNode& node) {
    Entries.clear();
    UnreadableEntries.clear();
    if (node.IsNull())
        return;
    node.Require(node.IsObject(), "expected an object");
    const std::optional<DataNode> entries = node.Find("Entries");
    if (!entries || entries->IsNull())
        return;
    for (const DataNode& item : entries->Items()) {
        // The try sits inside the loop so that a bad entry does not end the reading of those after
        // it.
        try {
            Entries.push_back(item.As<CustomTileEntry>());
        } catch (const DataError& error) {
            // The error names the entry's place in the list and the member at fault.
            std::string quoted = item.Dump();
            // The whole text is stored before the quote is shortened for the log. Write puts this
            // text back into the file, and a cut one would no longer be valid JSON.
            UnreadableEntries.push_back(quoted);
            if (quoted.size() > kQuotedEntryLength)
                quoted = quoted.substr(0, kQuotedEntryLength) + "...";
            VLog::LogWarning(fmt::format("[CustomTileLoader] Skipping a manifest entry that cannot be read, {}: {}",
                                         quoted, error.what()));
        }
    }
}

// Readable entries come first and unreadable ones after them, so a save can change the order: a
// file with good A, bad B and good C is written back as A, C, B.
void CustomTileManifest::Write(JsonWriter& writer) const {
    writer.BeginObject();
    writer.Key("Entries");
    writer.BeginArray();
    for (const CustomTileEntry& entry : Entries)
        writer.Value(entry);
    // These strings are already JSON text, taken from Dump, so they go in raw and not as string
    // values.
    for (const std::string& entry : UnreadableEntries)
        writer.Raw(entry);
    writer.EndArray();
    writer.EndObject();
}

void CustomTileManifest::Save() const {
    // An existing folder is no error here. A folder that cannot be made throws out of Save before
    // the manifest is touched.
    std::filesystem::create_directories(FolderPath());
    WriteFileAtomic(ManifestPath(), VelmJsonUtility::SerializeToJson(*this));
}

// Accepts "lamp.png" and "a..b.png", and refuses "../lamp.png" for its slash. The names "." and
// ".." hold no separator but mean folders, so they need a test of their own.
bool CustomTileLoader::IsBareFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..")
        return false;
    // Both separators, whatever the platform, and no drive letters or stream names either.
    if (fileName.find_first_of("/\\:") != std::string_view::npos)
        return false;
    // A string_view can hold a zero character in its middle, where system calls would end the
    // path, so the name checked here would not be the name opened.
    return fileName.find('\0') == std::string_view::npos;
}

// A second call adds only entries whose ids are not loaded yet, and drops none. Of several entries
// with one id, the first that builds wins; if the first fails, a later one still gets its turn.
void CustomTileLoader::LoadAll() {
    RemoveLeftoverTemporaries(CustomTileManifest::FolderPath(),
                              [](std::string_view target) { return target == "manifest.json"; });
    const CustomTileManifest manifest = CustomTileManifest::Load();
    for (const CustomTileEntry& entry : manifest.Entries) {
        if (entry.Id.empty() || _loadedAssets.contains(entry.Id))
            continue;
        if (RuntimeTileRef tile = BuildTile(entry)) {
            // The map takes a copy of the reference, so the list must come second: it moves the
            // original away.
            _loadedAssets.emplace(entry.Id, tile);
            _customTiles.push_back(std::move(tile));
        }
    }
}

RuntimeTileRef CustomTileLoader::FindById(std::string_view id) const {
    if (id.empty())
        return nullptr;
    // The map's transparent comparison lets the string_view be looked up without building a
    // string.
    const auto found = _loadedAssets.find(id);
    return found == _loadedAssets.end() ? nullptr : found->second;
}

// Walks the list, because the map is keyed by id and knows nothing of the tile a cell holds.
RuntimeTileRef CustomTileLoader::FindByTileBase(const TileRef& tile) const {
    if (!tile)
        return nullptr;
    for (const RuntimeTileRef& custom : _customTiles)
        if (custom->Tile == tile)
            return custom;
    return nullptr;
}

RuntimeTileRef CustomTileLoader::RegisterNew(const std::filesystem::path& /*pngSourcePath*/,
                                             std::string_view /*displayName*/) {
    RaiseError("Custom tile registration is not supported on this platform. PNG file upload requires a desktop build "
               "(Windows / macOS / Linux).");
    return nullptr;
}

void CustomTileLoader::Delete(const RuntimeTileAsset& tile) {
    // Works on a fresh read of the manifest, not on the loaded tiles, so entries that never became
    // tiles, unreadable ones included, are still there when it is saved.
    CustomTileManifest manifest = CustomTileManifest::Load();
    const auto entry = std::ranges::find(manifest.Entries, tile.Id, &CustomTileEntry::Id);
    if (entry == manifest.Entries.end()) {
        VLog::LogWarning(fmt::format(
            "[CustomTileLoader] Attempted to delete tile '{}' but no matching entry was found in the manifest.",
            tile.DisplayName));
        return;
    }
    // An entry that names a file outside the folder loses its entry, but that file is never touched.
    if (IsBareFileName(entry->FileName)) {
        // The error is dropped on purpose: an image that is already gone must not keep its entry
        // in the manifest.
        std::error_code ignored;
        std::filesystem::remove(CustomTilesFolder() / entry->FileName, ignored);
    }
    manifest.Entries.erase(entry);
    manifest.Save();
    // Memory follows only after the save, so an exception from Save leaves the map and the list as
    // they were.
    _loadedAssets.erase(tile.Id);
    std::erase_if(_customTiles, [&tile](const RuntimeTileRef& custom) { return custom->Id == tile.Id; });
}

// Checks the name, then the file's kind, then its size, and only then reads and decodes it.
RuntimeTileRef CustomTileLoader::BuildTile(const CustomTileEntry& entry) const {
    if (RuntimeTileRef loaded = FindById(entry.Id))
        return loaded;
    if (!IsBareFileName(entry.FileName)) {
        VLog::LogWarning(fmt::format("[CustomTileLoader] Skipping '{}': its file name '{}' is not a plain file name.",
                                     entry.DisplayName, entry.FileName));
        return nullptr;
    }
    const std::filesystem::path path = CustomTilesFolder() / entry.FileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        VLog::LogWarning(
            fmt::format("[CustomTileLoader] PNG not found for '{}' at: {}", entry.DisplayName, path.string()));
        return nullptr;
    }
    std::optional<Image> image;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // The size is checked before the read, so that an oversized file is never brought into memory.
    // The limit itself, 16,777,216 bytes, still passes.
    if (!error && bytes <= kMaxFileBytes) {
        try {
            if (const std::optional<std::string> text = ReadFile(path))
                image = DecodePng(*text, kMaxImageSide);
        } catch (const std::exception&) {
            image.reset();
        }
    }
    // The image is unset here if the size was unknown or too large, nothing was read, or the
    // decoder gave nothing or threw. All of these share one warning.
    if (!image || image->Size.x <= 0 || image->Size.y <= 0) {
        VLog::LogWarning(
            fmt::format("[CustomTileLoader] Failed to decode PNG for '{}': {}", entry.DisplayName, path.string()));
        return nullptr;
    }
    auto tile = std::make_shared<RuntimeTileAsset>();
    tile->Id = entry.Id;
    tile->DisplayName = entry.DisplayName;
    tile->PreviewSprite = Sprite::FromImage(std::move(*image));
    // A new Tile object for this asset alone, which is what FindByTileBase compares with.
    tile->Tile = std::make_shared<Tile>(tile->PreviewSprite);
    return tile;
}

// The log line gets the class prefix, while listeners of OnError get the bare message.
void CustomTileLoader::RaiseError(const std::string& message) {
    VLog::LogError("[CustomTileLoader] " + message);
    OnError(message);
}

} // namespace velmora
