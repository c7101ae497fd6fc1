#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/boards/exchange/frames.h"
#include "platform/boards/t4/t4_decoder.h"

namespace boards::satisfaxtion {

/// The pages or files that have come in, until the host has read and ended them. Pages are kept as PCX scanlines.
///
/// A file transfer begins with a lead-in under the first file's name, which the host reads and ends like a file.
class ReceiveBuffer {
public:
    void Add(const Frame& frame);
    /// The call has ended: only what is whole is kept.
    void DropUnfinished();

    bool empty() const { return parts_.empty(); }
    bool holdsFiles() const { return holdsFiles_; }
    /// The sender has said that no more follows.
    bool hasLastPage() const { return hasLastPage_; }
    size_t WholeParts() const { return parts_.size() - (IsPartOpen() ? 1 : 0); }

    // The oldest part, which is the one that the host works on.
    bool fine() const { return empty() || parts_.front().fine; }
    bool HasSomethingToRead() const;
    const FileStart& ReadFileStart();
    formats::ByteView Unread() const;
    void MarkRead(size_t count);
    /// True when the sender is owed a confirmation for it.
    bool EndPart();

private:
    struct Part {
        FileStart file;
        bool fine = true;
        bool leadIn = false;
        bool nameUnread = false;
        bool whole = false;
        formats::Bytes data;
        size_t read = 0;
    };

    bool IsPartOpen() const { return !empty() && !parts_.back().whole; }
    void BeginFile(const FileStart& file);
    void AddData(formats::ByteView bytes);
    void ClosePart(const PageEnd& end);

    std::deque<Part> parts_;
    bool holdsFiles_ = false;
    bool hasLastPage_ = false;
    T4Decoder decoder_;
    std::vector<formats::Scanline> decoded_;
};

}  // namespace boards::satisfaxtion
