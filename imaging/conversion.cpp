// The exports that read image files.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "imaging/filein/input_filters.h"
#include "imaging/glenrow.h"
#include "imaging/guarded.h"
#include "imaging/reporting.h"
#include "platform/windows/paths.h"

namespace imaging {
namespace {

using kit::FileFormat;
namespace compression = kit::compression;

constexpr size_t kLongestPageName = 255;

// One row ties a caller's ImageType to the kit's format, the compression written and the extension
// for numbered page files.
struct FileType {
    ImageType type;
    FileFormat format;
    int32_t compression;
    const char* extension;
};

// Kept apart from the table because it is also the fallback for unknown types and the format of
// every faxable file.
constexpr FileType kDcxType{kDcx, FileFormat::Dcx, compression::kPcx, ".dcx"};
// The 0 in the TIFF row never reaches a file, since OutputTypeOf replaces it by the compression of
// the chosen kind.
constexpr std::array kFileTypes{
    FileType{kBmp, FileFormat::Bmp, compression::kNone, ".bmp"},
    kDcxType,
    FileType{kPcx, FileFormat::Pcx, compression::kPcx, ".pcx"},
    FileType{kTiff, FileFormat::Tiff, 0, ".tif"},
};

// By TiffKind.
constexpr std::array kTiffCompressions{compression::kT4, compression::kT6, compression::kLzw, compression::kPackBits,
                                       compression::kNone};

ImageType ImageTypeOf(int32_t fileFormat) {
    for (const FileType& row : kFileTypes) {
        if (kit::FileFormatValue(row.format) == fileFormat) return row.type;
    }
    return kNoImage;
}

// An unknown type becomes DCX, so the result is empty just for a TIFF whose kind lies outside the
// table. A negative kind from CONVERTFILE arrives here as a large unsigned number, -1 as 65535,
// and is refused by the same test.
std::optional<FileType> OutputTypeOf(int16_t type, uint16_t kind) {
    const auto found = std::find_if(kFileTypes.begin(), kFileTypes.end(), [&](auto& row) { return row.type == type; });
    FileType output = found != kFileTypes.end() ? *found : kDcxType;
    if (type != kTiff) return output;
    if (kind >= kTiffCompressions.size()) return std::nullopt;
    output.compression = kTiffCompressions[kind];
    return output;
}

// When the comparison fails, for instance because the output does not exist yet, equivalent
// returns false and the files count as different.
bool IsSameFile(const char* a, const std::string& b) {
    std::error_code missing;
    return std::filesystem::equivalent(win::HostPath(a), win::HostPath(b), missing);
}

// Neither a directory nor a device is removed.
void DeleteFile(const std::string& path) {
    const std::filesystem::path host = win::HostPath(path);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(host, ignored)) std::filesystem::remove(host, ignored);
}

// Nothing when the page cannot be locked.
std::optional<IMAGEERROR> WritePage(PIXFILE& file, int16_t page, const PageOutput& output) {
    if (file.LOCKPAGE(page) != 0) return std::nullopt;
    const kit::Status status = file.WRITEPAGE(output);
    // The page is unlocked whether or not the write succeeded, so the next LOCKPAGE starts from a
    // released page.
    file.UNLOCKPAGE(page);
    return status < 0 ? kit::CodeOf(status) : kit::LowHalf(status);
}

IMAGEERROR ConvertFile(const char* input, const char* output, FileType type, int16_t& pageCount, bool single) {
    PIXFILE file(input);
    if (file.GETSTATUS() != 0) return LOADERRORTEXT(kUnknownFileType);
    if (output == nullptr || (single && IsSameFile(input, output))) return LOADERRORTEXT(kInvalidOutput);
    // Pages count from 0 but names from 1: with output "fax" and BMP, page 0 goes to "fax1.bmp".
    const auto nameOf = [&](int page) { return single ? output : output + std::to_string(page + 1) + type.extension; };
    // All names are checked before the first file is deleted. A name that is too long, or that is
    // the input itself, thus fails the call while the existing files are still there.
    for (int16_t page = 0; !single && page < file.GETPAGECOUNT(); ++page) {
        const std::string name = nameOf(page);
        if (name.size() > kLongestPageName || IsSameFile(input, name)) return LOADERRORTEXT(kInvalidOutput);
    }

    // A single file is deleted once, ahead of the loop, because pages after the first are appended
    // to it. Separate files are deleted one by one just before they are written.
    if (single) DeleteFile(output);
    for (int16_t page = 0; page < file.GETPAGECOUNT(); ++page) {
        const std::string name = nameOf(page);
        if (!single) DeleteFile(name);
        file.SETAPPEND(single && page > 0);
        const auto result = WritePage(file, page, {type.format, type.compression, name.c_str()});
        if (!result) return LOADERRORTEXT(kUnknownFileType);
        // Counted before the result is examined, so a page whose write failed is included, while
        // one that could not be locked is not.
        ++pageCount;
        if (*result != 0) return *result;
    }
    return 0;
}

// Nothing when a side is 0 or beyond 16 bits.
std::optional<Fit> FitFor(bool rotate, uint16_t width, uint16_t length) {
    // Tenths of an inch become pixels, with the fraction cut off: 85 by 110 gives 8.5 * 204 = 1734
    // across and 11 * 196 = 2156 down. Rotated, the sides swap before the resolution is applied,
    // which gives 2244 by 1666.
    const auto pixels = [](uint16_t tenths, int32_t dpi) { return static_cast<int32_t>(tenths * 0.1 * dpi); };
    const Extent box{pixels(rotate ? length : width, kFaxDpi.x), pixels(rotate ? width : length, kFaxDpi.y)};
    if (std::min(box.width, box.height) == 0 || std::max(box.width, box.height) > UINT16_MAX) return std::nullopt;
    return Fit{box, rotate};
}

IMAGEERROR CreateFaxableDcx(const char* input, const char* output, std::optional<Fit> fit) {
    PIXFILE file(input);
    if (file.GETSTATUS() != 0 || ImageTypeOf(file.GETFILETYPE()) == kNoImage) return LOADERRORTEXT(kUnknownFileType);
    if (output == nullptr || IsSameFile(input, output)) return LOADERRORTEXT(kInvalidOutput);
    // The size is tested after the input and output, so their errors take precedence, but before
    // DeleteFile, so an impossible size leaves an old output in place.
    if (!fit) return LOADERRORTEXT(kCannotCreateBitmap);

    DeleteFile(output);
    for (int16_t page = 0; page < file.GETPAGECOUNT(); ++page) {
        file.SETAPPEND(page > 0);
        const auto result = WritePage(file, page, {kDcxType.format, kDcxType.compression, output, fit});
        if (!result) {
            // A page that cannot be locked discards the whole output, whereas a failed write below
            // leaves what was written so far.
            DeleteFile(output);
            return LOADERRORTEXT(kUnknownFileType);
        }
        if (*result != 0) return *result;
    }
    return 0;
}

ImageType ReadImageType(const char* path) {
    PIXDRVHANDLESTRUC* filter = nullptr;
    if (path == nullptr || OPENIMAGEFILE(filter, path, 0, 0) != 0) return kNoImage;
    const auto fileFormat = kit::GetTag(*filter, kit::tag::kFileFormat);
    // The filter is shared by later calls, so it is disconnected as soon as the tag has been read,
    // even if the tag was absent.
    kit::Disconnect(*filter);
    return fileFormat ? ImageTypeOf(*fileFormat) : kNoImage;
}

}  // namespace
}  // namespace imaging

