#include "platform/kit/packager.h"

#include "platform/kit/driver.h"
#include "platform/kit/files/writers.h"

namespace kit {
namespace {

// The packager as the callback sees it.
class ResolutionTaker : public Driver {
public:
    explicit ResolutionTaker(Resolution& resolution) : resolution_(resolution) {}

private:
    bool Serve(const Request& request) override {
        if (request.message != Message::SetRational) return false;
        if (request.tag != tag::kXResolution && request.tag != tag::kYResolution) return false;
        const Rational dpi = request.Target<Rational>();
        if (dpi.denominator == 0) return false;
        (request.tag == tag::kXResolution ? resolution_.x : resolution_.y) =
            WholeDpi(static_cast<double>(dpi.numerator) / dpi.denominator);
        return true;
    }

    Resolution& resolution_;
};

}  // namespace

void Package(CodedPage page, const PackagerTags& tags) {
    if (LowHalf(tags.fileFormat) != 0) throw Error(kBadRequest, "unknown sub-format");
    Destination destination{tags.outputPath, FileFormatOf(tags.fileFormat), tags.append, tags.resolution};
    if (tags.callback != nullptr) {
        ResolutionTaker taker(destination.resolution);
        PIXDRVHANDLESTRUC record = taker.Record();
        tags.callback(&record, tags.callbackContext);
    }
    WritePage(std::move(page), destination);
}

}  // namespace kit
