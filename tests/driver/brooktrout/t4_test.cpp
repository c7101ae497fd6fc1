/*
 * Checks the T.4 coder and decoder against libtiff, against byte sequences worked out by hand and
 * against a slow decoder written here. `Encode` and `Decode` wrap the code under test; `Decode`
 * cuts its input into pieces, since codes and EOLs may be split between calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "driver/brooktrout/t4_decoder.h"
#include "driver/brooktrout/t4_encoder.h"
#include "formats/t4_codes.h"
#include "tests/driver/support/documents.h"
#include "tests/t4_reference/t4_reference.h"

namespace driver::brooktrout {
namespace {

using support::Scanlines;

constexpr T4Options kForTheBoard{.lsbFirst = true, .alignedEol = true};
// Read from bit 0 up this is fifteen zeros and a one, an EOL that ends on a byte boundary.
const Bytes kEol = {0x00, 0x80};

Bytes Encode(const Scanlines& lines, T4Options options, size_t minimum = 0, size_t capacity = 1'000'000) {
    // The buffer is filled with 0xEE, so a byte that the coder counts but doesn't write shows up.
    Bytes coded(capacity, 0xEE);
    coded.resize(EncodeT4Lines(coded, options, minimum, lines));
    return coded;
}

Scanlines Decode(ByteView coded, size_t pieceSize) {
    T4Decoder decoder;
    Scanlines lines;
    for (size_t start = 0; start < coded.size(); start += pieceSize) {
        // The decoder moves `piece` forward and keeps an unfinished line for the next one. A line
        // that no EOL closes is not returned.
        ByteView piece = coded.subspan(start, std::min(pieceSize, coded.size() - start));
        while (decoder.DecodeToEol(piece)) lines.push_back(decoder.TakeLine());
    }
    return lines;
}

Scanlines RunsAndText() {
    Scanlines lines = support::EveryRunLength();
    for (const Scanline& line : support::MakePage(50, 1)) lines.push_back(line);
    lines.emplace_back().fill(0x5A);
    return lines;
}

TEST(T4, LibtiffDecodesWhatTheCoderWrites) {
    const Scanlines lines = RunsAndText();
    // The coder puts an EOL after each line, so the one in front of the first must be added.
    Bytes coded = kEol;
    Append(coded, Encode(lines, kForTheBoard));
    EXPECT_TRUE(support::DecodeWithLibtiff(coded, lines.size()) == lines);
}

TEST(T4, TheDecoderReadsWhatLibtiffWrites) {
    Scanlines lines = RunsAndText();
    Bytes coded = support::CodeWithLibtiff(lines);
    Append(coded, kEol);
    // The EOL at the start of libtiff's data closes an empty line, which the decoder returns as
    // white.
    lines.insert(lines.begin(), Scanline{});
    for (const size_t pieceSize : {1, 11, 512}) EXPECT_TRUE(Decode(coded, pieceSize) == lines) << pieceSize;
}

TEST(T4, TheOptionsOfTheCoder) {
    const Scanlines white(1);
    // 1728 white pixels are 010011011 and the closing run of zero is 00110101. These 17 bits are
    // 4D 9A 80 with the high bit first, and B2 59 01 with the low bit first.
    EXPECT_EQ(Encode(white, kForTheBoard), (Bytes{0xB2, 0x59, 0x01, 0x80}));
    EXPECT_EQ(Encode(white, {}), (Bytes{0x4D, 0x9A, 0x80}));
    // The minimum is reached with zeros before the EOL, whose one still ends the last byte.
    EXPECT_EQ(Encode(white, {.alignedEol = true}, 10), (Bytes{0x4D, 0x9A, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x01}));
    // This EOL is not aligned: eleven zeros and a one, with the line's first code directly behind.
    EXPECT_EQ(Encode(white, {.lsbFirst = true, .leadingEol = true}), (Bytes{0x00, 0x28, 0x9B, 0x15}));

    Scanlines dle(1);
    dle[0][2] = 0x08;  // Twenty white pixels are 0001000, and one black pixel is 010.
    const Bytes plain = Encode(dle, {});
    ASSERT_EQ(plain[0], 0x10);
    Bytes doubled = {0x10};
    Append(doubled, plain);
    EXPECT_EQ(Encode(dle, {.doubleDle = true}), doubled);
}

TEST(T4, ALineThatFillsTheOutputBecomesWhite) {
    Scanlines dithered(1);
    dithered[0].fill(0xAA);
    const size_t size = Encode(dithered, kForTheBoard).size();
    EXPECT_EQ(Encode(dithered, kForTheBoard, 0, size + 1).size(), size);
    // A line that uses the buffer to its last byte counts as too long, so one spare byte is
    // needed.
    EXPECT_EQ(Encode(dithered, kForTheBoard, 0, size), (Bytes{0xB2, 0x59, 0x01, 0x80}));
    // The line needs 8 + 864 * (3 + 6) = 7784 bits, or 973 bytes, far more than 512.
    EXPECT_EQ(Encode(dithered, {}, 0, 512), (Bytes{0x4D, 0x9A, 0x80}));
}

TEST(T4, NoLengthOfFillHidesAnEol) {
    for (size_t fill = 0; fill < 70; ++fill) {
        Bytes coded(1 + fill);
        // 0x08 gives three zeros before its one, so with no fill there are 8 + 3 = 11 zeros, the
        // fewest that an EOL can have.
        coded.push_back(0x08);
        EXPECT_EQ(Decode(coded, 512).size(), 1) << fill;
    }
}

/// The rules of the decoder in their plainest form, one bit at a time.
Scanlines DecodeBitByBit(ByteView coded) {
    std::map<std::tuple<bool, int, unsigned>, int> runs;
    for (int entry = 0; entry < 104; ++entry) {
        for (const bool black : {false, true}) {
            const T4CodeTable& table = black ? kBlackCodeTable : kWhiteCodeTable;
            // Entries 0 to 90 differ by colour; the 13 extended codes after them are shared by
            // both.
            const T4Code code = entry < 91 ? table[entry] : kT4ExtendedCodes[entry - 91];
            unsigned bits = 0;
            // The tables hold a code's first bit lowest. This turns it round to match the way
            // `bits` is collected below.
            for (int bit = 0; bit < code.length; ++bit) bits = bits * 2 + (code.bits >> bit & 1);
            runs[{black, code.length, bits}] = T4RunOfEntry(entry);
        }
    }
    Scanlines lines(1);
    uint16_t bits = 0;
    int length = 0, pixel = 0;
    bool black = false;
    for (size_t bit = 0; bit < coded.size() * 8; ++bit) {
        bits = bits * 2 + (coded[bit / 8] >> bit % 8 & 1);
        const auto run = runs.find({black, ++length, bits});
        // Eleven or more zeros and a one, whatever the pixel count reached.
        if (length >= 12 && bits == 1) {
            lines.emplace_back();
            pixel = 0;
            black = false;
        } else if (run != runs.end()) {
            // A run that goes past the right edge is cut at pixel 1728.
            for (const int end = std::min(pixel + run->second, 1728); pixel < end; ++pixel) {
                lines.back()[pixel / 8] |= (black ? 0x80 : 0) >> pixel % 8;
            }
            // Runs of 64 and more are followed by another code of the same colour.
            if (run->second < 64) black = !black;
        } else if (length < 24 || bits == 0) {
            // Goes on collecting: a code may still come, and zeros may be fill of any length.
            // After 24 bits without a match the bits are dropped, while colour and position stay.
            continue;
        }
        bits = length = 0;
    }
    // No EOL has closed the last line, and `Decode` doesn't return such a line either.
    lines.pop_back();
    return lines;
}

TEST(T4, NoiseDecodesAsItDoesBitByBit) {
    std::minstd_rand random(1);
    Bytes noise(20000);
    for (uint8_t& byte : noise) {
        if (random() % 9 == 0) {
            byte = 0;
            continue;
        }
        // Each bit is set in about one case of four. Together with the zero bytes this makes EOLs
        // frequent, which the check for more than 500 lines confirms. The fixed seed repeats the
        // same noise in each run.
        const auto high = random(), low = random();
        byte = static_cast<uint8_t>(high & low);
    }
    const Scanlines expected = DecodeBitByBit(noise);
    ASSERT_GT(expected.size(), 500);
    for (const size_t pieceSize : {1, 13, 512}) EXPECT_TRUE(Decode(noise, pieceSize) == expected) << pieceSize;
}

}  // namespace
}  // namespace driver::brooktrout
