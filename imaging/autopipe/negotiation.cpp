/*
 * Tries the combinations of values that a running source offers and keeps the one from which the
 * fewest drivers lead to the wanted data. A description of the source serves as the start of each
 * search; the recursion overwrites its entries, sets them on the source as well, and runs FINDPIPE
 * once all are chosen. Afterwards the winning values are set again and one more search yields the
 * names of the drivers. If no chain is found, the source keeps the values of the last trial.
 */
#include "imaging/autopipe/negotiation.h"

#include "imaging/autopipe/choices.h"
#include "imaging/autopipe/registry.h"
#include "imaging/autopipe/search.h"

namespace imaging {
namespace {

using namespace kit::tag;

// The entries before this one are facts about the source, not choices.
constexpr size_t kFirstNegotiated = 3;

// Adding half the denominator before the division rounds to the nearest whole number: 2038/10
// gives 2043/10, which is 204. The sum is made in 64 bits so that it cannot overflow.
std::optional<int64_t> RoundedResolution(const PIXDRVHANDLESTRUC& source, uint16_t tag) {
    const auto dpi = kit::Ask<kit::Rational>(source, kit::Message::GetRational, tag);
    if (!dpi || dpi->denominator == 0) return std::nullopt;
    return (int64_t{dpi->numerator} + dpi->denominator / 2) / dpi->denominator;
}

// The order matters: the facts come first, as kFirstNegotiated expects, and earlier entries become
// the outer loops of the trials. The values from kSamplesPerPixel on are defaults, which stay
// where a tag is not wanted or the source gives no count for it.
Tags DescribeSource(const PIXDRVHANDLESTRUC& source, const Tags& wanted) {
    const auto width = kit::GetTag(source, kWidth);
    const bool colour = FINDTAG(wanted, kSamplesPerPixel) == 3;
    return {{kDoubleLines, HasHalfVerticalResolution(source) ? 1 : 0},
            {kWidthOf16, width && *width % 16 == 0 ? 1 : 0},
            {kPackaging, kit::kNotPackaged},
            {kSamplesPerPixel, 1},
            {kPhotometric, colour ? kit::photometric::kRgb : kit::photometric::kWhiteIsZero},
            {kBitsPerSample, 1},
            {kCompression, kit::compression::kNone},
            {kPlanarConfiguration, 1},
            {kOrientation, kit::kUpright}};
}

// Keeps references to the source and the wanted tags, so both must outlive it.
class Negotiation {
public:
    Negotiation(const PIXDRVHANDLESTRUC& source, const Tags& wanted)
        : source_(source), wanted_(wanted), working_(DescribeSource(source, wanted)) {}

    // Short chains are looked for first, since a search costs more the deeper it may go.
    std::optional<Tags> BestChoices() {
        // The bound itself is excluded: 1 accepts only data that need no driver, 2 accepts one
        // driver, 5 up to four. Each pass goes through the combinations afresh.
        for (const int16_t bound : std::initializer_list<int16_t>{1, 2, 3, 5, kLongestPipe}) {
            bestLength_ = bound;
            NEGOTIATETAGS(kFirstNegotiated);
            if (best_) break;
        }
        return best_;
    }

private:
    void NEGOTIATETAGS(size_t index) {
        if (index == working_.size()) return TryWorkingChoices();
        TagValue& entry = working_[index];
        const auto count = FINDTAG(wanted_, entry.tag) ? TAGCHOICECOUNT(source_, entry.tag) : std::nullopt;
        if (!count) return NEGOTIATETAGS(index + 1);
        // Goes from the last choice to the first, and stops everywhere once a chain of length 0 is
        // found, as nothing can beat it. Two choices for one tag and three for the next make up to
        // six trials.
        for (int16_t left = *count; left > 0 && bestLength_ > 0;) {
            entry.value = TagChoice(source_, entry.tag, --left).value_or(entry.value);
            // Set before the recursion, so the counts of later tags are asked with this choice in
            // force.
            kit::SetTag(source_, entry.tag, entry.value);
            NEGOTIATETAGS(index + 1);
        }
    }

    void TryWorkingChoices() {
        std::string text;
        const int16_t length = FINDPIPE(working_, wanted_, text, bestLength_);
        // Only a shorter chain replaces the best, so among equals the first one tried stays.
        if (length < 0 || length >= bestLength_) return;
        bestLength_ = length;
        best_ = working_;
    }

    const PIXDRVHANDLESTRUC& source_;
    const Tags& wanted_;
    Tags working_;
    std::optional<Tags> best_;
    int16_t bestLength_ = 0;
};

// The trials have left the source with their last choices, not with the best.
void SetChoices(const PIXDRVHANDLESTRUC& source, const Tags& best, const Tags& wanted) {
    const Tags placement = SAVEPLACEMENTTAGS(source);
    for (size_t i = kFirstNegotiated; i < best.size(); ++i) {
        const TagValue choice = best[i];
        for (const TagValue& entry : wanted) {
            if (entry.tag == choice.tag && kit::GetTag(source, choice.tag).value_or(choice.value) != choice.value) {
                kit::SetTag(source, choice.tag, choice.value);
            }
            // The row layout is not among the negotiated entries, so its wanted value goes to the
            // source as it is.
            if (entry.tag == kRowLayout) kit::SetTag(source, kRowLayout, entry.value);
        }
    }
    RESTOREPLACEMENTTAGS(source, placement);
}

}  // namespace

int16_t NegotiatePipe(const PIXDRVHANDLESTRUC& source, Tags wanted, std::string& text) {
    if (NoCompress()) kit::SetTag(source, kCompression, kit::compression::kNone);
    // The low 16 bits of a packaging value are its compression. Without this entry the compression
    // would not be varied, since only wanted tags are.
    if (const auto packaging = FINDTAG(wanted, kPackaging); packaging && !FINDTAG(wanted, kCompression)) {
        wanted.push_back({kCompression, static_cast<uint16_t>(*packaging)});
    }

    kit::Send(source, kit::Message::BeginNegotiation);
    const std::optional<Tags> best = Negotiation(source, wanted).BestChoices();
    kit::Send(source, kit::Message::EndNegotiation);
    if (!best) return kit::kNoPipe;

    SetChoices(source, *best, wanted);
    return FINDPIPE(*best, wanted, text, kLongestPipe);
}

// At 200 by 100 the doubled value fits exactly; 204 by 98 gives 196 and needs its own case. A
// resolution that is unknown counts as not half.
bool HasHalfVerticalResolution(const PIXDRVHANDLESTRUC& source) {
    const auto x = RoundedResolution(source, kXResolution);
    const auto y = x ? RoundedResolution(source, kYResolution) : std::nullopt;
    // A normal-resolution fax is a little off the half.
    return y && (2 * *y == *x || (*x == 204 && *y == 98));
}

}  // namespace imaging
