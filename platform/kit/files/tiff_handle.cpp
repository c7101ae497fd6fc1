/*
 * Opens a TIFF with a memory limit and with handlers that keep libtiff's messages in the object
 * instead of printing them. The first error since the last ForgetComplaint becomes the detail of
 * the Error that Fail throws. Warnings of damaged pixel data are treated as errors, and a lost
 * palette or resolution sets a flag for the caller to collect.
 */
#include "platform/kit/files/tiff_handle.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/kit/core/status.h"

namespace kit {
namespace {

constexpr size_t kLongestComplaint = 200;
// A result other than 0 keeps libtiff from passing the message on to its global handler, which
// would print it.
constexpr int kHandled = 1;

// These decoders only warn when they meet bad data, and make up the pixels that they lack.
bool WarnsOfDamage(std::string_view module) {
    return module.starts_with("Fax") || module == "PackBitsDecode" || module == "JPEGLib";
}

}  // namespace

TiffHandle::TiffHandle(const std::function<TIFF*(TIFFOpenOptions*)>& open, int16_t failure) : failure_(failure) {
    // Taken now, because no exception may be thrown through libtiff.
    complaint_.reserve(kLongestComplaint);
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                               TIFFOpenOptionsFree);
    if (!options) throw Error(kNoMemory);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLargestAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, this);
    tiff_.reset(open(options.get()));
    if (!tiff_) Fail();
}

void TiffHandle::Fail() const { throw Error(failure_, complaint_); }

int TiffHandle::OnError(TIFF*, void* self, const char*, const char* format, va_list arguments) {
    std::string& complaint = static_cast<TiffHandle*>(self)->complaint_;
    if (complaint.empty()) {
        // The closing zero is counted in the 200, so at most 199 characters are kept and the
        // reserved string need not allocate.
        std::array<char, kLongestComplaint> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        complaint = text.data();
    }
    return kHandled;
}

int TiffHandle::OnWarning(TIFF* tiff, void* self, const char* module, const char* format, va_list arguments) {
    // libtiff may still report success for such a strip, so it is the recorded complaint that
    // shows the caller the damage.
    if (module != nullptr && WarnsOfDamage(module)) return OnError(tiff, self, module, format, arguments);
    if (std::string_view(format).starts_with("IO error during reading of \"%s")) {
        // The argument may be read only because the format just matched begins with a %s.
        const std::string_view tag = va_arg(arguments, const char*);
        if (tag == "ColorMap" || tag.ends_with("Resolution")) static_cast<TiffHandle*>(self)->lostTag_ = true;
    }
    return kHandled;
}

}  // namespace kit
