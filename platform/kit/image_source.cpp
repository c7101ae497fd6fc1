#include "platform/kit/image_source.h"

#include <algorithm>
#include <span>

#include "platform/kit/core/scaling.h"
#include "platform/kit/handles.h"
#include "platform/kit/image.h"
#include "platform/kit/pipe.h"

namespace kit {
namespace {

std::span<const int32_t> ChoicesOf(uint16_t tag) {
    static constexpr int32_t kOnlyOne[] = {1};
    static constexpr int32_t kPolarities[] = {photometric::kWhiteIsZero, photometric::kBlackIsZero};
    static constexpr int32_t kOrientations[] = {kUpright, kQuarterTurn};
    switch (tag) {
        case tag::kBitsPerSample:
        case tag::kSamplesPerPixel:
        case tag::kCompression: return kOnlyOne;
        case tag::kPhotometric: return kPolarities;
        case tag::kOrientation: return kOrientations;
        default: return {};
    }
}

template <typename T>
bool Answer(T& target, std::optional<T> answer) {
    if (answer) target = *answer;
    return answer.has_value();
}

// However thin a page is, it does not vanish.
int64_t Scaled(uint32_t pixels, Rational scale) {
    return std::max<int64_t>(int64_t{pixels} * scale.numerator / scale.denominator, 1);
}

}  // namespace

void ImageSource::OpenSource(const char*, uint32_t word) {
    settings_ = {};
    const Page& page = ObjectOf<Image>(word).page();
    settings_.image = word;
    settings_.width = page.size.width();
    settings_.length = page.size.height();
    settings_.packager.resolution = page.resolution;
}

void ImageSource::RunSource() {
    const Page& page = ObjectOf<Image>(settings_.image).page();
    const Pipe& pipe = ObjectOf<Pipe>(settings_.pipe);
    const Size size(Scaled(page.size.width(), settings_.xScale), Scaled(page.size.height(), settings_.yScale));
    const bool turn = settings_.orientation == kQuarterTurn;
    const Size unpadded = turn ? Size(size.height(), size.width()) : size;
    const Size sheet = settings_.padToBox ? Size(settings_.width, settings_.length) : unpadded;

    Bitmap bitmap = turn ? TurnClockwise(RenderPage(page, size, size), sheet) : RenderPage(page, size, sheet);
    if (settings_.photometric == photometric::kBlackIsZero) Invert(bitmap.bits);
    pipe.Run({bitmap.size, compression::kNone, settings_.photometric, std::move(bitmap.bits)}, settings_.packager);
}

bool ImageSource::Serve(const Request& request) {
    const auto choices = ChoicesOf(request.tag);
    switch (request.message) {
        case Message::Connect: settings_.pipe = request.value != 0 ? request.Target<uint16_t>() : 0; return true;
        case Message::Get: return Answer(request.Target<int32_t>(), Get(request.tag));
        case Message::GetRational: return Answer(request.Target<Rational>(), GetRational(request.tag));
        case Message::SetPointer: return SetPointer(request.tag, request.value);
        case Message::Set: return Set(request.tag, static_cast<int32_t>(request.value));
        case Message::SetRational: return SetRational(request.tag, request.Target<Rational>());
        case Message::BeginNegotiation:
        case Message::EndNegotiation: return true;
        case Message::CountChoices:
            request.Target<int16_t>() = static_cast<int16_t>(choices.size());
            return !choices.empty();
        case Message::GetChoice:
            if (request.index < 0 || request.index >= std::ssize(choices)) return false;
            request.Target<int32_t>() = choices[request.index];
            return true;
    }
    return false;
}

std::optional<int32_t> ImageSource::Get(uint16_t tag) const {
    switch (tag) {
        case tag::kWidth: return settings_.width;
        case tag::kLength: return settings_.length;
        case tag::kPhotometric: return settings_.photometric;
        case tag::kOrientation: return settings_.orientation;
        default: return ChoicesOf(tag).empty() ? std::nullopt : std::optional(ChoicesOf(tag).front());
    }
}

std::optional<Rational> ImageSource::GetRational(uint16_t tag) const {
    switch (tag) {
        case tag::kXResolution: return Rational{settings_.packager.resolution.x, 1};
        case tag::kYResolution: return Rational{settings_.packager.resolution.y, 1};
        default: return std::nullopt;
    }
}

bool ImageSource::Set(uint16_t tag, int32_t value) {
    const auto choices = ChoicesOf(tag);
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end()) return false;
    switch (tag) {
        case tag::kWidth: settings_.width = value; return true;
        case tag::kLength: settings_.length = value; return true;
        case tag::kPhotometric: settings_.photometric = value; return true;
        case tag::kOrientation: settings_.orientation = value; return true;
        case tag::kPadToBox: settings_.padToBox = value != 0; return true;
        case tag::kFileFormat: settings_.packager.fileFormat = value; return true;
        case tag::kAppend: settings_.packager.append = value != 0; return true;
        default: return !choices.empty() || tag == tag::kRowLayout;
    }
}

bool ImageSource::SetPointer(uint16_t tag, intptr_t pointer) {
    PackagerTags& packager = settings_.packager;
    switch (tag) {
        case tag::kOutputPath:
            packager.outputPath = pointer != 0 ? reinterpret_cast<const char*>(pointer) : "";
            return true;
        case tag::kCallback: packager.callback = reinterpret_cast<ResolutionCallback>(pointer); return true;
        case tag::kCallbackContext: packager.callbackContext = pointer; return true;
        default: return false;
    }
}

bool ImageSource::SetRational(uint16_t tag, Rational value) {
    if (value.denominator <= 0 || (tag != tag::kXScale && tag != tag::kYScale)) return false;
    (tag == tag::kXScale ? settings_.xScale : settings_.yScale) = value;
    return true;
}

}  // namespace kit
