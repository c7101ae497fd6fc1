#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/cas_status.h"
#include "formats/fat_time.h"
#include "formats/fixed_text.h"
#include "formats/little_endian.h"

/// A CAS control file (.TSK, .RCV, .LOG): a `ControlHeader`, the cover text, and a `FileTransferRecord` for each file.
namespace formats {

constexpr uint16_t kControlHeaderSize = 383;
constexpr uint16_t kFileRecordSize = 128;

using PathText = FixedText<80>;

enum class EventType : uint8_t { Send, Received, PolledSend, PolledReceive };
enum class TransferType : uint8_t { Fine, Normal, BinaryFile };
enum class FileType : uint8_t { Text, Pcx, Dcx, Tiff };
enum class TextSize : uint8_t { Columns80, Columns132 };
enum class FileStatus : uint8_t { Untouched = 0, Moved = 2, Deleted = 3 };

/// Any other value is a full cover.
enum class CoverFlag : uint8_t { None, Full, TextOnly };

/// When the files of an event are deleted. Deleting the entry takes them along under all but `Never`.
enum class DeleteFiles : uint8_t { Never, AfterSuccess, AfterAnyEnd, WithEntry };
/// Added to a `DeleteFiles` value: the logo goes too, and nothing goes before the entry does.
constexpr uint8_t kDeleteLogoToo = 0x80;

struct ConnectTime {
    uint8_t seconds = 0;
    uint8_t minutes = 0;
    uint8_t hours = 0;
};

struct ControlHeader {
    EventType eventType{};
    TransferType transferType{};
    Le<Status> status;
    FatTime time;
    FatDate date;
    Le<uint16_t> fileCount;
    Le<uint16_t> firstRecordOffset;
    FixedText<47> phoneNumber;
    FixedText<64> tag;
    /// Reserved. With `endCheck`, the driver marks here a .TSK of a task that it has ended and whose .LOG is still
    /// to be written.
    uint8_t endMark = 0;
    ConnectTime connectTime;
    Le<uint32_t> totalPages;
    Le<uint32_t> pagesSent;
    Le<uint16_t> fileIndex;
    CoverFlag coverFlag{};
    std::array<uint8_t, 2> reserved138{};
    DeleteFiles deleteFiles{};
    uint8_t retryCount = 0;
    Le<uint32_t> endCheck;  ///< See `endMark`.
    uint8_t priority = 0;
    uint8_t completingLine = 0;
    Le<uint16_t> userWord1;
    Le<uint16_t> userWord2;
    FixedText<16> didDigits;
    std::array<uint8_t, 2> reserved168{};
    Le<uint16_t> coverLines;
    uint8_t logUserByte = 0;
    Le<Status> previousStatus;
    std::array<uint8_t, 37> reserved175{};
    Le<uint16_t> earlierPages;
    Le<uint16_t> callResult;
    std::array<uint8_t, 2> reserved216{};
    FixedText<21> remoteStationId;
    FixedText<32> toName;
    FixedText<32> fromName;
    PathText logoPath;

    /// Records count from 0 here.
    uint32_t RecordOffset(uint32_t index) const { return firstRecordOffset + index * kFileRecordSize; }
};
static_assert(sizeof(ControlHeader) == kControlHeaderSize);
static_assert(offsetof(ControlHeader, totalPages) == 127 && offsetof(ControlHeader, priority) == 146);
static_assert(offsetof(ControlHeader, endMark) == 123 && offsetof(ControlHeader, endCheck) == 142);
static_assert(offsetof(ControlHeader, coverLines) == 170 && offsetof(ControlHeader, remoteStationId) == 218);

struct FileTransferRecord {
    FileType fileType{};
    TextSize textSize{};
    FileStatus fileStatus{};
    Le<uint32_t> byteCount;
    Le<uint32_t> fileSize;
    Le<uint16_t> pagesSent;
    Le<uint16_t> pageCount;
    PathText path;  ///< For a received binary file, the sender's name for it follows the path's NUL.
    std::array<uint8_t, 2> reserved95{};
    FatTime fileTime;
    FatDate fileDate;
    std::array<uint8_t, 27> reserved101{};
};
static_assert(sizeof(FileTransferRecord) == kFileRecordSize && offsetof(FileTransferRecord, fileTime) == 97);

}  // namespace formats
