/*
 * Turns one key and its value text from an INI section into a slot of `IniValues`. Each kind of
 * section has a table whose rows bind a key to a slot, together with a length limit for text or a
 * parser for numbers. `SetKeyword` finds the row by its exact name, then copies the text or runs
 * the parser on a lower-case copy. Parsers also get the values set so far, because the words
 * allowed for a device subtype depend on the device type.
 */
#include "driver/core/config/ini_keywords.h"

#include <algorithm>
#include <optional>
#include <span>

namespace driver {
namespace {

using V = IniValues;
using Parsed = std::optional<uint16_t>;
using ValueKind = Parsed (*)(std::string_view text, const IniValues& soFar);

// Names must be written in lower case here, because the value is lowered before it is compared.
struct Choice {
    std::string_view name;
    uint16_t value;
};

constexpr Choice kEnable[] = {{"enable", 1}, {"disable", 0}};
constexpr Choice kDateFormats[] = {{"yy:mm:dd", 0}, {"yy/mm/dd", 1}, {"mm:dd:yy", 2},
                                   {"mm/dd/yy", 3}, {"dd:mm:yy", 4}, {"dd/mm/yy", 5}};
constexpr Choice kTimeFormats[] = {{"24", 0}, {"12", 1}};
constexpr Choice kHeaderFormats[] = {{"to", 0}, {"tofrom", 1}};
constexpr Choice kSpeakerModes[] = {{"on", 0}, {"connect", 1}, {"off", 2}};
// `DeviceSubtype` casts these numbers to `DeviceType`, so they must agree with that enumeration.
constexpr Choice kDeviceTypes[] = {{"fujitsu", 1},     {"hayes", 2},  {"class2", 3}, {"intel", 4},    {"biscom", 5},
                                   {"gamma", 6},       {"ccp", 7},    {"canon", 8},  {"class1", 9},   {"ferrari", 10},
                                   {"brooktrout", 11}, {"docit", 12}, {"dce", 13},   {"dialogic", 14}};
// Subtype numbers overlap between device types: 1 is `classic` for Intel but `usrobotics` for
// Class 1. A stored subtype has a meaning only together with `devicetype`.
constexpr Choice kIntelSubtypes[] = {{"classic", 1}, {"australia", 2}, {"200", 3}, {"400", 4}};
constexpr Choice kCcpSubtypes[] = {{"v1", 1}, {"v2", 2}, {"uk", 3}};
constexpr Choice kClass1Subtypes[] = {{"usrobotics", 1}, {"optima24", 2}, {"optima96", 3}, {"intel400e", 4},
                                      {"intel100", 5},   {"nec", 6},      {"lasat", 7},    {"supra", 8},
                                      {"zoomafc", 9},    {"zoomafx", 10}, {"viva", 11}};
constexpr Choice kBrooktroutSubtypes[] = {{"tr112", 1}, {"tr114", 2}};
// The numbers do not rise with the speed: 19200 is 4, but 14400 is 5 and 12000 is 6. Comparing two
// of them does not tell which rate is faster.
constexpr Choice kRates[] = {{"2400", 0},  {"4800", 1},  {"7200", 2}, {"9600", 3},
                             {"19200", 4}, {"14400", 5}, {"12000", 6}};
constexpr Choice kParities[] = {{"none", 0}, {"even", 1}, {"odd", 2}};
constexpr Choice kCountries[] = {{"usa", 0}, {"brd", 2}, {"nz", 252}};
constexpr Choice kDidStarts[] = {{"wink", 0}, {"immediate", 1}};
// With `cts` as the sole word, a section can set the slot to 1 but not back to 0, and later line
// sections inherit the 1.
constexpr Choice kFlowControls[] = {{"cts", 1}};

// The table is a template argument, so each instance is a plain function that fits `ValueKind`.
// The whole text must match: `yy/mm/dd` gives 1, while `yy/mm` is refused.
template <const auto& kChoices>
Parsed OneOf(std::string_view text, const IniValues& /*soFar*/) {
    for (const Choice& choice : kChoices) {
        if (choice.name == text) return choice.value;
    }
    return std::nullopt;
}

template <size_t kBase>
Parsed InBase(std::string_view text, const IniValues& /*soFar*/) {
    uint16_t value = 0;
    for (const char character : text) {
        // For a character outside the list `find` returns `npos`, which is larger than either
        // base. The one test below therefore refuses it, as it refuses `a` to `f` in base 10.
        const size_t digit = std::string_view("0123456789abcdef").find(character);
        if (digit >= kBase) return std::nullopt;
        // In base 16 the text `2f8` runs through 2 and 47 to 760. The cast keeps the low 16 bits,
        // so decimal 65537 is stored as 1. Empty text skips the loop and gives 0.
        value = static_cast<uint16_t>(value * kBase + digit);
    }
    return value;
}

// Only the first letter counts, and its upper-case form is what gets stored: both `t` and `tone`
// give the character code of `T`. Empty text is refused.
Parsed ToneOrPulse(std::string_view text, const IniValues& /*soFar*/) {
    return text.starts_with('t') || text.starts_with('p') ? Parsed(ToUpper(text[0])) : std::nullopt;
}

// Looks at the first character only, so `f` and `f:` both store the code of `F`.
Parsed DriveLetter(std::string_view text, const IniValues& /*soFar*/) {
    return !text.empty() && IsLowerCase(text[0]) ? Parsed(ToUpper(text[0])) : std::nullopt;
}

// Reads the `devicetype` that is in force at this moment, so that key has to come earlier in the
// INI text. Without it the slot is still 0 and any subtype is refused. For Intel, `200` is a name
// with the number 3, not a quantity.
Parsed DeviceSubtype(std::string_view text, const IniValues& soFar) {
    switch (static_cast<DeviceType>(soFar.devicetype)) {
        case DeviceType::Intel: return OneOf<kIntelSubtypes>(text, soFar);
        case DeviceType::Ccp: return OneOf<kCcpSubtypes>(text, soFar);
        case DeviceType::Class1: return OneOf<kClass1Subtypes>(text, soFar);
        case DeviceType::Brooktrout: return OneOf<kBrooktroutSubtypes>(text, soFar);
        default: return std::nullopt;
    }
}

constexpr ValueKind kNumber = InBase<10>;
constexpr ValueKind kHexNumber = InBase<16>;

// A row is either textual or numeric, depending on the constructor, and the members of the other
// sort keep their defaults. `SetKeyword` tells them apart by whether `text` is null.
struct Keyword {
    constexpr Keyword(std::string_view key, ValueKind valueKind, V::Number slot)
        : name(key), kind(valueKind), number(slot) {}
    constexpr Keyword(std::string_view key, size_t room, V::Text slot) : name(key), longest(room), text(slot) {}

