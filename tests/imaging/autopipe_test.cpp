#include <unistd.h>

#include <map>

#include "tests/imaging/imaging_test.h"

namespace imaging {
namespace {

using kit::Message;
using List = std::vector<std::pair<uint16_t, int32_t>>;

formats::Bytes Packed(const List& list) {
    formats::Bytes bytes;
    formats::Append(bytes, formats::BytesOf(formats::Le<int16_t>(list.size())));
    for (const auto& entry : list) {
        formats::Append(bytes, formats::BytesOf(formats::Le(entry.first)));
        formats::Append(bytes, formats::BytesOf(formats::Le(entry.second)));
    }
    return bytes;
}

const TAGLIST* AsList(const formats::Bytes& packed) { return reinterpret_cast<const TAGLIST*>(packed.data()); }

// The result and the pipe string, which is "-" when it was not written.
template <typename Search>
std::string Outcome(Search search) {
    std::array<char, kPipeTextBytes> text{'-'};
    const int16_t result = search(text.data());
    return std::to_string(result) + ' ' + text.data();
}

constexpr int32_t Packaged(int32_t format, int32_t compression) { return format * 65536 + compression; }

TEST(PipeSearch, FindsTheChainThatItsOrderGives) {
    const struct {
        List start, wanted;
        const char* outcome;
    } cases[] = {
        {{{259, 1}, {262, 0}}, {{259, 1}, {258, 8}}, "0 "},
        {{{259, TAGANY}}, {{259, 4}}, "0 "},
        {{{259, 4}}, {{259, TAGANY}}, "0 "},
        {{{259, 50000}}, {{259, 1}}, "1 PCX2RAS"},
        // Of two drivers that would do, the one that was registered later.
        {{{259, 1}}, {{259, 50000}}, "1 PCXCOMPN"},
        {{{259, 1}, {262, 0}}, {{259, 50000}, {262, 1}}, "1 PCXCOMP"},
        {{{259, 4}, {1687, 1}}, {{259, 3}, {1687, 1}}, "2 G42RUN|RUN2G3"},
        {{{259, 1}, {1687, 1}, {262, 1}}, {{1687, Packaged(5, 50000)}}, "2 PCXCOMPN|DCXPACK"},
        {{{259, 1}, {1687, 1}, {1684, 1}}, {{1687, Packaged(2, 1)}}, "2 DOUBLE|PDAPACK"},
        // Raster data of the wanted compression jump the queue, the latest first: PIXINV before DOUBLE before PAD16.
        {{{259, 1}, {262, 0}, {1684, 1}, {1686, 0}},
         {{259, 1}, {262, 1}, {1684, 0}, {1686, 1}},
         "3 PIXINV|DOUBLE|PAD16"},
        {{{259, 6}}, {{259, 1}}, "-4501 -"},
        {{{259, 1}, {258, 8}}, {{259, 4}}, "-4501 -"},
        // A start that names a tag twice is searched like any other.
        {{{259, 1}, {1684, 0}, {1684, 1}}, {{259, 50000}}, "1 PCXCOMPN"},
    };
    for (const auto& test : cases) {
        const auto start = Packed(test.start), wanted = Packed(test.wanted);
        EXPECT_EQ(Outcome([&](char* text) { return AUTOPIPEMAKE(AsList(start), AsList(wanted), text); }), test.outcome);
        EXPECT_EQ(AUTOPIPEDONE(), 0);
    }
}

// In a process of its own, which the alarm ends should the search run on towards its depth limit. It takes a second.
TEST(PipeSearchDeathTest, EndsWhenTheStartNamesATagTwice) {
    constexpr unsigned kSecondsAllowed = 20;
    const auto search = [] {
        alarm(kSecondsAllowed);
        const auto start = Packed({{259, 1}, {1684, 0}, {1684, 1}}), wanted = Packed({{259, 12345}});
        std::fputs(Outcome([&](char* text) { return AUTOPIPEMAKE(AsList(start), AsList(wanted), text); }).c_str(),
                   stderr);
        std::_Exit(0);
    };
    // No driver makes that compression.
    EXPECT_EXIT(search(), testing::ExitedWithCode(0), "^-4501 -$");
}

// A driver with choices. Like a scanner, it forgets its page size whenever its compression is set.
struct Scanner {
    std::string Negotiate(const List& wanted) {
        PIXDRVHANDLESTRUC record{Entry, this};
        return Outcome([&](char* text) { return AUTOPIPEISIS(&record, AsList(Packed(wanted)), text); });
    }

    static kit::Status Entry(void* self, Message message, int16_t index, uint16_t tag, intptr_t value) {
        return static_cast<Scanner*>(self)->Serve(message, index, tag, value) ? 0 : -1;
    }

