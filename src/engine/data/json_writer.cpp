/*
 * Builds the JSON by appending to _text, the writer's only state. Separate() tells from the last
 * character whether a comma is due, so no nesting is tracked. Keys and values both pass through it
 * before their own text is added, while a closing bracket does not.
 */
#include "engine/data/json_writer.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// JSON has no NaN or infinity, and one such number must not make a whole save unreadable.
template <class Float>
std::string FormatFloat(Float value) {
    return std::isfinite(value) ? fmt::to_string(value) : "0";
}

} // namespace

void JsonWriter::Key(std::string_view key) {
    WritePlain(key);
    _text += ':';
}

void JsonWriter::Raw(std::string_view json) {
    Separate();
    _text += json;
}

void JsonWriter::Open(char bracket) {
    Separate();
    _text += bracket;
}

void JsonWriter::Separate() {
    // A string value that ends in a bracket or colon does not mislead this, since its closing
    // quote comes last.
    if (!_text.empty() && _text.back() != '{' && _text.back() != '[' && _text.back() != ':')
        _text += ',';
}

void JsonWriter::WritePlain(std::int64_t value) {
    Raw(fmt::to_string(value));
}
void JsonWriter::WritePlain(std::uint64_t value) {
    Raw(fmt::to_string(value));
}
void JsonWriter::WritePlain(float value) {
    Raw(FormatFloat(value));
}
void JsonWriter::WritePlain(double value) {
    Raw(FormatFloat(value));
}

void JsonWriter::WritePlain(std::string_view text) {
    const auto isPlain = [](char letter) { return letter >= ' ' && letter <= '~' && letter != '"' && letter != '\\'; };
    if (std::ranges::all_of(text, isPlain)) {
        Open('"');
        _text.append(text) += '"';
    } else {
        // Quotes, backslashes, control characters and anything beyond ASCII come here. Invalid
        // UTF-8 is replaced, where the library's default handler would throw.
        Raw(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

void JsonWriter::WritePlain(Cell cell) {
    BeginObject();
    Member("x", cell.x);
    Member("y", cell.y);
    Member("z", cell.z);
    EndObject();
}

} // namespace velmora
