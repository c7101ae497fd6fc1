/*
 * Answers look-ups from tables of upper-case names that inotify events invalidate. Each look-up
 * first drains the waiting events and drops the tables they touch, then uses a table still held or
 * lists the directory anew. Only a large directory with a working watch keeps its table, so a
 * failed watch costs speed alone.
 */
#include "platform/drive/name_index.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "formats/text.h"
#include "platform/drive/host_drive.h"

namespace drive {
namespace {

// Below this, reading a directory again is cheaper than setting up a watch.
constexpr size_t kEntriesWorthWatching = 100;
constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

NameIndex::~NameIndex() {
    if (notifications_ >= 0) close(notifications_);
}

std::optional<std::string> NameIndex::Find(const std::string& directory, const std::string& upperName) {
    ForgetChangedDirectories();
    const auto lookUp = [&](const Names& names) {
        const auto found = names.find(upperName);
        return found == names.end() ? std::nullopt : std::optional(found->second);
    };
    const auto known = watched_.find(directory);
    return known != watched_.end() ? lookUp(known->second.names) : lookUp(Read(directory));
}

NameIndex::Names NameIndex::Read(const std::string& directory) {
    std::vector<std::string> entries = ListDirectory(directory);
    // Stays -1 when inotify cannot start or add the watch; the table then serves this one look-up
    // and is not kept.
    int watch = -1;
    if (entries.size() >= kEntriesWorthWatching) {
        if (notifications_ < 0) notifications_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watch = inotify_add_watch(notifications_, directory.c_str(), kNameChanges);
        // A name may have come or gone before the watch began.
        if (watch >= 0) entries = ListDirectory(directory);
    }
    Names names;
    for (const std::string& name : entries) {
        // Of names that differ only in case, the first one listed wins.
        if (std::string upper = formats::ToUpper(name); upper != name) names.emplace(std::move(upper), name);
    }
    if (watch >= 0) watched_[directory] = {watch, names};
    return names;
}

void NameIndex::ForgetChangedDirectories() {
    if (watched_.empty()) return;
    std::array<char, 4096> events{};
    // The descriptor does not block, so the read fails once the queue is empty, which ends the
    // loop.
    for (ssize_t size = 0; (size = read(notifications_, events.data(), events.size())) > 0;) {
        inotify_event event{};
        for (const char* next = events.data(); next < events.data() + size; next += sizeof event + event.len) {
            std::memcpy(&event, next, sizeof event);
            const std::string name = event.len > 0 ? next + sizeof event : "";
            // Upper-case names are in no table, so their changes leave it valid. Events without a
            // name concern the directory itself or lost events, and must go on.
            if (!name.empty() && name == formats::ToUpper(name)) continue;
            const bool eventsLost = (event.mask & IN_Q_OVERFLOW) != 0;
            const int watch = event.wd;
            std::erase_if(watched_, [&](const auto& entry) { return eventsLost || entry.second.watch == watch; });
        }
    }
}

}  // namespace drive
