#pragma once

#include <optional>
#include <string>

#include "driver/core/line_record.h"

namespace driver {

/// A job's pages, converted for the board, in the file that the line's `workHandle` holds. Each page is preceded by the
/// offset of its end, and an offset of 0 follows the last. All that fails here is a DOS call.
class WorkFile {
public:
    explicit WorkFile(LineRecord& line) : line_(line) {}

    std::string Path() const;
    [[nodiscard]] bool Create();
    void Delete();

    [[nodiscard]] bool Append(ByteView data);
    [[nodiscard]] bool EndPage();

    /// Goes to the first page for reading.
    [[nodiscard]] bool Rewind();
    /// False when there is no page, or none any more.
    bool HasPage() const { return pageEnd_ != 0; }
    bool AtPageEnd() const { return pagePos_ >= pageEnd_; }
    /// Reads as much of the current page as fits, and gives that part of `buffer`.
    [[nodiscard]] std::optional<ByteSpan> Read(ByteSpan buffer);
    [[nodiscard]] bool NextPage() { return EnterPage(pageEnd_); }

private:
    bool EnterPage(uint32_t fieldOffset);

    LineRecord& line_;
    uint32_t pagePos_ = 0;  // Writing: the current page's field. Reading: its next byte.
    uint32_t pageEnd_ = 0;
};

}  // namespace driver
