/*
 * Produces a fax's cover page as a chain of line states: an optional logo, the sender and
 * recipient labels, the cover text from the control file, then the end of the page. Each state
 * sets the next one itself or hands it to the hardware along with TaskDone. The position in the
 * control file is kept in the line record, since the text goes out one block per state run.
 */
#include <algorithm>
#include <string>

#include "driver/core/driver.h"
#include "driver/core/tasks/data_start.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

constexpr size_t kRuleLength = 78;

bool OpenLogo(LineRecord& line) {
    dos::File logo = dos::File::Open(line.driver.dos.files, line.header.logoPath.view());
    // The signature check moves the file position, so the file is rewound before it is pumped
    // whole.
    if (!logo || !logo.Read(line.pageHeader) || !line.pageHeader.HasSignature() || !logo.Seek(0)) return false;
    line.dataHandle = std::move(logo);
    return true;
}

std::string LabelBlock(const LineRecord& line) {
    const Settings& settings = line.driver.settings;
    const std::string rule(kRuleLength, static_cast<char>(line.driver.profile.coverFillCharacter));
    const std::string gap = "\r\n\r\n";
    std::string block = gap + rule + gap;
    if (!line.header.toName.empty()) block.append(settings.toLabel).append(line.header.toName.view()).append(gap);
    if (!line.header.fromName.empty()) block.append(settings.fromLabel).append(line.header.fromName.view()).append(gap);
    return block + rule + gap;
}

// The text must fit in the line's data buffer; the label block is 168 bytes before any labels and
// names.
void ConvertText(LineRecord& line, StateHandler next, std::string_view text) {
    const ByteSpan block = ByteSpan(line.dataBuffer).first(text.size());
    std::copy(text.begin(), text.end(), block.begin());
    line.driver.hardware.ConvertSendData(line, next, TaskDone, block);
}

}  // namespace

void TaskCover(LineRecord& line) {
    if (line.header.transferType == TransferType::BinaryFile || line.header.coverFlag == CoverFlag::None) {
        line.state = TaskNextFile;
    } else if (line.header.logoPath.empty()) {
        line.state = TaskCoverText;
    } else if (OpenLogo(line)) {
        PumpWholeFile(line, TaskCoverText, DataFormat::PcxNormal);
    } else {
        // A bad logo does not stop the fax: the flag makes a task without errors end as
        // LogoUnusable.
        line.logoFailed = true;
        line.state = TaskCoverText;
    }
}

void TaskCoverText(LineRecord& line) {
    line.header.fileIndex = 0;
    StartData(line, TaskCoverLabels, DataFormat::Text80Normal);
}

void TaskCoverLabels(LineRecord& line) {
    if (line.header.coverFlag == CoverFlag::TextOnly) {
        line.state = TaskCoverBody;
    } else {
        ConvertText(line, TaskCoverBody, LabelBlock(line));
    }
    line.controlPosition = kControlHeaderSize;
    line.pageLines = line.header.coverLines;
}

void TaskCoverBody(LineRecord& line) {
    const uint16_t end = line.header.firstRecordOffset;
    if (line.controlPosition >= end) return ConvertText(line, TaskCoverEnd, "\r\n");

    const ByteSpan wanted = ByteSpan(line.dataBuffer).first(std::min<size_t>(kBlockSize, end - line.controlPosition));
    const auto block =
        line.controlHandle.Seek(line.controlPosition) ? line.controlHandle.ReadSome(wanted) : std::nullopt;
    if (!block) return line.Fail(DosErrorCode(line.driver.dos), TaskDone);

    const size_t length = TextUpToNul(*block).size();
    // A NUL or a short read ends the text: with a NUL after 40 bytes, those 40 are converted and
    // the next run sends the closing line break.
    line.controlPosition = length < wanted.size() ? end : line.controlPosition + length;
    line.driver.hardware.ConvertSendData(line, TaskCoverBody, TaskDone, block->first(length));
}

void TaskCoverEnd(LineRecord& line) { line.driver.hardware.EndWorkPage(line, TaskNextFile, TaskDone); }

}  // namespace driver
