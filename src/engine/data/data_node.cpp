/*
 * Gives typed, checked access to a JSON document through small nodes. A node holds a shared
 * pointer to the document and a raw pointer to one value inside it, so it keeps the whole document
 * alive. Parse checks the depth and builds the document, lookups hand out further nodes on it, and
 * the typed reads check what they find through Require. Failures end in a DataError that names the
 * source and, through Fail, the path of the node.
 */
#include "engine/data/data_node.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 64;

// The cast checks nothing: the pointer must be the address of a Json value.
const Json& Of(const void* value) {
    return *static_cast<const Json*>(value);
}

// Copying and printing a document recurse, so depth is refused before a document is built.
bool IsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    // Stops as soon as the limit is passed: 64 nested arrays are accepted, and the 65th opening
    // bracket ends the scan.
    for (std::size_t index = 0; index < text.size() && depth <= kMaxDepth; ++index) {
        const char letter = text[index];
        // Brackets inside a string do not count. A backslash skips the letter after it, so an
        // escaped quote does not end the string.
        if (letter == '"')
            inString = !inString;
        else if (inString)
            index += letter == '\\';
        else
            depth += (letter == '[' || letter == '{') - (letter == ']' || letter == '}');
    }
    return depth > kMaxDepth;
}

// Searched for only when an error needs it, so that reading carries no path along.
std::optional<std::string> PathTo(const Json& from, const Json& target) {
    // Compares addresses, not contents, so two members with equal values still get their own
    // paths. The empty path means found here, unlike nullopt, which means not below this value.
    if (&from == &target)
        return "";
    // The path is put together from the inside out as the calls return, giving for example
    // ".Root.Children[1]".
    if (from.is_structured())
        for (const auto& item : from.items())
            if (const auto rest = PathTo(item.value(), target))
                return (from.is_array() ? "[" + item.key() + "]" : "." + item.key()) + *rest;
    return std::nullopt;
}

} // namespace

struct DataNode::Document {
    // Nodes point into this value, so it must not change once the document is built.
    Json root;
    std::string source;
    DataDialect dialect;
};

DataNode::DataNode(std::shared_ptr<const Document> document, const void* value)
    : _document(std::move(document)), _value(value) {}

DataNode DataNode::Parse(std::string_view text, std::string source, DataDialect dialect) {
    // Made before source is moved into the document, because the catch below still needs it.
    const std::string prefix = source.empty() ? "" : source + ": ";
    if (IsTooDeep(text))
        throw DataError(prefix + "nested too deeply");
    try {
        const auto document = std::make_shared<const Document>(Document{Json::parse(text), std::move(source), dialect});
        return {document, &document->root};
    } catch (const Json::exception& error) {
        throw DataError(prefix + error.what());
    }
}

bool DataNode::IsValid(std::string_view text) {
    // accept checks the syntax without building a document or throwing.
    return !IsTooDeep(text) && Json::accept(text);
}

bool DataNode::IsNull() const {
    return Of(_value).is_null();
}
bool DataNode::IsObject() const {
    return Of(_value).is_object();
}
bool DataNode::IsArray() const {
    return Of(_value).is_array();
}
bool DataNode::IsString() const {
    return Of(_value).is_string();
}
bool DataNode::IsNumber() const {
    return Of(_value).is_number();
}
bool DataNode::IsContent() const {
    return _document->dialect == DataDialect::Content;
}
bool DataNode::Has(std::string_view key) const {
    return Find(key).has_value();
}

// A node that is not an object gives nothing rather than failing, and a member that holds null is
// still found. The search is linear, as ordered_json keeps members in a list in their written
// order.
std::optional<DataNode> DataNode::Find(std::string_view key) const {
    if (IsObject())
        for (const auto& [name, member] : Of(_value).get_ref<const Json::object_t&>())
            if (name == key)
                return DataNode(_document, &member);
    return std::nullopt;
}

DataNode DataNode::operator[](std::string_view key) const {
    if (auto member = Find(key))
        return std::move(*member);
    // Reported on this node, since a missing member has no path of its own. Fail throws, so
    // nothing needs to be returned.
    Fail(fmt::format("lacks the member '{}'", key));
}