using namespace imaging;

int16_t GETNUMBEROFIMAGES(const char* path) {
    const PIXFILE file(path);
    return file.GETSTATUS() == 0 ? file.GETPAGECOUNT() : LOADERRORTEXT(kUnknownFileType);
}

int16_t GETIMAGETYPE(const char* path) {
    return Guarded(kNoImage, [&] { return ReadImageType(path); });
}

IMAGEERROR CONVERTFILE(const char* input, const char* output, int16_t type, int16_t kind, int16_t* pageCount,
                       int16_t single) {
    int16_t unwanted = 0;
    // Gives the code below a counter to write to even when the caller passed null. It is cleared
    // before the type is checked, so an early failure reports 0 pages.
    int16_t& count = pageCount != nullptr ? *pageCount : unwanted;
    count = 0;
    const auto outputType = OutputTypeOf(type, kind);
    if (!outputType) return LOADERRORTEXT(kUnknownFileType);
    return Guarded(kNotEnoughMemory, [&] { return ConvertFile(input, output, *outputType, count, single != 0); });
}

IMAGEERROR CREATEFAXABLEDCX(const char* input, const char* output, int16_t, int16_t orientation, uint16_t width,
                            uint16_t length) {
    // An empty fit is not reported here but passed on, so that CreateFaxableDcx can check the
    // files first.
    const auto fit = FitFor(orientation == kRotated, width, length);
    return Guarded(kNotEnoughMemory, [&] { return CreateFaxableDcx(input, output, fit); });
}
