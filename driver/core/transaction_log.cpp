#include "driver/core/transaction_log.h"

#include <tuple>

#include "driver/core/config/settings.h"
#include "driver/core/dos_error.h"

namespace driver {

CasErrorCode TransactionLog::LogDosError(const LineRecord& line, std::string_view message, std::string_view fileName) {
    const CasErrorCode code = DosErrorCode(dos_);
    Line(line, message, " ", fileName, " ", HexWord(-StatusWord(code)));
    return code;
}

void TransactionLog::AppendLogLine(std::string_view text) {
    const std::string path = QueueDirectory(config_) + "TRANS.LST";
    dos::File file = dos::File::Open(dos_.files, path, dos::OpenMode::ReadWriteDenyWrite);
    // Creating a log that is there but would not open just now would empty it.
    if (!file && dos_.files.extendedError == dos::Error::FileNotFound) file = dos::File::Create(dos_.files, path);
    if (file && file.SeekToEnd()) std::ignore = file.WriteAll(TextBytes(std::string(text) + "\r\n"));
}

// Some values come from the far end, which must not be able to forge a line.
void TransactionLog::LogLine::PutChar(char character) {
    const auto code = static_cast<uint8_t>(character);
    text_ += code < ' ' || code == 0x7F ? ' ' : character;
}

void TransactionLog::LogLine::PutTimeStamp(const DateTime& now) {
    Put(TwoDigits(now.year), "-", TwoDigits(now.month), "-", TwoDigits(now.day), " ");
    Put(TwoDigits(now.hour), ":", TwoDigits(now.minute), ":", TwoDigits(now.second), " ");
}

}  // namespace driver
