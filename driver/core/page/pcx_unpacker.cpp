#include "driver/core/page/pcx_unpacker.h"

#include <algorithm>
#include <utility>

namespace driver {

const Scanline* PcxUnpacker::NextScanline(ByteView& data) {
    while (!data.empty()) {
        const uint8_t byte = data.front();
        data = data.subspan(1);
        if (headerBytes_ < sizeof header_) {
            WritableBytesOf(header_)[headerBytes_++] = byte;
        } else if (!pendingRun_ && IsPcxRunCount(byte)) {
            pendingRun_ = PcxRunLength(byte);
        } else {
            const size_t start = std::min(scanlineBytes_, kScanlineBytes);
            scanlineBytes_ += std::exchange(pendingRun_, std::nullopt).value_or(1);
            const size_t end = std::min(scanlineBytes_, kScanlineBytes);
            std::fill(scanline_.begin() + start, scanline_.begin() + end, static_cast<uint8_t>(~byte));
            if (scanlineBytes_ < header_.bytesPerLine) continue;
            std::fill(scanline_.begin() + end, scanline_.end(), 0);
            scanlineBytes_ = 0;
            return &scanline_;
        }
    }
    return nullptr;
}

}  // namespace driver
