#pragma once

#include <string>
#include <string_view>

#include "driver/core/line_record.h"
#include "driver/core/page/pcx_unpacker.h"
#include "driver/core/page/text_line.h"
#include "driver/core/page/work_file.h"

namespace driver {

/// Where the back ends differ in converting a job.
struct ConverterDialect {
    /// Appends one scanline as the board takes it.
    void (*codeScanline)(Bytes& out, const Scanline& scanline);
    /// A text format sets `pageLines` to 0.
    bool textRestartsLineCount = false;
    /// Each page calls `ResetLineCycle`.
    bool pageRestartsLineCycle = false;
    /// A page counts as sent when it is converted.
    bool countsConvertedPages = false;
};

/// Turns a job's text, PCX and raw T.4 data into the pages of its `WorkFile`, each under its header line.
/// The operations that take `next` and `fail` are those of the `HardwareInterface`.
class PageConverter {
public:
    PageConverter(LineRecord& line, const ConverterDialect& dialect) : line_(line), dialect_(dialect), file_(line) {}

    /// Begins a job: builds the header text and creates the work file. False when DOS fails.
    [[nodiscard]] bool Open();

    void SetDataFormat(StateHandler next, DataFormat format);
    void ConvertSendData(StateHandler next, StateHandler fail, ByteView data);
    void EndWorkPage(StateHandler next, StateHandler fail);

    /// Rewinds the work file to be sent. If that fails, or there is no page, it fails the job, stores `fail` and
    /// returns false; a failure that the core has already recorded stays.
    [[nodiscard]] bool RewindForSending(StateHandler fail);

    WorkFile& workFile() { return file_; }

private:
    void Continue(Status status, StateHandler next, StateHandler fail);
    Status BeginPage();
    Status EndPage();
    Status ConvertText(ByteView text);
    Status ConvertPcx(ByteView data);
    Status CopyRawT4(ByteView data);
    Status BreakPage();
    Status WriteTextLine();
    Status WriteScanlines(std::span<const Scanline> scanlines);
    bool IsNormalResolution() const { return line_.header.transferType == TransferType::Normal; }

    LineRecord& line_;
    ConverterDialect dialect_;
    WorkFile file_;

    std::string headerText_;
    bool headerPending_ = false;
    uint16_t pagesWritten_ = 0;
    uint32_t pageScanLines_ = 0;
    TextLine textLine_;
    PcxUnpacker pcx_;
    bool dropToggle_ = false;
    uint8_t lastT4Byte_ = 0;
    Bytes coded_;
};

}  // namespace driver
