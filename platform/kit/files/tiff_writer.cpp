// libtiff finds the end of a file by walking all its pages, which makes appending page by page quadratic. So the
// container is written here, with each directory last: the link to the next one is then the file's last four bytes.
#include "platform/kit/files/tiff_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <vector>

#include "formats/little_endian.h"
#include "platform/kit/core/status.h"

namespace kit {
namespace {

using formats::BytesOf;
using formats::Le;
using Link = Le<uint32_t>;

// In a file without pages, `first` takes the last four bytes, so the first page is linked in just
// as later ones are.
struct FileHeader {
    Le<uint16_t> byteOrder = TIFF_LITTLEENDIAN;
    Le<uint16_t> version = TIFF_VERSION_CLASSIC;
    Link first;
};

// TIFF puts values shorter than four bytes at the start of the field. In little-endian order a
// SHORT written as 32 bits lands there by itself.
struct Entry {
    Le<uint16_t> tag;
    Le<uint16_t> type;
    Le<uint32_t> count;
    Le<uint32_t> value;
};

constexpr Entry EntryOf(uint16_t tag, TIFFDataType type, uint32_t value) { return {tag, type, 1, value}; }

// The resolution unit has the highest tag number used here, 296, so it can close each directory.
// With the unset link it forms a fixed ending of 16 bytes, by which EndsWithLastDirectory knows
// the file.
struct DirectoryEnd {
    Entry unit = EntryOf(TIFFTAG_RESOLUTIONUNIT, TIFF_SHORT, RESUNIT_INCH);
    Link next;
};

using Fraction = std::array<Le<uint32_t>, 2>;

// TIFF wants the entries in ascending order of their tags, so a new one must go in its numerical
// place. The resolutions are fractions of eight bytes, too long for an entry, which therefore
// holds their offset.
Bytes DirectoryOf(const CodedPage& page, uint32_t stripOffset, uint32_t resolutionOffset) {
    const bool fax = page.compression == compression::kT4;
    std::vector<Entry> entries{
        EntryOf(TIFFTAG_IMAGEWIDTH, TIFF_LONG, page.size.width()),
        EntryOf(TIFFTAG_IMAGELENGTH, TIFF_LONG, page.size.height()),
        EntryOf(TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 1),
        EntryOf(TIFFTAG_COMPRESSION, TIFF_SHORT, page.compression),
        EntryOf(TIFFTAG_PHOTOMETRIC, TIFF_SHORT, page.photometric),
        EntryOf(TIFFTAG_FILLORDER, TIFF_SHORT, fax ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB),
        EntryOf(TIFFTAG_STRIPOFFSETS, TIFF_LONG, stripOffset),
        EntryOf(TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1),
        EntryOf(TIFFTAG_ROWSPERSTRIP, TIFF_LONG, page.size.height()),
        EntryOf(TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, page.data.size()),
        EntryOf(TIFFTAG_XRESOLUTION, TIFF_RATIONAL, resolutionOffset),
        EntryOf(TIFFTAG_YRESOLUTION, TIFF_RATIONAL, resolutionOffset + sizeof(Fraction)),
    };
    // Tag 292 belongs between the vertical resolution, 283, and the unit, 296.
    if (fax) entries.push_back(EntryOf(TIFFTAG_GROUP3OPTIONS, TIFF_LONG, GROUP3OPT_FILLBITS));

    Bytes directory;
    // The one more is the unit in DirectoryEnd: 13 entries in all, or 14 for T.4.
    formats::Append(directory, BytesOf(Le<uint16_t>(entries.size() + 1)));
    for (const Entry& entry : entries) formats::Append(directory, BytesOf(entry));
    formats::Append(directory, BytesOf(DirectoryEnd{}));
    return directory;
}

bool EndsWithLastDirectory(const File& file) {
    // A shorter file would put the start of the read before the start of the file.
    if (file.size() < sizeof(FileHeader) + sizeof(DirectoryEnd)) return false;
    const DirectoryEnd expected;
    const auto found = file.Read<DirectoryEnd>(file.size() - sizeof expected);
    return formats::AsText(BytesOf(found)) == formats::AsText(BytesOf(expected));
}

}  // namespace

void AppendTiffPage(File& file, CodedPage page, Resolution resolution) {
    if (file.size() == 0) {
        file.Append({BytesOf(FileHeader{})});
    } else if (!EndsWithLastDirectory(file)) {
        throw Error(kCannotAppend, "it is not a TIFF file that this kit wrote");
    }
    // Not every reader takes T.6 data in the bit order of the line.
    if (page.compression == compression::kT6) TIFFReverseBits(page.data.data(), std::ssize(page.data));

    const auto stripOffset = static_cast<uint32_t>(file.size());
    // A directory must begin at an even offset. In a new file the strip starts at 8; 101 bytes of
    // data then need one byte of padding, the resolutions lie at 110 and the directory at 126.
    const Bytes toEvenOffset(page.data.size() % 2);
    const uint32_t resolutionOffset = stripOffset + page.data.size() + toEvenOffset.size();
    const std::array resolutions{Fraction{resolution.x, 1}, Fraction{resolution.y, 1}};
    file.Append({page.data, toEvenOffset, BytesOf(resolutions), DirectoryOf(page, stripOffset, resolutionOffset)});
    // Overwrites the link just before the new strip, which is the header's or that of the last
    // directory. It comes after the append, so the chain never leads to a directory that has yet
    // to be written.
    file.Overwrite(stripOffset - sizeof(Link), BytesOf(Link(resolutionOffset + sizeof resolutions)));
}

}  // namespace kit
