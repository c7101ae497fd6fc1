/*
 * Checks the T.4 encoder and decoder against libtiff, each in one direction, so that an error
 * common to both cannot hide. A last test damages the data.
 */
#include <gtest/gtest.h>

#include "platform/boards/t4/t4_decoder.h"
#include "platform/boards/t4/t4_encoder.h"
#include "tests/t4_reference/t4_reference.h"

namespace boards {
namespace {

using namespace formats;
using support::Scanlines;

TEST(BoardT4, LibtiffReadsEveryRunLength) {
    const Scanlines page = support::EveryRunLength();
    Bytes coded;
    AppendT4PageStart(coded);
    for (const Scanline& line : page) AppendT4Line(coded, line);
    AppendT4PageEnd(coded);
    EXPECT_TRUE(support::DecodeWithLibtiff(coded, page.size()) == page);
}

TEST(BoardT4, ReadsEveryRunLengthFromLibtiffInPiecesAndDeliversOnlyRealLines) {
    const Scanlines page = support::EveryRunLength();
    Bytes coded;
    AppendT4PageStart(coded);
    Append(coded, support::CodeWithLibtiff(page));
    // The added zero bytes are fill, which T.4 allows before an end of line. Neither they nor the
    // page end may yield a line.
    coded.resize(coded.size() + 300);
    AppendT4PageEnd(coded);

    T4Decoder decoder;
    Scanlines lines;
    // Single bytes force the decoder to keep unfinished codes between calls.
    for (const uint8_t& byte : coded) decoder.Decode({&byte, 1}, lines);
    EXPECT_TRUE(lines == page);
}

TEST(BoardT4, FindsTheNextLineAfterDamage) {
    Scanline striped;
    striped.fill(0x3C);
    Bytes coded = {0xB2, 0x01, 0x02, 0xFF};  // 1728 white pixels, and then nonsense.
    // The page start brings the end of line from which decoding can resume.
    AppendT4PageStart(coded);
    AppendT4Line(coded, striped);
    Scanlines lines;
    T4Decoder().Decode(coded, lines);
    EXPECT_TRUE(lines == Scanlines({Scanline{}, striped}));
}

}  // namespace
}  // namespace boards
