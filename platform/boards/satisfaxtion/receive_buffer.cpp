/*
 * Queues what comes in from the line as parts. `Add` works at the back, where at most one part is
 * open, while the host reads and ends the part at the front. When the queue holds a single part
 * both work on it, so a page can be read while it still arrives.
 */
#include "platform/boards/satisfaxtion/receive_buffer.h"

#include "formats/pcx.h"
#include "platform/boards/satisfaxtion/message.h"

namespace boards::satisfaxtion {
namespace {

void AppendPcx(formats::Bytes& out, const formats::Scanline& scanline) { formats::PackPcxRow(out, scanline, 0xFF); }

}  // namespace

void ReceiveBuffer::Add(const Frame& frame) {
    // An open part takes data and its end and passes over a start; with none open, data and ends
    // are dropped.
    if (IsPartOpen()) {
        if (const auto* data = std::get_if<Data>(&frame)) AddData(data->bytes);
        if (const auto* end = std::get_if<PageEnd>(&frame)) ClosePart(*end);
    } else if (const auto* file = std::get_if<FileStart>(&frame)) {
        BeginFile(*file);
    } else if (const auto* page = std::get_if<PageStart>(&frame)) {
        parts_.push_back({.fine = page->fine});
        decoder_ = {};
    }
}

void ReceiveBuffer::BeginFile(const FileStart& file) {
    if (!holdsFiles_) {
        // Whole from the outset, with the file's size as its data, so that the part pushed below
        // is the one that `Add` fills.
        parts_.push_back({.file = file, .leadIn = true, .nameUnread = true, .whole = true});
        parts_.back().data = ParametersOf(formats::Le(file.size));
    }
    holdsFiles_ = true;
    parts_.push_back({.file = file, .nameUnread = true});
}

void ReceiveBuffer::AddData(formats::ByteView bytes) {
    formats::Bytes& data = parts_.back().data;
    if (holdsFiles_) return formats::Append(data, bytes);
    decoded_.clear();
    decoder_.Decode(bytes, decoded_);
    for (const formats::Scanline& scanline : decoded_) AppendPcx(data, scanline);
}

void ReceiveBuffer::ClosePart(const PageEnd& end) {
    Part& part = parts_.back();
    // The host knows of a page only by its data.
    if (!holdsFiles_ && part.data.empty()) AppendPcx(part.data, {});
    part.whole = true;
    hasLastPage_ = !end.more;
}

void ReceiveBuffer::DropUnfinished() {
    if (IsPartOpen()) parts_.pop_back();
    // A lead-in still at the front means that the host has not ended it, and whole files behind it
    // go too.
    if (empty() || !parts_.front().leadIn) return;
    // Outside a call the host would take the lead-in for a file.
    parts_.clear();
    hasLastPage_ = false;
}

// An unread name counts, so a file of zero bytes still has to be looked at before `EndPart`
// accepts it.
bool ReceiveBuffer::HasSomethingToRead() const { return !Unread().empty() || (!empty() && parts_.front().nameUnread); }

const FileStart& ReceiveBuffer::ReadFileStart() {
    static const FileStart kNone;  // The call may have ended since the host saw the status.
    if (empty()) return kNone;
    Require(holdsFiles_, "a file name is asked for in a fax");
    parts_.front().nameUnread = false;
    return parts_.front().file;
}

formats::ByteView ReceiveBuffer::Unread() const {
    return empty() ? formats::ByteView() : formats::ByteView(parts_.front().data).subspan(parts_.front().read);
}

void ReceiveBuffer::MarkRead(size_t count) {
    if (!empty()) parts_.front().read += count;
}

bool ReceiveBuffer::EndPart() {
    Require(WholeParts() != 0 && !HasSomethingToRead(), "the end of a page that has not been read to its end");
    const bool leadIn = parts_.front().leadIn;
    parts_.pop_front();
    return !leadIn;
}

}  // namespace boards::satisfaxtion
