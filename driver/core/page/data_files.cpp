#include "driver/core/page/data_files.h"

#include "driver/core/dos_error.h"

namespace driver {
namespace {

constexpr std::string_view kTiffSignature("II\x2A\0", 4);

struct TiffEntry {
    Le<uint16_t> tag;
    Le<uint16_t> type;
    Le<uint32_t> count;
    Le<uint32_t> value;
};
static_assert(sizeof(TiffEntry) == 12);

constexpr uint16_t kStripOffsets = 273;
constexpr uint16_t kStripByteCounts = 279;

constexpr struct {
    uint16_t tag, value;
} kRequiredValues[] = {
    {258, 1},  // BitsPerSample
    {259, 3},  // Compression: T.4
    {266, 2},  // FillOrder: bit 0 first
    {292, 4},  // T4Options: one-dimensional, with EOLs that end a byte
};

bool IsAcceptable(const TiffEntry& entry) {
    for (const auto& required : kRequiredValues) {
        if (entry.tag == required.tag) return static_cast<uint16_t>(entry.value) == required.value;
    }
    return (entry.tag != kStripOffsets && entry.tag != kStripByteCounts) || entry.count == 1;
}

FileType TypeByContent(ByteView firstBlock) {
    if (AsText(firstBlock).starts_with(kTiffSignature)) return FileType::Tiff;
    if (RecordAt<Le<uint32_t>>(firstBlock) == kDcxMagic) return FileType::Dcx;
    return RecordAt<PcxHeader>(firstBlock).HasSignature() ? FileType::Pcx : FileType::Text;
}

}  // namespace

Status DetectFileType(ByteView firstBlock, FileType& type) {
    if (type > FileType::Tiff) return CasErrorCode::BadRequest;
    const FileType found = TypeByContent(firstBlock);
    if (type == FileType::Text) type = found;
    return type == found ? Status::Ok : CasErrorCode::BadDataFile;
}

uint32_t FirstTiffDirectory(ByteView firstBlock) { return RecordAt<Le<uint32_t>>(firstBlock, kTiffSignature.size()); }

Status ReadTiffDirectory(dos::Dos& dos, dos::File& file, uint32_t offset, std::set<uint32_t>& seen,
                         TiffDirectory& directory) {
    if (offset == 0 || !seen.insert(offset).second) return CasErrorCode::BadDataFile;
    Le<uint16_t> entries;
    if (!file.ReadAt(offset, entries)) return DataFileErrorCode(dos);
    for (uint16_t i = 0; i < entries; ++i) {
        TiffEntry entry;
        if (!file.Read(entry)) return DataFileErrorCode(dos);
        if (!IsAcceptable(entry)) return CasErrorCode::BadDataFile;
        if (entry.tag == kStripOffsets) directory.stripOffset = entry.value;
        if (entry.tag == kStripByteCounts) directory.stripLength = entry.value;
    }
    Le<uint32_t> next;
    if (!file.Read(next)) return DataFileErrorCode(dos);
    directory.next = next;
    return Status::Ok;
}

Status ReadDcxTable(dos::Dos& dos, dos::File& file, std::vector<uint32_t>& pageOffsets) {
    if (!file.Seek(DcxHeader::EntryOffset(1))) return DosErrorCode(dos);
    while (pageOffsets.size() < kDcxTableEntries) {
        Block block;
        const std::optional<ByteSpan> entries = file.ReadSome(block);
        if (!entries) return DosErrorCode(dos);
        for (size_t at = 0; at < block.size(); at += sizeof(uint32_t)) {
            if (at + sizeof(uint32_t) > entries->size()) return CasErrorCode::BadDataFile;
            const uint32_t offset = RecordAt<Le<uint32_t>>(block, at);
            if (offset == 0) return pageOffsets.empty() ? CasErrorCode::BadDataFile : Status::Ok;
            pageOffsets.push_back(offset);
        }
    }
    return Status::Ok;
}

}  // namespace driver
