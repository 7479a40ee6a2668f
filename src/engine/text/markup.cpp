/*
 * Parses marked-up text in one pass from left to right into pieces that point at entries of a
 * shared style list. Run tries a tag at '<' and an entity at '&'; what neither accepts goes on as
 * plain characters. Open sizes and colours lie on two stacks above the base style, strikes in a
 * counter, and CurrentStyle turns their state into a style index at the moment a piece is added.
 * MarkupTags and StripMarkup run the same parser, so they agree with ParseMarkup on what counts as
 * a tag.
 */
#include "engine/text/markup.hpp"

#include "engine/base/text.hpp"
#include "engine/text/text.hpp"
#include "engine/text/utf8.hpp"

#include <charconv>
#include <cmath>

namespace velmora {
namespace {

// In bytes from '<' up to but not including '>', so at most 199 stand between the brackets; a
// longer tag stays text.
constexpr std::size_t kLongestTag = 200;
constexpr float kSmallestSize = 1.f;
constexpr float kLargestSize = 1000.f;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Unquote(std::string_view value) {
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// A slash may stand inside, as in "ui/coin", but not in front, and two dots in a row are refused
// anywhere, so a name cannot lead out of the folder put before it.
bool IsSpriteName(std::string_view name) {
    if (name.empty() || name.find("..") != name.npos || name.front() == '/')
        return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '/' || c == '.';
    });
}

// A percentage is of the size around the tag: 50% within 40 gives 20, and 50% again within that
// gives 10. The whole value must be a number, so "40px" is refused; from_chars also reads "inf"
// and "nan", which the finite test turns away.
std::optional<float> ParseSize(std::string_view value, float current) {
    value = Unquote(value);
    const bool percent = value.ends_with('%');
    if (percent)
        value.remove_suffix(1);
    float number = 0.f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) ||
        number <= 0.f)
        return std::nullopt;
    return std::clamp(percent ? current * number / 100.f : number, kSmallestSize, kLargestSize);
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

class Parser {
public:
    Parser(MarkupStyle base, const MarkupLookups& lookups, std::vector<std::string>* tags = nullptr)
        : _lookups(lookups), _tags(tags) {
        // These bottom entries are never popped, since Close asks for more than one, so back() has
        // a value throughout.
        _sizes.push_back(base.Size);
        _colors.push_back(base.Fill);
        _result.Styles.push_back(base);
    }

    void Run(std::string_view text, bool literal) {
        for (std::size_t offset = 0; offset < text.size();) {
            if (!literal && text[offset] == '<') {
                // Stopping at another '<' lets a lone one stay text: in "a < b <s>" the first
                // search ends at the second '<', which then starts a tag of its own.
                const std::size_t end = text.find_first_of("<>\n", offset + 1);
                // Apply comes last, because it changes the parser's state as soon as it accepts a
                // tag.
                if (end != text.npos && text[end] == '>' && end - offset <= kLongestTag &&
                    Apply(text.substr(offset + 1, end - offset - 1))) {
                    if (_tags)
                        _tags->push_back(Canonical(text.substr(offset + 1, end - offset - 1)));
                    offset = end + 1;
                    continue;
                }
            } else if (!literal && text[offset] == '&') {
                if (const auto entity = Entity(text.substr(offset))) {
                    Add(entity->first);
                    offset += entity->second;
                    continue;
                }
            }
            Add(DecodeUtf8(text, offset));
        }
    }

