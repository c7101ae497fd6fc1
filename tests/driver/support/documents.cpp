/*
 * Builds fax documents in memory and reads them back, so that what arrives can be compared with
 * what was sent. The image code meets in `Page`, rows of packed pixels in which a set bit is
 * black; PCX data holds the inverse, so writing and reading both flip the bytes. A DCX file is a
 * table of offsets followed by PCX pages, and its reader cuts it at those offsets before it
 * unpacks each page. `ControlFile` turns a task into bytes and back. No function keeps state
 * between calls.
 */
#include "tests/driver/support/documents.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "formats/dcx.h"
#include "formats/font_file.h"
#include "formats/pcx.h"

namespace support {

using namespace formats;

namespace {

// The top bit of a byte is its leftmost pixel. Positions past the right edge read as white, which
// `ReadTestFont` needs because it probes more columns than a row may hold.
bool Pixel(const Scanline& row, size_t x) { return x < kScanlinePixels && (row[x / 8] << x % 8 & 0x80) != 0; }

bool IsWhite(const Scanline& row) { return row == Scanline{}; }

Page ReadPcx(ByteView file) {
    const auto header = RecordAt<PcxHeader>(file);
    if (file.size() < sizeof header || header.bytesPerLine != kScanlineBytes)
        throw std::runtime_error("not a fax page");
    Page page = UnpackRows(file.subspan(sizeof header));
    // `ymax` is the index of the last row, hence the 1. An empty page is written with 65535, which
    // the cast wraps back to 0 here.
    if (page.size() != static_cast<uint16_t>(header.ymax + 1))
        throw std::runtime_error("a page is not as high as it says");
    return page;
}

// Twelve bytes: tag, type, a count of one and the value itself. `kDirectorySize` in `MakeTiff`
// depends on that length.
void AppendTiffEntry(Bytes& file, uint16_t tag, size_t value) {
    constexpr uint16_t kLong = 4;
    Append(file, BytesOf(std::array<Le<uint16_t>, 2>{tag, kLong}));
    Append(file, BytesOf(std::array<Le<uint32_t>, 2>{1, static_cast<uint32_t>(value)}));
}

}  // namespace

Page MakePage(size_t rows, unsigned seed) {
    // This generator treats a seed of 0 as 1, so without the addition pages 0 and 1 would be
    // identical.
    std::minstd_rand random(seed + 1);
    Page page(rows);
    for (Scanline& row : page) {
        // The inner loop leaves x at the end of a black run of 1 to 9 pixels, and the step then
        // adds a white gap of 1 to 90. Starting below 100 puts black in each row.
        for (size_t x = random() % 100; x < kScanlinePixels; x += 1 + random() % 90) {
            for (const size_t end = std::min<size_t>(x + 1 + random() % 9, kScanlinePixels); x < end; ++x) {
                row[x / 8] |= 0x80 >> x % 8;
            }
        }
    }
    return page;
}

Page Trimmed(Page page) {
    // The bottom goes first. On an all-white page `base()` is then the beginning, so everything is
    // erased and the next step finds nothing to do. White rows between black ones stay.
    page.erase(std::find_if_not(page.rbegin(), page.rend(), IsWhite).base(), page.end());
    page.erase(page.begin(), std::find_if_not(page.begin(), page.end(), IsWhite));
    return page;
}

Bytes MakePcx(const Page& page) {
    Bytes file;
    Append(file, BytesOf(PcxHeader{.manufacturer = 10,
                                   .version = 5,
                                   .encoding = 1,
                                   .bitsPerPixel = 1,
                                   .xmax = kScanlinePixels - 1,
                                   .ymax = static_cast<uint16_t>(page.size() - 1),
                                   .planes = 1,
                                   .bytesPerLine = kScanlineBytes}));
    for (const Scanline& row : page) {
        for (size_t x = 0, count = 0; x < row.size(); x += count) {
            // A run stops at the end of its row and at 50 bytes, below the 63 that a PCX count
            // byte can hold.
            for (count = 1; count < 50 && x + count < row.size() && row[x + count] == row[x];) ++count;
            const auto value = static_cast<uint8_t>(~row[x]);
            // A byte from 0xC0 up would be read as a count, so even a single one needs a count
            // before it. Fifty white bytes become F2 FF, and a lone one C1 FF.
            if (count > 1 || value >= 0xC0) file.push_back(0xC0 + count);
            file.push_back(value);
        }
    }
    return file;
}

Page UnpackRows(ByteView data) {
    Bytes pixels;
    for (size_t at = 0; at < data.size(); ++at) {
        // A count byte with nothing after it is taken as a pixel byte, which keeps the read inside
        // the data.
        const size_t count = data[at] >= 0xC0 && at + 1 < data.size() ? data[at++] - 0xC0 : 1;
        pixels.insert(pixels.end(), count, static_cast<uint8_t>(~data[at]));
    }
    // The runs are joined before they are cut into rows, so a run may cross a row boundary.
    // Rounding up counts leftover bytes as one more row.
    Page page((pixels.size() + kScanlineBytes - 1) / kScanlineBytes);
    for (size_t y = 0; y < page.size(); ++y) page[y] = RecordAt<Scanline>(pixels, y * kScanlineBytes);
    return page;
}

Bytes MakeDcx(const std::vector<Page>& pages) {
    DcxHeader header;
    Bytes file(sizeof header);
    for (size_t i = 0; i < pages.size(); ++i) {
        header.pageOffsets.at(i) = static_cast<uint32_t>(file.size());
        Append(file, MakePcx(pages[i]));
    }
    // The offsets are known only after the pages are written, so the header goes last into the
    // space kept for it.
    std::copy_n(BytesOf(header).begin(), sizeof header, file.begin());
    return file;
}

std::vector<Page> ReadDcx(ByteView file) {
    const auto header = RecordAt<DcxHeader>(file);
    if (header.magic != kDcxMagic || header.PageCount() > kDcxMaxPages) throw std::runtime_error("not a DCX file");
    std::vector<Page> pages;
    for (size_t i = 0; i < header.PageCount(); ++i) {
        const size_t start = header.pageOffsets[i];
        // A page ends where the next begins, and a zero offset means that it runs to the end of
        // the file. With offsets 5000, 9000 and 0 in 12000 bytes, the second page is 9000 to
        // 12000.
        const size_t end = header.pageOffsets[i + 1] != 0 ? header.pageOffsets[i + 1].value() : file.size();
        if (start > end || end > file.size()) throw std::runtime_error("a page lies outside its file");
        pages.push_back(ReadPcx(file.subspan(start, end - start)));
    }
    return pages;
}

Bytes MakeTiff(const std::vector<Bytes>& strips) {
    constexpr uint16_t kEntries = 6;
    constexpr size_t kDirectorySize = 2 + kEntries * 12 + 4;
    Bytes file{'I', 'I', 42, 0, 8, 0, 0, 0};
    for (const Bytes& strip : strips) {
        // Each strip directly follows its 78-byte directory. The first directory is at 8 and its
        // strip at 86; if that has 100 bytes, the next directory is at 186.
        const size_t stripOffset = file.size() + kDirectorySize;
        Append(file, BytesOf(Le(kEntries)));
        AppendTiffEntry(file, 258, 1);
        AppendTiffEntry(file, 259, 3);
        AppendTiffEntry(file, 266, 2);
        AppendTiffEntry(file, 273, stripOffset);
        AppendTiffEntry(file, 279, strip.size());
        AppendTiffEntry(file, 292, 4);
        // The link to the next directory is 0 after the last strip. Addresses are compared because
        // two strips may have equal contents.
        Append(file, BytesOf(Le(static_cast<uint32_t>(&strip == &strips.back() ? 0 : stripOffset + strip.size()))));
        Append(file, strip);
    }
    return file;
}

Bytes MakeTestFont() {
    Bytes font;
    Append(font, BytesOf(FontHeader{.firstCharacter = 33, .lastCharacter = 255, .widthBytes = 1, .height = 2}));
    for (int code = 33; code <= 255; ++code) Append(font, std::array<uint8_t, 2>{static_cast<uint8_t>(code), 0x80});
    return font;
}

std::vector<std::string> ReadTestFont(const Page& page, bool columns132) {
    const size_t divisor = columns132 ? 167 : 100;
    // Pages of normal resolution arrive with each row twice, and no glyph has two rows alike.
    Page rows;
    std::unique_copy(page.begin(), page.end(), std::back_inserter(rows));

    std::vector<std::string> lines;
    for (size_t y = 0; y < rows.size(); ++y) {
        // Only a black row below a white one, or at the top, starts a text line. This skips the
        // mark row under each glyph.
        if (IsWhite(rows[y]) || (y > 0 && !IsWhite(rows[y - 1]))) continue;
        std::string text;
        for (size_t column = 0; column < 140; ++column) {
            // Columns are 20.4 pixels apart, or about 12.2 with 132 columns, rounded to the
            // nearest pixel. Column 3 is at 64 + 61 = 125.
            const size_t left = 64 + (column * 2040 + divisor / 2) / divisor;
            int code = 0;
            for (size_t x = left; x < left + 8; ++x) code = code << 1 | int{Pixel(rows[y], x)};
            text += code == 0 ? ' ' : static_cast<char>(code);
        }
        // If there are only blanks, `npos` + 1 wraps to 0 and the line is empty.
        lines.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return lines;
}

ControlFile ControlFile::Task(std::string_view phoneNumber, const std::vector<std::string>& paths) {
    ControlFile task;
    task.header.phoneNumber = phoneNumber;
    for (const std::string& path : paths) task.records.emplace_back().path = path;
    return task;
}

ControlFile ControlFile::Parse(ByteView bytes) {
    ControlFile file{RecordAt<ControlHeader>(bytes)};
    const ControlHeader& header = file.header;
    // The first test keeps the cover text length below from wrapping under zero. The exact size
    // match keeps all records within the bytes.
    if (header.firstRecordOffset < sizeof header || bytes.size() != header.RecordOffset(header.fileCount)) {
        throw std::runtime_error("a control file is not as long as it says");
    }
    file.coverText = AsText(bytes.subspan(sizeof header, header.firstRecordOffset - sizeof header));
    for (size_t i = 0; i < header.fileCount; ++i) {
        file.records.push_back(RecordAt<FileTransferRecord>(bytes, header.RecordOffset(i)));
    }
    return file;
}

Bytes ControlFile::ToBytes() const {
    // A copy is filled in, so the caller's header keeps its old count and offset.
    ControlHeader filled = header;
    filled.fileCount = static_cast<uint16_t>(records.size());
    filled.firstRecordOffset = static_cast<uint16_t>(sizeof filled + coverText.size());
    Bytes bytes;
    Append(bytes, BytesOf(filled));
    Append(bytes, TextBytes(coverText));
    for (const FileTransferRecord& record : records) Append(bytes, BytesOf(record));
    return bytes;
}

}  // namespace support
