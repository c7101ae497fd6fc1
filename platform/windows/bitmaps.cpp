#include "platform/windows/bitmaps.h"

#include <algorithm>
#include <new>

#include "formats/bytes.h"
#include "platform/windows/handle_table.h"

namespace win {
namespace {

struct DeviceContext {};

HandleTable<DeviceContext> contexts;
HandleTable<formats::Bytes> bitmaps;

template <typename T, typename... Arguments>
uint16_t Create(HandleTable<T>& table, Arguments... arguments) {
    try {
        return table.Add(std::make_unique<T>(arguments...));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

size_t Copy(formats::ByteView source, formats::ByteSpan target) {
    const size_t size = std::min(source.size(), target.size());
    std::copy_n(source.begin(), size, target.begin());
    return size;
}

bool IsSide(int32_t pixels) { return pixels > 0 && pixels <= UINT16_MAX; }

}  // namespace

HDC CreateCompatibleDC() { return Create(contexts); }

void DeleteDC(HDC context) { contexts.Remove(context); }

HBITMAP CreateDIBitmap(HDC context, const BITMAPINFO& info) {
    if (contexts.Find(context) == nullptr || info.planes != 1 || info.bitsPerPixel != 1) return 0;
    if (!IsSide(info.width) || !IsSide(info.height)) return 0;
    return Create(bitmaps, BitmapRowBytes(info.width) * info.height);
}

void DeleteObject(HBITMAP bitmap) { bitmaps.Remove(bitmap); }

size_t GetBitmapBits(HBITMAP bitmap, std::span<uint8_t> bits) {
    const formats::Bytes* own = bitmaps.Find(bitmap);
    return own != nullptr ? Copy(*own, bits) : 0;
}

size_t SetBitmapBits(HBITMAP bitmap, std::span<const uint8_t> bits) {
    formats::Bytes* own = bitmaps.Find(bitmap);
    return own != nullptr ? Copy(bits, *own) : 0;
}

}  // namespace win
