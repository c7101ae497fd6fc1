#include "platform/ternway/renderer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "formats/bytes.h"
#include "platform/windows/paths.h"

namespace ternway {
namespace {

constexpr int16_t kRendered = 0;
constexpr int16_t kFailed = 1;
constexpr uint8_t kWhite = 0xFF;

// One side of an image, after any comments. 0 when there is none.
size_t ReadSide(std::istream& file) {
    while ((file >> std::ws).peek() == '#') file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    int side = 0;
    return file >> side && side > 0 && side <= UINT16_MAX ? side : 0;
}

bool DrawNextImage(std::istream& file, const USERCONTEXT& context) {
    if (file.get() != 'P' || file.get() != '4') return false;
    const size_t width = ReadSide(file);
    const size_t height = ReadSide(file);
    if (width == 0 || height == 0) return false;
    file.ignore();

    const size_t stride = win::BitmapRowBytes(context.pixelWidth);
    formats::Bytes page(stride * context.pixelHeight, kWhite);
    std::string row((width + 7) / 8, '\0');
    for (size_t y = 0; y < height; ++y) {
        if (!file.read(row.data(), std::ssize(row))) return false;
        if (y >= context.pixelHeight) continue;
        row.back() = static_cast<char>(row.back() & (0xFF << (8 * row.size() - width)));
        std::transform(row.data(), row.data() + std::min(row.size(), stride), page.data() + y * stride,
                       [](char black) { return static_cast<uint8_t>(~black); });
    }
    return win::SetBitmapBits(context.bitmap, page) != 0;
}

}  // namespace

int16_t RenderDocument(uint16_t, uint16_t, uint16_t database, uint32_t id, USERCONTEXT* context) {
    const std::string path = "C:\\DB" + std::to_string(database) + '\\' + std::to_string(id) + ".PBM";
    std::ifstream file(win::HostPath(path), std::ios::binary);
    for (int16_t page = 1; page < INT16_MAX && DrawNextImage(file, *context); ++page) {
        if (context->callback(context, page) == 0 || (file >> std::ws).eof()) return kRendered;
    }
    return kFailed;
}

}  // namespace ternway
