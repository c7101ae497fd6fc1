#include "driver/core/cas/page_count.h"

#include "driver/core/page/data_files.h"

namespace driver::cas {
namespace {

constexpr uint16_t kScanlinesPerTextLine = 33;
constexpr uint16_t kLinesPerName = 3;
constexpr uint16_t kLinesForRules = 4;

// The page header takes a line.
uint16_t LinesOnNewPage(const Driver& driver) { return driver.config.flags.noHeader ? 0 : 1; }

Status CountTextPages(const Driver& driver, dos::File& file, const FileTransferRecord& record, uint32_t& pages) {
    const uint16_t linesPerPage = record.textSize == TextSize::Columns132 ? kLinesPerPage132 : kLinesPerPage80;
    uint16_t lines = LinesOnNewPage(driver);
    if (!file.Seek(0)) return CasErrorCode::BadRequest;
    for (Block buffer;;) {
        const std::optional<ByteSpan> block = file.ReadSome(buffer);
        if (!block) return CasErrorCode::BadRequest;
        if (block->empty()) break;
        for (const uint8_t byte : *block) {
            if (byte == '\f' || (byte == '\n' && ++lines >= linesPerPage)) {
                ++pages;
                lines = LinesOnNewPage(driver);
            }
        }
    }
    if (lines != 0) ++pages;
    return Status::Ok;
}

Status CountDcxPages(Driver& driver, dos::File& file, uint32_t& pages) {
    std::vector<uint32_t> table;
    const Status status = ReadDcxTable(driver.dos, file, table);
    pages = static_cast<uint32_t>(table.size());
    // A table that ends too soon fails the test of its type; one that cannot be read is a file that cannot be read.
    return !IsError(status) || status == CasErrorCode::BadDataFile ? status : CasErrorCode::BadRequest;
}

Status CountTiffPages(Driver& driver, dos::File& file, uint32_t firstDirectory, uint32_t& pages) {
    std::set<uint32_t> seen;
    TiffDirectory page{.next = firstDirectory};
    do {
        if (IsError(ReadTiffDirectory(driver.dos, file, page.next, seen, page))) return CasErrorCode::BadDataFile;
        ++pages;
    } while (page.next != 0);
    return Status::Ok;
}

Status CountPagesAs(FileType type, Driver& driver, dos::File& file, const FileTransferRecord& record,
                    ByteView firstBlock, uint32_t& pages) {
    pages = 0;
    switch (type) {
        case FileType::Text: return CountTextPages(driver, file, record, pages);
        case FileType::Dcx: return CountDcxPages(driver, file, pages);
        case FileType::Tiff:
            if (!driver.profile.tiff) return CasErrorCode::BadRequest;
            return CountTiffPages(driver, file, FirstTiffDirectory(firstBlock), pages);
        case FileType::Pcx: pages = 1; return Status::Ok;
    }
    return Status::Ok;
}

// The record keeps the type that the application gave it. Its page count is 16 bits, the task's total 32.
Status CountPages(Driver& driver, dos::File& file, FileTransferRecord& record, TransferType transfer, uint32_t& pages) {
    Block firstBlock{};
    if (file.ReadSome(firstBlock).value_or(ByteSpan{}).empty()) return CasErrorCode::BadRequest;
    FileType type = record.fileType;
    Status status = DetectFileType(firstBlock, type);
    if (!IsError(status)) status = CountPagesAs(type, driver, file, record, firstBlock, pages);
    // A binary file goes to the other side as it stands, so what it holds never refuses it: where the test of its
    // type would, or where it is a TIFF file and this build sends none, it counts as text.
    const bool refusedByType = status == CasErrorCode::BadDataFile || (type == FileType::Tiff && !driver.profile.tiff);
    if (transfer == TransferType::BinaryFile && refusedByType) {
        status = CountPagesAs(FileType::Text, driver, file, record, firstBlock, pages);
    }
    record.pageCount = static_cast<uint16_t>(pages);
    return status;
}

}  // namespace

Status CountCoverHead(Driver& driver, ControlHeader& header) {
    header.coverLines = LinesOnNewPage(driver);
    if (header.coverFlag == CoverFlag::None) return Status::Ok;
    ++header.totalPages;

    if (dos::File logo =
            header.logoPath.empty() ? dos::File() : dos::File::Open(driver.dos.files, header.logoPath.view())) {
        PcxHeader picture;
        if (!logo.Read(picture)) return DosErrorCode(driver.dos);
        // In 16 bits, so that a header whose ymin lies above its ymax takes no line.
        const auto rounded = static_cast<uint16_t>(picture.ymax - picture.ymin + kScanlinesPerTextLine);
        header.coverLines += rounded / kScanlinesPerTextLine;
    }
    if (header.coverFlag != CoverFlag::TextOnly) {
        if (!header.toName.empty()) header.coverLines += kLinesPerName;
        if (!header.fromName.empty()) header.coverLines += kLinesPerName;
        header.coverLines += kLinesForRules;
    }
    return Status::Ok;
}

void CountCoverText(const Driver& driver, ByteView text, uint16_t& lines, ControlHeader& header) {
    for (const uint8_t byte : text) {
        if (byte != '\n' || ++lines < kLinesPerPage80) continue;
        ++header.totalPages;
        lines = LinesOnNewPage(driver);
    }
}

Status ExamineFile(Driver& driver, FileTransferRecord& record, TransferType transfer, uint32_t& pages) {
    dos::File file = dos::File::Open(driver.dos.files, record.path.view());
    if (!file) return DosErrorCode(driver.dos);
    const std::optional<DateTime> written = file.LastWritten();
    if (!written) return CasErrorCode::BadRequest;
    record.fileDate = written->fatDate();
    record.fileTime = written->fatTime();

    if (const Status status = CountPages(driver, file, record, transfer, pages); IsError(status)) return status;
    const std::optional<uint32_t> size = file.SeekToEnd();
    if (!size) return DosErrorCode(driver.dos);
    record.byteCount = record.fileSize = *size;
    return Status::Ok;
}

}  // namespace driver::cas
