#pragma once

#include <tiffio.h>

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kit {

/// A file can ask libtiff for any amount of memory, for its strips, tiles and tags.
constexpr tmsize_t kLargestAllocation = tmsize_t{256} << 20;

/// A TIFF that libtiff has open. What libtiff would print is kept here, to become the detail of an Error.
class TiffHandle {
public:
    /// `open` calls libtiff with the options that it is given. When that fails, the Error has the code `failure`.
    TiffHandle(const std::function<TIFF*(TIFFOpenOptions*)>& open, int16_t failure);
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;

    TIFF* get() const { return tiff_.get(); }

    /// A tag of the current page, or TIFF's default for it, or else 0.
    template <typename T>
    T Field(uint32_t tag) const {
        T value{};
        TIFFGetFieldDefaulted(get(), tag, &value);
        return value;
    }

    bool complained() const { return !complaint_.empty(); }
    void ForgetComplaint() { complaint_.clear(); }
    /// Whether, since the last call, libtiff has gone on without a palette or a resolution that it could not read.
    bool TakeLostTag() { return std::exchange(lostTag_, false); }
    /// Throws an Error with libtiff's first complaint.
    [[noreturn]] void Fail() const;

private:
    static int OnError(TIFF*, void* self, const char* module, const char* format, va_list arguments);
    static int OnWarning(TIFF* tiff, void* self, const char* module, const char* format, va_list arguments);

    int16_t failure_;
    std::string complaint_;
    bool lostTag_ = false;
    /// Comes last, since closing can complain too.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff_{nullptr, TIFFClose};
};

}  // namespace kit
