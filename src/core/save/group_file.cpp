/*
 * Converts between the text of a save file and a map from entity key to that entry's JSON. Reading
 * accepts the current object and the older array, and brings both to the same map. Payloads are
 * captured into it one entity at a time, entries of an older file can fill the gaps, and the map
 * is then written out as one object.
 */
#include "core/save/group_file.hpp"

#include "core/save/data_entity.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

std::string EntityKey(const IDataEntity& entity) {
    const VelmEntityData identity = entity.GetEntityData();
    // StableID "bank" with DatabaseID 3 gives "bank:3". Saved entries are found by this text, so a
    // change of format would orphan them.
    return fmt::format("{}:{}", identity.StableID, identity.DatabaseID);
}

std::string TokenText(const std::optional<DataNode>& token, std::string_view absent) {
    if (!token)
        return std::string(absent);
    // A string is taken without its quotes and a number as it is written, so both "3" and 3 give 3
    // in the key.
    return token->IsString() || token->IsNull() ? token->As<std::string>() : token->Dump();
}

// Unwraps a payload that was stored as a string: JSON inside it comes back compact, any other text
// unchanged.
std::string TryParseJsonOrReturnString(const std::string& text) {
    if (IsBlank(text))
        return {};
    try {
        return DataNode::Parse(text).Dump();
    } catch (const DataError&) {
        return text;
    }
}

// Re-written compact, so that the file has no line breaks whatever the entity wrote. A payload that is not JSON is
// stored as a JSON string.
std::string Embed(const std::string& payload) {
    if (payload.empty())
        return "null";
    try {
        return DataNode::Parse(payload).Dump();
    } catch (const DataError&) {
        return ToJson(payload);
    }
}

} // namespace

GroupFile GroupFile::Parse(std::string_view text) {
    GroupFile file;
    if (IsBlank(text))
        return file;
    const DataNode root = DataNode::Parse(text);
    if (!root.IsArray()) {
        for (const auto& [key, entry] : root.Members())
            file._entries[key] = entry.Dump();
        return file;
    }
    for (const DataNode& element : root.Items()) {
        if (element.IsNull())
            continue;
        element.Require(element.IsObject(), "expected an object");
        const auto key = element.Find("key");
        const auto value = element.Find("value");
        const std::string stableId = key ? TokenText(key->Find("StableID"), "") : "";
        // A missing key leaves stableId empty, so the key is not dereferenced here. A skipped
        // element marks the file, which makes the store keep a copy of it; a null element above
        // does not count as lost.
        if (value && !IsBlank(stableId))
            file._entries[stableId + ":" + TokenText(key->Find("DatabaseID"), "0")] = value->Dump();
        else
            file._lostEntries = true;
    }
    return file;
}

std::string GroupFile::PayloadOf(const IDataEntity& entity) const {
    // The "null" stands in for an absent entry, so that both cases take the same path.
    const DataNode entry = DataNode::Parse(_entries.ValueOr(EntityKey(entity), "null"));
    // A legacy entry is the payload itself.
    const DataNode payload = entry.Find(entity.GetPayloadKey()).value_or(entry);
    if (payload.IsNull() || payload.IsString())
        return TryParseJsonOrReturnString(payload.As<std::string>());
    return payload.Dump();
}

void GroupFile::Capture(IDataEntity& entity) {
    const std::string payloadKey = entity.GetPayloadKey();
    OrderedMap<std::string, std::string> payloads;
    // Entities with the same key share one entry under different payload keys. If it holds "coins"
    // and this entity writes "skins", both remain; starting from an empty map would drop "coins".
    if (const std::string* shared = _entries.Find(EntityKey(entity)))
        for (const auto& [key, payload] : DataNode::Parse(*shared).Members())
            payloads[key] = payload.Dump();
    payloads[payloadKey] = Embed(entity.CapturePayload());

    // An entry has the same shape as a file, an object of raw JSON values, so a temporary
    // GroupFile writes it.
    GroupFile entry;
    entry._entries = std::move(payloads);
    _entries[EntityKey(entity)] = entry.Text();
}

void GroupFile::CarryOver(const GroupFile& older) {
    // Works on whole entries: where both files have a key, the entry of this one stands.
    for (const auto& [key, entry] : older._entries)
        if (!_entries.contains(key))
            _entries[key] = entry;
}

std::string GroupFile::Text() const {
    JsonWriter writer;
    writer.BeginObject();
    for (const auto& [key, entry] : _entries) {
        writer.Key(key);
        // The entry is JSON already; written as a string it would be quoted and escaped.
        writer.Raw(entry);
    }
    writer.EndObject();
    return writer.Text();
}

} // namespace velmora
