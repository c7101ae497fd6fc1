#pragma once

#include <string>
#include <string_view>

#include "driver/core/clock.h"
#include "driver/core/line_record.h"
#include "driver/core/text_writer.h"
#include "platform/dos/dos.h"

namespace driver {

/// TRANS.LST in the queue directory. Nothing is written while logging is off, and logging never fails a caller.
class TransactionLog {
public:
    TransactionLog(dos::Dos& dos, const ConfigImage& config, Clock& clock)
        : dos_(dos), config_(config), clock_(clock) {}

    /// A time stamp and then the values, as `TextWriter::Put` writes them.
    void Event(const auto&... values) {
        if (!config_.flags.logging) return;
        LogLine text;
        text.PutTimeStamp(clock_.ReadClock());
        text.Put(values...);
        AppendLogLine(text.view());
    }

    /// The same with the line's number before the values.
    void Line(const LineRecord& line, const auto&... values) { Event(line.lineNumber, " ", values...); }

    /// Logs the DOS call that has just failed, and returns its code.
    CasErrorCode LogDosError(const LineRecord& line, std::string_view message, std::string_view fileName);

    /// Appends the text and a line end, whether logging is on or not.
    void AppendLogLine(std::string_view text);

private:
    class LogLine final : public TextWriter {
    public:
        void PutChar(char character) override;
        void PutTimeStamp(const DateTime& now);
        std::string_view view() const { return text_; }

    private:
        std::string text_;
    };

    dos::Dos& dos_;
    const ConfigImage& config_;
    Clock& clock_;
};

}  // namespace driver
