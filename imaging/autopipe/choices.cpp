/*
 * Asks a source which values it offers for a tag, and puts its position and size back after other
 * tags have been set. The saved list has to be taken before those changes and given back after
 * them. A value that is no longer offered is replaced by one found among the source's choices.
 */
#include "imaging/autopipe/choices.h"

#include "imaging/autopipe/registry.h"

namespace imaging {
namespace {

using namespace kit::tag;

// Nothing when the source fails to tell a choice.
std::optional<int32_t> NearestAllowed(const PIXDRVHANDLESTRUC& source, TagValue wanted) {
    const auto upper = TagChoice(source, wanted.tag, kit::kUpperEnd);
    if (!upper || wanted.value >= *upper) return upper;
    const auto lower = TagChoice(source, wanted.tag, kit::kLowerEnd);
    if (!lower || wanted.value <= *lower) return lower;
    // Walks down from the highest index, so it relies on choices that rise with the index: for
    // 100, 200, 300 and a wanted 250 it passes 300 and returns 200.
    for (int16_t count = TAGCHOICECOUNT(source, wanted.tag).value_or(0); count > 0;) {
        const auto choice = TagChoice(source, wanted.tag, --count);
        if (!choice || *choice <= wanted.value) return choice;
    }
    return wanted.value;
}

}  // namespace

std::optional<int16_t> TAGCHOICECOUNT(const PIXDRVHANDLESTRUC& source, uint16_t tag) {
    const auto count = kit::Ask<int16_t>(source, kit::Message::CountChoices, tag);
    // A source that gives no count stays without one. Any count for compression becomes 1, so that
    // callers ask for index 0 alone.
    return count && NoCompress() && tag == kCompression ? std::optional<int16_t>(1) : count;
}

std::optional<int32_t> TagChoice(const PIXDRVHANDLESTRUC& source, uint16_t tag, int16_t index) {
    return kit::Ask<int32_t>(source, kit::Message::GetChoice, tag, index);
}

Tags SAVEPLACEMENTTAGS(const PIXDRVHANDLESTRUC& source) {
    Tags saved;
    for (const uint16_t tag : {kXPosition, kYPosition, kWidth, kLength}) {
        if (const auto value = kit::GetTag(source, tag)) saved.push_back({tag, *value});
    }
    return saved;
}

void RESTOREPLACEMENTTAGS(const PIXDRVHANDLESTRUC& source, const Tags& saved) {
    for (const TagValue& entry : saved) {
        // Read anew for each tag, since setting one may move the next. The first that cannot be
        // told ends the restore.
        const auto current = kit::GetTag(source, entry.tag);
        if (!current) return;
        if (*current == entry.value) continue;
        const auto allowed = NearestAllowed(source, entry);
        if (!allowed) return;
        kit::SetTag(source, entry.tag, *allowed);
    }
}

}  // namespace imaging
