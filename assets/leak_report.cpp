/*
 * Adds up the running task's tracking records by class and shows the totals in one message box.
 * `LeaksByClass` filters and counts, and `ReportLeaks` makes a line of text from each count that
 * it shows, in rising order of class index because the map is sorted.
 */
#include "assets/leak_report.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/windows/message_box.h"

namespace assets {
namespace {

constexpr size_t kMaxReportLength = 255;

struct Leak {
    uint32_t count = 0;
    uint32_t bytes = 0;
};

// Counted outside the sub-heaps, which the leaks may have used up.
std::map<uint16_t, Leak> LeaksByClass(std::span<const _TAGMEMMAN> records) {
    // `QASSETCLASSNAMES` returns 0 while no class is registered; the maximum keeps the built-in
    // indexes 1 to 3 in the count even then.
    const uint16_t highestClass = std::max(kSkeinClass, QASSETCLASSNAMES());
    std::map<uint16_t, Leak> leaks;
    for (const _TAGMEMMAN& record : records) {
        if (record.sessionId != _GETCURRENTSKEINID() || record.classIndex > highestClass) continue;
        Leak& leak = leaks[record.classIndex];
        ++leak.count;
        leak.bytes += record.size;
    }
    return leaks;
}

}  // namespace

void ReportLeaks(std::span<const _TAGMEMMAN> records) {
    const std::map<uint16_t, Leak> leaks = LeaksByClass(records);
    if (leaks.empty()) return;

    std::string text = "Session did not free the following:\r\n";
    for (const auto& [classIndex, leak] : leaks) {
        if (classIndex > QASSETCLASSNAMES()) break;
        const std::string line = "\t" + std::to_string(leak.count) + " \"" + QASSETCLASSNAME(classIndex) + "\" (size " +
                                 std::to_string(leak.bytes) + ")\r\n";
        // A line that would pass the limit is left out whole, and a shorter one after it may still
        // fit. The heading takes 37 characters, which leaves 218.
        if (text.size() + line.size() <= kMaxReportLength) text += line;
    }
    win::MessageBox({.caption = "Memory leak!", .text = text});
}

}  // namespace assets
