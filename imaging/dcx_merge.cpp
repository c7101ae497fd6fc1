// APPENDDCX: pages are copied as they are, never decoded.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "formats/dcx.h"
#include "imaging/glenrow.h"
#include "imaging/guarded.h"
#include "platform/windows/paths.h"

namespace imaging {
namespace {

using formats::DcxHeader;

constexpr int16_t kAppended = 0;
constexpr int16_t kNotAppended = 1;
constexpr size_t kPieceBytes = 4096;

struct DcxFile {
    DcxHeader header;
    uintmax_t size = 0;
};

size_t COUNTDCXPAGES(const DcxHeader& header) { return std::min(header.PageCount(), formats::kDcxMaxPages); }

// Nothing unless the file has a whole header whose pages all begin behind it.
std::optional<DcxFile> ReadDcx(const std::string& path) {
    DcxFile dcx;
    std::error_code error;
    dcx.size = std::filesystem::file_size(path, error);
    if (error || !std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(&dcx.header), sizeof dcx.header)) {
        return std::nullopt;
    }
    const auto offsets = std::span(dcx.header.pageOffsets).first(COUNTDCXPAGES(dcx.header));
    const auto inData = [&](uint32_t offset) { return offset >= sizeof dcx.header && offset < dcx.size; };
    if (dcx.header.magic != formats::kDcxMagic || !std::all_of(offsets.begin(), offsets.end(), inData))
        return std::nullopt;
    return dcx;
}

// Nothing when one table cannot describe both files.
std::optional<DcxHeader> MergedHeader(const DcxFile& source, const DcxFile& destination) {
    const size_t before = COUNTDCXPAGES(destination.header);
    const size_t added = COUNTDCXPAGES(source.header);
    const uintmax_t shift = destination.size - sizeof(DcxHeader);
    if (before + added > formats::kDcxMaxPages || source.size + shift > UINT32_MAX) return std::nullopt;
    DcxHeader merged = destination.header;
    for (size_t i = 0; i < added; ++i) merged.pageOffsets[before + i] = source.header.pageOffsets[i] + shift;
    // An offset left behind the destination's ending 0 would otherwise become a page again.
    merged.pageOffsets[before + added] = 0;
    return merged;
}

// Only as far as the source reached at the start, since it may be the destination.
bool AppendData(const std::string& source, uintmax_t sourceSize, const std::string& destination) {
    std::ifstream from(source, std::ios::binary);
    std::ofstream to(destination, std::ios::binary | std::ios::app);
    from.seekg(sizeof(DcxHeader));
    std::array<char, kPieceBytes> piece{};
    for (uintmax_t left = sourceSize - sizeof(DcxHeader); left > 0 && from && to; left -= from.gcount()) {
        from.read(piece.data(), static_cast<std::streamsize>(std::min<uintmax_t>(left, piece.size())));
        to.write(piece.data(), from.gcount());
    }
    to.close();
    return from && to;
}

bool WriteHeader(const std::string& path, const DcxHeader& header) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.close();
    return !file.fail();
}

bool MERGEDCXFILES(const std::string& sourcePath, const std::string& destinationPath) {
    const auto source = ReadDcx(sourcePath);
    const auto destination = ReadDcx(destinationPath);
    const auto merged = source && destination ? MergedHeader(*source, *destination) : std::nullopt;
    if (!merged) return false;

    // The table goes last: if the copy fails, the old table still describes a whole file.
    if (AppendData(sourcePath, source->size, destinationPath)) {
        if (WriteHeader(destinationPath, *merged)) return true;
        WriteHeader(destinationPath, destination->header);
    }
    std::error_code ignored;
    std::filesystem::resize_file(destinationPath, destination->size, ignored);
    return false;
}

}  // namespace
}  // namespace imaging

int16_t APPENDDCX(const char* source, const char* destination) {
    using namespace imaging;
    if (source == nullptr || destination == nullptr) return kNotAppended;
    return Guarded(kNotAppended, [&] {
        return MERGEDCXFILES(win::HostPath(source), win::HostPath(destination)) ? kAppended : kNotAppended;
    });
}
