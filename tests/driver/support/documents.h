#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/bytes.h"
#include "formats/control_file.h"
#include "formats/fax_page.h"

/// Documents to send and readers for what arrives, written without the driver's own coders.
namespace support {

using Page = std::vector<formats::Scanline>;

/// A page of short runs, like dense text, that depends on `seed`. No row of it is all white.
Page MakePage(size_t rows, unsigned seed);
/// The page without the white rows at its top and bottom, which the line adds.
Page Trimmed(Page page);

formats::Bytes MakePcx(const Page& page);
/// The rows in PCX run-length data.
Page UnpackRows(formats::ByteView data);
formats::Bytes MakeDcx(const std::vector<Page>& pages);
/// Throws when a page does not hold exactly the rows that its header says.
std::vector<Page> ReadDcx(formats::ByteView file);

/// A little-endian TIFF file with one strip a page and the tags that the driver asks for. The strips go in as they are.
formats::Bytes MakeTiff(const std::vector<formats::Bytes>& strips);

/// A font in which a glyph is its own character code, as eight pixels in its top row, above a one-pixel mark.
formats::Bytes MakeTestFont();
/// The text lines on a page that was set in that font, without trailing blanks. Empty lines leave no trace.
std::vector<std::string> ReadTestFont(const Page& page, bool columns132 = false);

struct ControlFile {
    formats::ControlHeader header;
    std::string coverText;
    std::vector<formats::FileTransferRecord> records;

    /// A task that sends these files at fine resolution, now.
    static ControlFile Task(std::string_view phoneNumber, const std::vector<std::string>& paths);
    static ControlFile Parse(formats::ByteView bytes);
    /// With the file count and the first-record offset filled in.
    formats::Bytes ToBytes() const;

    formats::Status status() const { return header.status; }
};

}  // namespace support