    bool Serve(Message message, int16_t index, uint16_t tag, intptr_t value) {
        const auto answer = [&](auto result) { return *reinterpret_cast<decltype(result)*>(value) = result, true; };
        switch (message) {
            case Message::BeginNegotiation: return negotiating = true;
            case Message::EndNegotiation: negotiating = false; return true;
            case Message::Get: return values.contains(tag) && answer(values[tag]);
            case Message::GetRational: return answer(tag == 282 ? xDpi : yDpi);
            case Message::CountChoices:
                return choices.contains(tag) && answer(static_cast<int16_t>(choices[tag].size()));
            case Message::GetChoice:
                if (!choices.contains(tag)) return false;
                return answer(index == -2 ? choices[tag].back() : choices[tag].at(std::max<int>(index, 0)));
            case Message::Set:
                values[tag] = static_cast<int32_t>(value);
                if (tag == 259 && !negotiating && choices.contains(256)) values[256] = values[257] = 0;
                return true;
            default: return false;
        }
    }

    std::map<uint16_t, std::vector<int32_t>> choices{{259, {1, 4, 3}}};
    std::map<uint16_t, int32_t> values{{259, 1}};
    kit::Rational xDpi{204, 1}, yDpi{196, 1};
    bool negotiating = false;
};

TEST(Negotiation, SetsTheChoicesOfTheShortestChain) {
    Scanner scanner;
    // The compression is taken from the packaging.
    EXPECT_EQ(scanner.Negotiate({{1687, Packaged(3, 4)}, {276, 3}}), "1 TIFFPACK");
    EXPECT_THAT(scanner.values, testing::UnorderedElementsAre(testing::Pair(259, 4), testing::Pair(276, 3)));
    EXPECT_FALSE(scanner.negotiating);

    // Of chains that are as short, that of the last choice. A tag without choices is no obstacle.
    scanner.choices = {{259, {5, 32773}}};
    EXPECT_EQ(scanner.Negotiate({{259, 1}, {258, 1}}), "1 PACK2RAS");
    EXPECT_EQ(scanner.values[259], 32773);

    // Three samples mean RGB, which only PCXCOMPN passes on.
    scanner.choices = {{259, {1}}, {277, {1, 3}}};
    EXPECT_EQ(scanner.Negotiate({{259, 50000}, {277, 3}, {262, 2}}), "1 PCXCOMPN");
    EXPECT_EQ(scanner.Negotiate({{259, 12345}}), "-4501 -");
}

TEST(Negotiation, DescribesTheSourceByItsWidthAndResolution) {
    const struct {
        int32_t width;
        kit::Rational x, y;
        const char* outcome;
    } cases[] = {
        {1728, {204, 1}, {196, 1}, "0 "},          {1730, {204, 1}, {196, 1}, "1 PAD16"},
        {1728, {2036, 10}, {978, 10}, "1 DOUBLE"}, {1728, {200, 1}, {100, 1}, "1 DOUBLE"},
        {1728, {200, 1}, {100, 0}, "0 "},
    };
    for (const auto& test : cases) {
        Scanner scanner{.values = {{256, test.width}}, .xDpi = test.x, .yDpi = test.y};
        EXPECT_EQ(scanner.Negotiate({{1684, 0}, {1686, 1}}), test.outcome) << test.x.numerator;
    }
}

TEST(Negotiation, RestoresThePageSizeAsNearlyAsAllowed) {
    for (const auto& [width, restored] : List{{3000, 2048}, {100, 864}, {2000, 1728}, {1728, 1728}}) {
        Scanner scanner{.values = {{256, width}, {257, 500}}};
        // The first choice is tried last, so the best one has to be set again.
        scanner.choices = {{256, {864, 1728, 2048}}, {257, {1, 500, 4000}}, {259, {5, 1}}};
        EXPECT_EQ(scanner.Negotiate({{259, 6}}), "1 RAS2JPG");
        EXPECT_EQ(scanner.values, (std::map<uint16_t, int32_t>{{256, restored}, {257, 500}, {259, 1}}));
    }
}

// In a process of its own, because nothing clears the flag.
TEST(NegotiationDeathTest, NoCompressLeavesOnlyTheFirstCompression) {
    support::ScratchDirectory drive;
    drive.UseAsDrive();
    drive.Write("WINDOWS/SETSCAN.INI", "[Scanner]\r\nNoCompress=1\r\n");
    const auto negotiate = [&] {
        AUTOPIPEDONE();
        AUTOPIPEINIT();
        drive.Remove("WINDOWS/SETSCAN.INI");
        AUTOPIPEDONE();
        AUTOPIPEINIT();
        std::fputs(Scanner().Negotiate({{259, 4}}).c_str(), stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(negotiate(), testing::ExitedWithCode(0), "^2 RAS2RUN.RUN2G4$");
}

}  // namespace
}  // namespace imaging