std::vector<DataNode> DataNode::Items() const {
    Require(IsArray(), "expected an array");
    std::vector<DataNode> items;
    // The new nodes share the document, so they may outlive the node they came from.
    for (const Json& item : Of(_value))
        items.push_back({_document, &item});
    return items;
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members() const {
    Require(IsObject(), "expected an object");
    std::vector<std::pair<std::string, DataNode>> members;
    for (const auto& [name, member] : Of(_value).get_ref<const Json::object_t&>())
        members.emplace_back(name, DataNode(_document, &member));
    return members;
}

void DataNode::Fail(std::string_view problem) const {
    // Walks the document from its root to find this value. ".Root.Children[1]" loses its leading
    // dot below, and a failure on the root itself has an empty path, which the message leaves out.
    std::string path = PathTo(_document->root, Of(_value)).value_or("");
    if (path.starts_with('.'))
        path.erase(0, 1);
    std::string message;
    for (const std::string& place : {_document->source, path})
        if (!place.empty())
            message += place + ": ";
    throw DataError(message.append(problem));
}

void DataNode::Require(bool condition, std::string_view problem) const {
    if (!condition)
        Fail(problem);
}

std::string DataNode::Dump() const {
    return Of(_value).dump();
}

std::int64_t DataNode::ReadInteger(std::int64_t lowest, std::int64_t highest) const {
    const Json& json = Of(_value);
    Require(json.is_number(), "expected a whole number");
    if (json.is_number_float()) {
        // Designers write big prices as 2.5e9.
        const double number = json.get<double>();
        // 2.5e9 passes as 2500000000, while 2.5 fails.
        Require(number == std::floor(number), "expected a whole number");
        // 2 to the power 63 is the first double above the std::int64_t range, and converting it
        // would be undefined. Its negative is refused as well, though it would fit.
        Require(std::abs(number) < 0x1p63, "is out of range");
    }
    // Checked while still unsigned: 18446744073709551615 would otherwise turn into -1 and could
    // pass the range check below.
    Require(!json.is_number_unsigned() || json.get<std::uint64_t>() <= INT64_MAX, "is out of range");
    const auto value = json.get<std::int64_t>();
    Require(value >= lowest && value <= highest, "is out of range");
    return value;
}

std::uint64_t DataNode::ReadUnsigned(std::uint64_t highest) const {
    const Json& json = Of(_value);
    // Negative and floating-point numbers take the signed path, where the lower bound of 0 refuses
    // negatives and 2.5e9 still works. The limit is capped at INT64_MAX so that its cast cannot
    // turn negative. Values above that cap are thus accepted only when written as plain whole
    // numbers, not as 1e19.
    if (!json.is_number_unsigned())
        return static_cast<std::uint64_t>(
            ReadInteger(0, static_cast<std::int64_t>(std::min<std::uint64_t>(highest, INT64_MAX))));
    const auto value = json.get<std::uint64_t>();
    Require(value <= highest, "is out of range");
    return value;
}

void DataNode::RejectUnknownMembers(std::string_view fieldNames) const {
    Require(IsObject(), "expected an object");
    // Other dialects let unknown members pass, but the node must still be an object.
    if (!IsContent())
        return;
    for (const auto& [key, member] : Members()) {
        bool known = false;
        // TakeFieldName takes names off the front of the list, so each member starts again with a
        // fresh copy. The failure is raised on the member, which puts the unknown key in the path.
        for (std::string_view names = fieldNames; !known && !names.empty();)
            known = TakeFieldName(names) == key;
        member.Require(known, "is not a known field");
    }
}

DataNode DataNode::KeyNode(const std::string& key) const {
    // Object keys are text in JSON, so one made of digits is parsed as a number: "12" gives 12,
    // while "sword" is quoted and escaped first. The result is a document of its own, whose errors
    // name the source but no path.
    const bool isNumber = key.find_first_not_of("-0123456789") == key.npos;
    return Parse(isNumber ? key : Json(key).dump(), _document->source, _document->dialect);
}

void DataNode::ReadPlain(bool& value) const {
    Require(Of(_value).is_boolean(), "expected true or false");
    value = Of(_value).get<bool>();
}

void DataNode::ReadPlain(float& value) const {
    const auto number = As<double>();
    value = static_cast<float>(number);
    // Checked after narrowing, because 1e39 is finite as a double but infinite as a float.
    Require(std::isfinite(value), "is out of range");
}

void DataNode::ReadPlain(double& value) const {
    Require(IsNumber(), "expected a number");
    value = Of(_value).get<double>();
}

void DataNode::ReadPlain(std::string& value) const {
    // Null reads as empty text; numbers and booleans are refused, not converted.
    Require(IsString() || IsNull(), "expected text");
    value = IsNull() ? std::string() : Of(_value).get<std::string>();
}

void DataNode::ReadPlain(Vec2& value) const {
    const auto [x, y] = As<std::array<float, 2>>();
    value = {x, y};
}

void DataNode::ReadPlain(Vec2Int& value) const {
    const auto [x, y] = As<std::array<int, 2>>();
    value = {x, y};
}

void DataNode::ReadPlain(Cell& value) const {
    // Two forms are read: {"x": 3, "z": 1} gives 3, 0, 1, with absent members as 0, and the flat
    // [3, 5] gives 3, 5, 0.
    if (IsObject()) {
        value = {Get("x", 0), Get("y", 0), Get("z", 0)};
        return;
    }
    const auto flat = As<Vec2Int>();
    value = {flat.x, flat.y, 0};
}

void DataNode::ReadPlain(Rect& value) const {
    // The four numbers are two corners, so [0, 1, 4, 3] runs from (0, 1) to (4, 3). Their order is
    // not checked.
    const auto [left, bottom, right, top] = As<std::array<float, 4>>();
    value = {{left, bottom}, {right, top}};
}

void DataNode::ReadPlain(Color& value) const {
    const std::optional<Color> color = Color::Parse(As<std::string>());
    Require(color.has_value(), "expected a colour such as #ffc83d");
    value = *color;
}

} // namespace velmora
