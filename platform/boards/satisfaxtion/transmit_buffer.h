#pragma once

#include <deque>
#include <optional>
#include <string>

#include "formats/fax_page.h"
#include "platform/boards/exchange/frames.h"

namespace boards::satisfaxtion {

/// What the host has written, as the frames that are still to be sent. Pages come as PCX scanlines and go as T.4.
///
/// No command says that a page is the last. A host that has more writes as soon as it is shown room, so the document
/// is complete when the host asks for the status again instead.
class TransmitBuffer {
public:
    bool fine = true;
    bool holdsFiles = false;

    size_t FreeBytes() const { return kCapacity - used_; }
    bool empty() const { return pieces_.empty(); }

    /// The room as the status gives it, in units of 128 bytes.
    uint8_t ShowRoom();

    void NameFile(std::string name);
    void BeginFile(uint32_t size);
    /// `cutShort`: the host had asked to write more than this.
    void Write(formats::ByteView data, bool cutShort);
    void EndPage();

    /// The next frame. The end of a page is held back until it is known whether another follows.
    std::optional<Frame> Take();

private:
    static constexpr size_t kCapacity = 16 * 1024;

    struct Piece {
        Frame frame;
        size_t hostBytes = 0;
    };

    void NoteHostAtWork();
    void OpenPage();
    formats::Bytes Recode(formats::ByteView pcx);

    std::deque<Piece> pieces_;
    size_t used_ = 0;
    bool pageOpen_ = false;
    std::optional<std::string> fileName_;

    formats::Scanline scanline_{};
    size_t filled_ = 0;
    std::optional<uint8_t> runLength_;

    bool cutShort_ = false;
    bool roomShown_ = false;
    bool hostDone_ = false;
    bool lastPageTaken_ = false;
};

}  // namespace boards::satisfaxtion
