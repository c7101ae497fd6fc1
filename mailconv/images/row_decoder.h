#pragma once

#include "formats/bytes.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// Decodes the rows of a bitmap's segments.
class RowDecoder {
public:
    /// `patterns` is the content of the pattern table, if there is one.
    RowDecoder(const BitmapHeader& bitmap, formats::ByteView patterns);

    /// The bytes of a decoded row.
    static size_t RowLength(const BitmapHeader& bitmap);

    /// Decodes the row at the start of `codes`, which move past it. `row` takes as much of it as it has room for.
    /// Fails when the codes end too soon or name a pattern that does not exist.
    void DecodeRow(formats::ByteView& codes, formats::ByteSpan row) const;

private:
    struct Run {
        formats::ByteView bytes;
        size_t repeats;
    };

    Run NextRun(formats::ByteView& codes) const;
    formats::ByteView Pattern(size_t index) const;

    size_t rowLength_;
    size_t unitSize_;
    formats::ByteView patterns_;
};

}  // namespace mailconv