    ParsedMarkup Take() { return std::move(_result); }

private:
    // Sprite Name = "Coin" becomes sprite=Coin: the name is lowered and loses its spaces, the
    // value keeps its case.
    static std::string Canonical(std::string_view tag) {
        const std::size_t equals = tag.find('=');
        std::string name(Trim(tag.substr(0, equals)));
        std::ranges::transform(name, name.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        if (name == "spritename")
            name = "sprite";
        return equals == tag.npos ? name : name + "=" + std::string(Unquote(tag.substr(equals + 1)));
    }

    // The length goes back with the character and the result is not read again, so &amp;lt; gives
    // the text &lt; and not '<'.
    static std::optional<std::pair<char32_t, std::size_t>> Entity(std::string_view text) {
        for (const auto& [name, character] : {std::pair{"&lt;", U'<'}, {"&gt;", U'>'}, {"&amp;", U'&'}})
            if (text.starts_with(name))
                return std::pair{character, std::string_view(name).size()};
        return std::nullopt;
    }

    // Carriage returns go with the other controls, so "\r\n" leaves one line break; a tab is kept.
    void Add(char32_t character) {
        if ((character < 0x20 && character != '\n' && character != '\t') || character == 0x7f)
            return;
        _result.Pieces.push_back({character, CurrentStyle()});
    }

    // Compares with the last style alone: a tag pair around nothing adds no entry, while going
    // back to an earlier style adds it anew, as in base, red, base with indices 0, 1, 2.
    int CurrentStyle() {
        const MarkupStyle style{_sizes.back(), _colors.back(), _strikes > 0};
        if (!(_result.Styles.back() == style))
            _result.Styles.push_back(style);
        return static_cast<int>(_result.Styles.size()) - 1;
    }

    bool Apply(std::string_view tag) {
        if (tag.starts_with('/'))
            return Close(tag.substr(1));
        if (EqualsIgnoringCase(tag, "s")) {
            ++_strikes;
            return true;
        }
        const std::size_t equals = tag.find('=');
        const std::string_view name = Trim(tag.substr(0, equals));
        const std::string_view value = equals == tag.npos ? std::string_view{} : tag.substr(equals + 1);
        if (equals == tag.npos)
            return false;
        if (EqualsIgnoringCase(name, "size")) {
            const auto size = ParseSize(value, _sizes.back());
            if (size)
                _sizes.push_back(*size);
            return size.has_value();
        }
        if (EqualsIgnoringCase(name, "color"))
            return OpenColor(Unquote(value));
        if (EqualsIgnoringCase(name, "sprite") || EqualsIgnoringCase(name, "sprite name"))
            return AddSprite(Unquote(value));
        return false;
    }

    bool OpenColor(std::string_view value) {
        if (value.starts_with('#')) {
            const auto color = Color::Parse(value);
            if (color)
                _colors.push_back(*color);
            return color.has_value();
        }
        if (value.empty() || !std::ranges::all_of(value, IsNameCharacter))
            return false;
        const auto named = _lookups.ColorNamed ? _lookups.ColorNamed(value) : std::nullopt;
        // An unknown name still pushes, repeating the current colour, so that its closing tag
        // takes this entry and not an outer one.
        _colors.push_back(named.value_or(_colors.back()));
        return true;
    }

    bool AddSprite(std::string_view name) {
        if (!IsSpriteName(name))
            return false;
        _result.Sprites.push_back(_lookups.SpriteNamed ? _lookups.SpriteNamed(name) : Sprite());
        _result.Pieces.push_back({0, CurrentStyle(), static_cast<int>(_result.Sprites.size()) - 1});
        return true;
    }

    // Sizes, colours and strikes are closed apart from one another, so their tags may overlap. A
    // closing tag with nothing open gives false and stays visible as text.
    bool Close(std::string_view name) {
        name = Trim(name);
        if (EqualsIgnoringCase(name, "s") && _strikes > 0) {
            --_strikes;
            return true;
        }
        if (EqualsIgnoringCase(name, "size") && _sizes.size() > 1) {
            _sizes.pop_back();
            return true;
        }
        if (EqualsIgnoringCase(name, "color") && _colors.size() > 1) {
            _colors.pop_back();
            return true;
        }
        return false;
    }

    const MarkupLookups& _lookups;
    std::vector<std::string>* _tags;
    ParsedMarkup _result;
    std::vector<float> _sizes;
    std::vector<Color> _colors;
    int _strikes = 0;
};

} // namespace

ParsedMarkup ParseMarkup(std::string_view text, bool literal, MarkupStyle base, const MarkupLookups& lookups) {
    Parser parser(base, lookups);
    parser.Run(text, literal);
    return parser.Take();
}

std::vector<std::string> MarkupTags(std::string_view text) {
    std::vector<std::string> tags;
    // The parser keeps a reference to its lookups.
    const MarkupLookups none;
    Parser parser({}, none, &tags);
    parser.Run(text, false);
    return tags;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out.push_back(c);
    }
    return out;
}

// Entities come back as their characters, and sprites leave nothing behind.
std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const MarkupPiece& piece : ParseMarkup(text, false, {}).Pieces)
        if (piece.Sprite < 0)
            AppendUtf8(out, piece.Character);
    return out;
}

} // namespace velmora