    std::string_view name;
    ValueKind kind = nullptr;
    V::Number number = nullptr;
    size_t longest = 0;
    V::Text text = nullptr;
};

// The limits of text rows are counted in characters, without a terminator. The order of the rows
// does not matter as long as no key appears twice, since the first match wins.
constexpr Keyword kSystemKeywordTable[] = {
    {"dialmode", ToneOrPulse, &V::dialmode},
    {"dateformat", OneOf<kDateFormats>, &V::dateformat},
    {"dialtimeout", kNumber, &V::dialtimeout},
    {"fillpage", OneOf<kEnable>, &V::fillpage},
    {"headerformat", OneOf<kHeaderFormats>, &V::headerformat},
    {"dialprefix", 7, &V::dialprefix},
    {"retry", kNumber, &V::retry},
    {"retrydelay", kNumber, &V::retrydelay},
    {"timeformat", OneOf<kTimeFormats>, &V::timeformat},
    {"queuepath", 67, &V::queuepath},
    {"header", OneOf<kEnable>, &V::header},
    {"muxport", kHexNumber, &V::muxport},
    {"commadelay", kNumber, &V::commadelay},
    {"subaddress", OneOf<kEnable>, &V::subaddress},
    {"devicetype", OneOf<kDeviceTypes>, &V::devicetype},
    {"queuesize", kNumber, &V::queuesize},
    {"answerrings", kNumber, &V::answerrings},
    {"speakermode", OneOf<kSpeakerModes>, &V::speakermode},
    {"devicesubtype", DeviceSubtype, &V::devicesubtype},
    {"initstring", 63, &V::initstring},
};

constexpr Keyword kLineKeywordTable[] = {
    {"receive", OneOf<kEnable>, &V::receive},
    {"transmit", OneOf<kEnable>, &V::transmit},
    {"linelengthcomp", kNumber, &V::linelengthcomp},
    {"busydetect", OneOf<kEnable>, &V::busydetect},
    {"dialtonedetect", OneOf<kEnable>, &V::dialtonedetect},
    {"flowcontrol", OneOf<kFlowControls>, &V::flowcontrol},
    {"hostrate", OneOf<kRates>, &V::hostrate},
    {"ioaddr", kHexNumber, &V::ioaddr},
    {"irq", kNumber, &V::irq},
    {"modemrate", OneOf<kRates>, &V::modemrate},
    {"poll", OneOf<kEnable>, &V::poll},
    {"sid", StationId::kMaxLength, &V::sid},
    {"dmachannel", kNumber, &V::dmachannel},
    {"scanlinebytemin", kNumber, &V::scanlinebytemin},
    {"xon", kHexNumber, &V::xon},
    {"reversebitorder", OneOf<kEnable>, &V::reversebitorder},
    {"channelnum", kNumber, &V::channelnum},
    {"dtmfwait", kNumber, &V::dtmfwait},
    {"dtmftone", kNumber, &V::dtmftone},
    {"chassisnum", kNumber, &V::chassisnum},
    {"boardnum", kNumber, &V::boardnum},
    {"networkdrive", DriveLetter, &V::networkdrive},
    {"hostparity", OneOf<kParities>, &V::hostparity},
    {"hoststopbits", kNumber, &V::hoststopbits},
    {"countrycode", OneOf<kCountries>, &V::countrycode},
    {"route", OneOf<kEnable>, &V::route},
    {"diddigitcount", kNumber, &V::diddigitcount},
    {"didstartcode", OneOf<kDidStarts>, &V::didstartcode},
    {"abr", OneOf<kEnable>, &V::abr},
};

// A text value keeps its case and is stored before its length is judged. For `dialprefix`, 7
// characters pass, while 8 return false with the slot already overwritten. A refused number leaves
// its slot untouched.
bool SetKeyword(std::span<const Keyword> table, IniValues& values, std::string_view key, std::string_view value) {
    const auto keyword = std::find_if(table.begin(), table.end(), [&](const Keyword& row) { return row.name == key; });
    if (keyword == table.end()) return false;
    if (keyword->text != nullptr) {
        values.*keyword->text = value;
        return value.size() <= keyword->longest;
    }
    // Quoted values arrive with their capitals, so lowering here lets `"Enable"` match as well.
    std::string lowered(value);
    for (char& character : lowered) character = ToLower(character);
    const Parsed number = keyword->kind(lowered, values);
    if (number) values.*keyword->number = *number;
    return number.has_value();
}

}  // namespace

// Which table is searched decides where a key is legal: `irq` is refused here, and `retry` is
// refused in a line section.
bool SetSystemKeyword(IniValues& values, std::string_view key, std::string_view value) {
    return SetKeyword(kSystemKeywordTable, values, key, value);
}

bool SetLineKeyword(IniValues& values, std::string_view key, std::string_view value) {
    return SetKeyword(kLineKeywordTable, values, key, value);
}

}  // namespace driver
