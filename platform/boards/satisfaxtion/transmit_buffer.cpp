/*
 * Turns what the host writes into a queue of frames, from which `Take` draws. A page opens by
 * itself at the first write, a file by a name and then a size. `ShowRoom` also judges when the
 * document is complete, and until then `Take` holds back a page end with nothing behind it.
 */
#include "platform/boards/satisfaxtion/transmit_buffer.h"

#include <utility>

#include "formats/pcx.h"
#include "platform/boards/satisfaxtion/message.h"
#include "platform/boards/t4/t4_encoder.h"

namespace boards::satisfaxtion {
namespace {

constexpr size_t kRoomUnit = 128;
constexpr size_t kLargestWrite = 512;

Data CodedBy(void (*append)(formats::Bytes&)) {
    Data data;
    append(data.bytes);
    return data;
}

}  // namespace

uint8_t TransmitBuffer::ShowRoom() {
    // Looks at the room shown last time: if that was at least 512 bytes and the host has done
    // nothing since, it has no more, unless its last write was cut short.
    if (std::exchange(roomShown_, FreeBytes() >= kLargestWrite) && !cutShort_) hostDone_ = true;
    return static_cast<uint8_t>(FreeBytes() / kRoomUnit);
}

void TransmitBuffer::NoteHostAtWork() {
    Require(!lastPageTaken_, "more to send after the end of the document");
    roomShown_ = hostDone_ = false;
}

void TransmitBuffer::NameFile(std::string name) {
    Require(holdsFiles && !pageOpen_, "a file name where no file can begin");
    NoteHostAtWork();
    fileName_ = std::move(name);
}

void TransmitBuffer::BeginFile(uint32_t size) {
    if (!fileName_) throw ProtocolFault("a file size without a name");
    pieces_.push_back({FileStart{*fileName_, size}});
    fileName_.reset();
    pageOpen_ = true;
}

void TransmitBuffer::OpenPage() {
    NoteHostAtWork();
    if (pageOpen_) return;
    Require(!holdsFiles, "a file without its name and size");
    pieces_.push_back({PageStart{fine}});
    pieces_.push_back({CodedBy(AppendT4PageStart)});
    pageOpen_ = true;
}

void TransmitBuffer::Write(formats::ByteView data, bool cutShort) {
    OpenPage();
    cutShort_ = cutShort;
    pieces_.push_back({Data{holdsFiles ? formats::Bytes(data.begin(), data.end()) : Recode(data)}, data.size()});
    // Counted in the host's bytes, not in the coded ones, so that `Take` gives back just what was
    // used here.
    used_ += data.size();
}

void TransmitBuffer::EndPage() {
    OpenPage();
    Require(filled_ == 0 && !runLength_, "a page that ends inside a scanline");
    if (!holdsFiles) pieces_.push_back({CodedBy(AppendT4PageEnd)});
    pieces_.push_back({PageEnd{}});
    pageOpen_ = false;
}

formats::Bytes TransmitBuffer::Recode(formats::ByteView pcx) {
    formats::Bytes coded;
    for (const uint8_t byte : pcx) {
        // The state outlives the call, since a write may end between a run count and its value.
        // 0xC5 0xFF makes five bytes of 0x00, because a set bit is black in a scanline and white
        // in the PCX data.
        if (!runLength_ && formats::IsPcxRunCount(byte)) {
            runLength_ = formats::PcxRunLength(byte);
            continue;
        }
        const size_t length = std::exchange(runLength_, std::nullopt).value_or(1);
        Require(filled_ + length <= scanline_.size(), "a run beyond the end of its scanline");
        std::fill_n(scanline_.begin() + filled_, length, static_cast<uint8_t>(~byte));
        filled_ = (filled_ + length) % scanline_.size();
        // A run of zero length at the start of a scanline would otherwise send the line before it
        // again.
        if (filled_ == 0 && length != 0) AppendT4Line(coded, scanline_);
    }
    return coded;
}

std::optional<Frame> TransmitBuffer::Take() {
    if (pieces_.empty()) return std::nullopt;
    if (auto* end = std::get_if<PageEnd>(&pieces_.front().frame)) {
        end->more = pieces_.size() > 1;
        if (!end->more && !hostDone_) return std::nullopt;
        lastPageTaken_ = !end->more;
    }
    Piece piece = std::move(pieces_.front());
    pieces_.pop_front();
    used_ -= piece.hostBytes;
    return std::move(piece.frame);
}

}  // namespace boards::satisfaxtion
