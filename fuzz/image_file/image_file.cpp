// Any bytes as an image file, through every call of Glenrow that reads one.
#include <array>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "imaging/glenrow.h"
#include "platform/kit/files/readers.h"
#include "tests/support/scratch.h"

namespace {

// A few bytes can describe a page that is allowed, yet takes the instrumented code minutes.
bool IsQuick(const std::string& path) {
    constexpr uint64_t kMostPixels = 200'000;
    constexpr size_t kMostPages = 8;
    uint64_t pixels = 0;
    size_t pages = 0;
    std::ignore = kit::Attempt([&] {
        const kit::ImageFile file = kit::OpenImageFile(path);
        for (; pages < file.pageCount && pages <= kMostPages; ++pages) {
            const kit::Size size = file.openPage(pages).size;
            pixels += size.width() * size.height();
        }
    });
    return pixels <= kMostPixels && pages <= kMostPages;
}

void Require(bool holds) {
    if (!holds) std::abort();
}

// A failure has a text. A success has as many pages as the input, and they can be read again.
void Check(IMAGEERROR result, const std::string& input, const std::string& output) {
    std::array<char, imaging::kMessageBytes> message{};
    if (result != 0) return Require(*GETIMAGEERRORMESSAGE(message.data()) != '\0');
    const int16_t pages = GETNUMBEROFIMAGES(input.c_str());
    if (pages == 0) return;
    Require(GETNUMBEROFIMAGES(output.c_str()) == pages);
    Require(CREATEFAXABLEDCX(output.c_str(), (output + ".AGAIN").c_str(), 0, 0, 1, 1) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::ScratchDirectory directory;
    const std::string input = directory.Write("IN", formats::ByteView(data, size));
    const std::string output = directory.PathOf("OUT");
    if (!IsQuick(input)) return 0;

    // The input's length chooses what is asked for, so that every case stays a plain image file.
    auto choose = [rest = size](size_t count) mutable {
        return static_cast<int16_t>(std::exchange(rest, rest / count) % count);
    };
    directory.UseAsDrive();
    Require(IMAGESTARTUP() == 0);
    GETIMAGETYPE(input.c_str());
    int16_t pages = 0;
    const auto type = static_cast<int16_t>(imaging::kBmp + choose(4));
    Check(CONVERTFILE(input.c_str(), output.c_str(), type, choose(5), &pages, 1), input, output);
    Check(CREATEFAXABLEDCX(input.c_str(), output.c_str(), 0, choose(2), 1 + size % 7, 1 + size % 11), input, output);
    APPENDDCX(input.c_str(), input.c_str());
    IMAGECLEANUP();
    return 0;
}
