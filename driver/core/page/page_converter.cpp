#include "driver/core/page/page_converter.h"

#include "driver/core/driver.h"
#include "driver/core/page/header_text.h"

namespace driver {
namespace {

constexpr uint32_t kNormalPageScanlines = 1089;
constexpr uint32_t kFinePageScanlines = 2178;

bool IsPcx(DataFormat format) { return format == DataFormat::PcxNormal || format == DataFormat::PcxFine; }
bool IsRawT4(DataFormat format) { return format == DataFormat::RawT4Normal || format == DataFormat::RawT4Fine; }
bool Is80Columns(DataFormat format) { return format == DataFormat::Text80Normal || format == DataFormat::Text80Fine; }

// Bit 0 is sent first, so an EOL that closes a byte is 80h after at least four 0 bits.
bool EndsAlignedEol(uint8_t previous, uint8_t byte) { return byte == 0x80 && (previous & 0xF0) == 0; }

}  // namespace

bool PageConverter::Open() {
    Driver& driver = line_.driver;
    headerPending_ = true;
    pagesWritten_ = 0;
    pageScanLines_ = 0;
    textLine_ = {};
    dropToggle_ = false;
    lastT4Byte_ = 0;
    line_.pageLines = 0;
    headerText_ = BuildHeaderText(driver.config, driver.clock.ReadClock(), line_.header, line_.stationId.view());
    return file_.Create();
}

void PageConverter::SetDataFormat(StateHandler next, DataFormat format) {
    line_.state = next;
    line_.dataFormat = format;
    pcx_ = {};
    textLine_ = {};
    if (dialect_.textRestartsLineCount && !IsPcx(format) && !IsRawT4(format)) line_.pageLines = 0;
}

void PageConverter::ConvertSendData(StateHandler next, StateHandler fail, ByteView data) {
    const DataFormat format = line_.dataFormat;
    Status status = headerPending_ ? BeginPage() : Status::Ok;
    if (!IsError(status))
        status = IsPcx(format) ? ConvertPcx(data) : IsRawT4(format) ? CopyRawT4(data) : ConvertText(data);
    line_.timeoutSum = 0;
    Continue(status, next, fail);
}

void PageConverter::EndWorkPage(StateHandler next, StateHandler fail) { Continue(EndPage(), next, fail); }

bool PageConverter::RewindForSending(StateHandler fail) {
    const bool rewound = file_.Rewind();
    if (rewound && file_.HasPage()) return true;
    const CasErrorCode reason = rewound ? CasErrorCode::BadRequest : DosErrorCode(line_.driver.dos);
    line_.Fail(line_.errorFlag ? line_.header.status.value() : reason, fail);
    return false;
}

void PageConverter::Continue(Status status, StateHandler next, StateHandler fail) {
    line_.state = next;
    if (IsError(status)) line_.Fail(status, fail);
}

Status PageConverter::BeginPage() {
    Driver& driver = line_.driver;
    headerPending_ = false;
    if (dialect_.pageRestartsLineCycle) driver.renderer.ResetLineCycle();
    if (driver.config.flags.noHeader) return Status::Ok;

    // It stays one line whatever the names in it hold.
    TextLine header;
    for (const char character :
         headerText_ + PageNumberText(driver.config, pagesWritten_ + 1, line_.header.totalPages)) {
        header.Add(character);
    }
    ++line_.pageLines;
    // Without its font there are no scanlines, and the page goes without a header.
    const DataFormat font = IsNormalResolution() ? DataFormat::HeaderNormal : DataFormat::HeaderFine;
    return WriteScanlines(driver.renderer.RenderTextLine(header.Take(), font).scanlines);
}

Status PageConverter::EndPage() {
    if (dialect_.countsConvertedPages) line_.CountPageSent();
    Status status = textLine_.empty() ? Status::Ok : WriteTextLine();
    if (line_.driver.config.flags.fillPage) {
        const Scanline white{};
        const uint32_t fullPage = IsNormalResolution() ? kNormalPageScanlines : kFinePageScanlines;
        while (!IsError(status) && pageScanLines_ < fullPage) status = WriteScanlines({&white, 1});
    }
    if (IsError(status)) return status;
    if (!file_.EndPage()) return DosErrorCode(line_.driver.dos);

    pageScanLines_ = 0;
    headerPending_ = true;
    line_.pageLines = 0;
    ++pagesWritten_;
    return Status::Ok;
}

Status PageConverter::ConvertText(ByteView text) {
    const uint16_t linesPerPage = Is80Columns(line_.dataFormat) ? kLinesPerPage80 : kLinesPerPage132;
    for (const char character : AsText(text)) {
        Status status = Status::Ok;
        if (character == '\n') {
            status = WriteTextLine();
            if (!IsError(status) && ++line_.pageLines >= linesPerPage) status = BreakPage();
        } else if (character == '\f') {
            status = BreakPage();
        } else {
            textLine_.Add(character);
        }
        if (IsError(status)) return status;
    }
    return Status::Ok;
}

// At normal resolution every second scanline is dropped, counted through the whole job.
Status PageConverter::ConvertPcx(ByteView data) {
    while (const Scanline* scanline = pcx_.NextScanline(data)) {
        if (line_.dataFormat == DataFormat::PcxNormal) {
            dropToggle_ = !dropToggle_;
            if (!dropToggle_) continue;
        }
        if (const Status status = WriteScanlines({scanline, 1}); IsError(status)) return status;
    }
    return Status::Ok;
}

Status PageConverter::CopyRawT4(ByteView data) {
    for (const uint8_t byte : data) {
        if (EndsAlignedEol(lastT4Byte_, byte)) ++pageScanLines_;
        lastT4Byte_ = byte;
    }
    return DosResult(line_.driver.dos, file_.Append(data));
}

Status PageConverter::BreakPage() {
    const Status status = EndPage();
    return IsError(status) ? status : BeginPage();
}

Status PageConverter::WriteTextLine() {
    const auto [status, scanlines] = line_.driver.renderer.RenderTextLine(textLine_.Take(), line_.dataFormat);
    return IsError(status) ? status : WriteScanlines(scanlines);
}

Status PageConverter::WriteScanlines(std::span<const Scanline> scanlines) {
    coded_.clear();
    for (const Scanline& scanline : scanlines) dialect_.codeScanline(coded_, scanline);
    pageScanLines_ += scanlines.size();
    return DosResult(line_.driver.dos, file_.Append(coded_));
}

}  // namespace driver
