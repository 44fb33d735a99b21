#include "platform/mci/command_parser.h"

#include <array>
#include <charconv>
#include <span>
#include <vector>

#include "platform/mci/errors.h"

namespace zarvi::mci {
namespace {

// What a keyword sets in the Command, and what argument follows it.
enum class Field { Notify, Wait, From, To, Alias, Type, Item, Seek, SysName };

struct Keyword {
    std::string_view phrase; // one to four blank-separated words
    Field field;
    Item item = Item::None;
    SeekTarget seek = SeekTarget::None;
};

// How the first word after the verb is read.
enum class Target { Device, Path, All };

struct VerbSpec {
    std::string_view name;
    Verb verb;
    Target target;
    bool needsItem;
    std::span<const Keyword> keywords;
};

constexpr Keyword kNotify{"notify", Field::Notify};
constexpr Keyword kWait{"wait", Field::Wait};

constexpr std::array kOpenWords{kNotify, kWait, Keyword{"alias", Field::Alias},
                                Keyword{"type", Field::Type}, Keyword{"shareable", Field::Wait}};
constexpr std::array kPlainWords{kNotify, kWait};
constexpr std::array kPlayWords{kNotify, kWait, Keyword{"from", Field::From},
                                Keyword{"to", Field::To}};
constexpr std::array kSeekWords{kNotify, kWait,
                                Keyword{"to start", Field::Seek, Item::None, SeekTarget::Start},
                                Keyword{"to end", Field::Seek, Item::None, SeekTarget::End},
                                Keyword{"to", Field::Seek, Item::None, SeekTarget::Position}};
constexpr std::array kSetWords{
    kNotify,
    kWait,
    Keyword{"time format milliseconds", Field::Item, Item::TimeFormatMilliseconds},
    Keyword{"time format ms", Field::Item, Item::TimeFormatMilliseconds},
    Keyword{"time format samples", Field::Item, Item::TimeFormatSamples},
    Keyword{"time format frames", Field::Item, Item::TimeFormatFrames},
    Keyword{"time format bytes", Field::Item, Item::TimeFormatBytes}};
constexpr std::array kStatusWords{kNotify,
                                  kWait,
                                  Keyword{"mode", Field::Item, Item::Mode},
                                  Keyword{"time format", Field::Item, Item::TimeFormat},
                                  Keyword{"position", Field::Item, Item::Position},
                                  Keyword{"length", Field::Item, Item::Length},
                                  Keyword{"samplespersec", Field::Item, Item::SamplesPerSec},
                                  Keyword{"bitspersample", Field::Item, Item::BitsPerSample},
                                  Keyword{"channels", Field::Item, Item::Channels},
                                  Keyword{"bytespersec", Field::Item, Item::BytesPerSec},
                                  Keyword{"format tag", Field::Item, Item::FormatTag},
                                  Keyword{"alignment", Field::Item, Item::Alignment},
                                  Keyword{"tempo", Field::Item, Item::Tempo},
                                  Keyword{"port", Field::Item, Item::Port},
                                  Keyword{"ready", Field::Item, Item::Ready}};
constexpr std::array kInfoWords{kNotify,
                                kWait,
                                Keyword{"product", Field::Item, Item::Product},
                                Keyword{"output", Field::Item, Item::Output},
                                Keyword{"name", Field::Item, Item::Name},
                                Keyword{"copyright", Field::Item, Item::Copyright},
                                Keyword{"video algorithm", Field::Item, Item::VideoAlgorithm},
                                Keyword{"video quality", Field::Item, Item::VideoQuality}};
constexpr std::array kCapabilityWords{kNotify,
                                      kWait,
                                      Keyword{"device type", Field::Item, Item::DeviceType},
                                      Keyword{"can play", Field::Item, Item::CanPlay},
                                      Keyword{"has audio", Field::Item, Item::HasAudio},
                                      Keyword{"has video", Field::Item, Item::HasVideo}};
constexpr std::array kSysinfoWords{Keyword{"quantity", Field::Item, Item::Quantity},
                                   Keyword{"name", Field::SysName, Item::SysName}};

constexpr std::array kVerbs{
    VerbSpec{"open", Verb::Open, Target::Path, false, kOpenWords},
    VerbSpec{"close", Verb::Close, Target::Device, false, kPlainWords},
    VerbSpec{"play", Verb::Play, Target::Device, false, kPlayWords},
    VerbSpec{"pause", Verb::Pause, Target::Device, false, kPlainWords},
    VerbSpec{"resume", Verb::Resume, Target::Device, false, kPlainWords},
    VerbSpec{"stop", Verb::Stop, Target::Device, false, kPlainWords},
    VerbSpec{"seek", Verb::Seek, Target::Device, false, kSeekWords},
    VerbSpec{"set", Verb::Set, Target::Device, true, kSetWords},
    VerbSpec{"status", Verb::Status, Target::Device, true, kStatusWords},
    VerbSpec{"info", Verb::Info, Target::Device, true, kInfoWords},
    VerbSpec{"capability", Verb::Capability, Target::Device, true, kCapabilityWords},
    VerbSpec{"sysinfo", Verb::Sysinfo, Target::All, true, kSysinfoWords}};

struct Token {
    std::string text;
    bool quoted = false;
};

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits at blanks; a double-quoted run is one token, kept verbatim but for a doubled double
// quote inside it, which stands for one (see quotedName).
int tokenize(std::string_view text, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            Token token{std::string(), true};
            for (++i;; ++i) {
                if (i >= text.size()) return err::kNoClosingQuote;
                if (text[i] != '"') {
                    token.text += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    token.text += '"';
                    ++i;
                } else {
                    break;
                }
            }
            out.push_back(std::move(token));
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        out.push_back({std::string(text.substr(start, i - start)), false});
    }
    return 0;
}

// Number of tokens from `at` that spell `phrase`, or 0 when they do not.
std::size_t matchPhrase(std::string_view phrase, const std::vector<Token>& tokens, std::size_t at) {
    std::size_t used = 0;
    while (!phrase.empty()) {
        const std::size_t blank = phrase.find(' ');
        const std::string_view word = phrase.substr(0, blank);
        if (at + used >= tokens.size() || tokens[at + used].quoted ||
            !equalsNoCase(tokens[at + used].text, word))
            return 0;
        ++used;
        phrase = blank == std::string_view::npos ? std::string_view{} : phrase.substr(blank + 1);
    }
    return used;
}

int readNumber(const std::vector<Token>& tokens, std::size_t at, std::int64_t& value) {
    if (at >= tokens.size()) return err::kMissingParameter;
    const std::string& t = tokens[at].text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty() || value < 0)
        return err::kBadInteger;
    return 0;
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

ParseResult parseCommand(std::string_view text) {
    ParseResult r;
    std::vector<Token> tokens;
    if ((r.error = tokenize(text, tokens))) return r;
    if (tokens.empty()) return {err::kMissingCommandString, {}};

    const VerbSpec* spec = nullptr;
    for (const VerbSpec& v : kVerbs)
        if (!tokens[0].quoted && equalsNoCase(tokens[0].text, v.name)) spec = &v;
    if (!spec) return {err::kUnrecognizedCommand, {}};

    Command& c = r.command;
    c.verb = spec->verb;
    if (tokens.size() < 2)
        return {spec->target == Target::Path ? err::kFilenameRequired : err::kMissingDeviceName, c};
    c.device = tokens[1].text;
    if (spec->target == Target::All && !equalsNoCase(c.device, "all"))
        return {err::kUnsupportedFunction, c};

    std::size_t seen = 0; // bit per Field, to refuse a keyword given twice
    for (std::size_t i = 2; i < tokens.size();) {
        const Keyword* best = nullptr;
        std::size_t bestLength = 0;
        for (const Keyword& k : spec->keywords) {
            const std::size_t n = matchPhrase(k.phrase, tokens, i);
            if (n > bestLength) best = &k, bestLength = n;
        }
        if (!best) return {err::kUnrecognizedKeyword, c};
        i += bestLength;
        const std::size_t bit = std::size_t(1) << int(best->field);
        if (seen & bit) return {err::kDuplicateFlags, c};
        seen |= bit;
        std::int64_t n = 0;
        switch (best->field) {
        case Field::Notify:
            c.notify = true;
            break;
        case Field::Wait:
            if (best->phrase == "wait") c.wait = true;
            break;
        case Field::From:
        case Field::To:
            if ((r.error = readNumber(tokens, i++, n))) return r;
            (best->field == Field::From ? c.from : c.to) = n;
            break;
        case Field::Alias:
        case Field::Type:
            if (i >= tokens.size()) return {err::kMissingStringArgument, c};
            (best->field == Field::Alias ? c.alias : c.type) = tokens[i++].text;
            break;
        case Field::Item:
            c.item = best->item;
            break;
        case Field::Seek:
            c.seek = best->seek;
            if (c.seek == SeekTarget::Position) {
                if ((r.error = readNumber(tokens, i++, n))) return r;
                c.to = n;
            }
            break;
        case Field::SysName:
            c.item = Item::SysName;
            if ((r.error = readNumber(tokens, i++, n))) return r;
            c.number = n;
            break;
        }
    }
    if ((seen & (std::size_t(1) << int(Field::Item))) && (seen & (1u << int(Field::SysName))))
        return {err::kDuplicateFlags, c};
    if (spec->needsItem && c.item == Item::None) return {err::kMissingParameter, c};
    if (c.verb == Verb::Seek && c.seek == SeekTarget::None) return {err::kMissingParameter, c};
    return r;
}

} // namespace zarvi::mci
