/*
 * Decides which files of a queue slot belong to the event that the queues list there, and which
 * were left behind. `StraysOf` picks one rule of ownership for the slot, from its queues and
 * control files, and puts each file of the slot to it. The rules rest on `ReadEntry`, which copes
 * with files cut short, and on `KindOf`, which goes by the name. No state is kept between calls.
 */
#include "tests/driver/simulation/slot_files.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace simulation {
namespace {

using namespace formats;

constexpr std::string_view kWorkFile = ".WRK";

bool IsReceived(const Entry& entry) {
    return entry.header &&
           (entry.header->eventType == EventType::Received || entry.header->eventType == EventType::PolledReceive);
}

bool Names(const Entry& entry, std::string_view name) {
    return std::ranges::any_of(entry.paths, [&](const std::string& path) { return NameInPath(path) == name; });
}

}  // namespace

Entry ReadEntry(ByteView bytes) {
    if (bytes.size() < sizeof(ControlHeader)) return {};
    Entry entry{.header = RecordAt<ControlHeader>(bytes)};
    for (uint32_t index = 0; index < entry.header->fileCount; ++index) {
        const size_t offset = entry.header->RecordOffset(index);
        // The header's count can promise more than the file holds. With a count of 3 and bytes for
        // one and a half records, one path is read.
        if (bytes.size() < offset + sizeof(FileTransferRecord)) break;
        entry.paths.emplace_back(RecordAt<FileTransferRecord>(bytes, offset).path.view());
    }
    return entry;
}

FileKind KindOf(std::string_view name) {
    if (name.ends_with(".TSK")) return FileKind::Task;
    if (name.ends_with(".RCV")) return FileKind::Reception;
    if (name.ends_with(".LOG")) return FileKind::Log;
    return FileKind::Data;
}

// Without a backslash `rfind` gives `npos`, and adding 1 wraps it to 0, so a bare name comes back
// whole.
std::string_view NameInPath(std::string_view path) { return path.substr(path.rfind('\\') + 1); }

uint16_t SlotOfFile(std::string_view name) {
    // This comes before the digits are read, as "3.WRK" would otherwise count as a file of slot 3.
    if (name.ends_with(kWorkFile)) return 0;
    uint16_t slot = 0;
    // Reading stops at the first character that is no digit, so "7X0.BFT" gives 7. Without leading
    // digits, or with a number too large for 16 bits, `slot` stays 0.
    std::from_chars(name.data(), name.data() + name.size(), slot);
    return slot;
}

std::vector<Stray> StraysOf(const SlotFiles& slot) {
    const std::string number = std::to_string(slot.slot);
    const auto file = [&](std::string_view extension) -> const Bytes* {
        const auto found = slot.files.find(number + std::string(extension));
        return found == slot.files.end() ? nullptr : &found->second;
    };
    const Bytes* task = file(".TSK");
    const Bytes* reception = file(".RCV");
    const Bytes* log = file(".LOG");

    // Whether the file belongs to the slot's event, and whether it is a leftover of that event, which the event no
    // longer lists.
    enum class Owner { Own, Leftover, Other, None };
    std::function<Owner(const std::string&, const Bytes&)> owner;
    // The order matters: a reception can be in the receive and log queues at once, and the rule
    // for logs would call its .RCV a leftover. A queue counts only if its control file is there
    // too; otherwise the next rule is tried.
    if (slot.inReceiveQueue && reception != nullptr) {
        const Entry received = ReadEntry(*reception);
        // The entry is captured by value, because the lambda is called after this block has ended.
        owner = [&, received](const std::string& name, const Bytes& bytes) {
            switch (KindOf(name)) {
                case FileKind::Reception: return Owner::Own;
                case FileKind::Log: return bytes == *reception ? Owner::Own : Owner::Other;
                case FileKind::Data: return Names(received, name) ? Owner::Own : Owner::Other;
                case FileKind::Task: return Owner::Other;
            }
            return Owner::Other;
        };
    } else if (slot.inLogQueue && log != nullptr) {
        const Entry logged = ReadEntry(*log);
        owner = [&, logged](const std::string& name, const Bytes& bytes) {
            switch (KindOf(name)) {
                case FileKind::Log: return Owner::Own;
                case FileKind::Reception: return IsReceived(logged) && bytes == *log ? Owner::Leftover : Owner::Other;
                case FileKind::Data: return IsReceived(logged) && Names(logged, name) ? Owner::Own : Owner::Other;
                case FileKind::Task: {
                    const Entry sent = ReadEntry(bytes);
                    // Without the check for an empty list, a log and a task file that both name no
                    // path would pass for the same task.
                    const bool same = !IsReceived(logged) && !logged.paths.empty() && sent.paths == logged.paths;
                    return same ? Owner::Leftover : Owner::Other;
                }
            }
            return Owner::Other;
        };
    } else if (slot.inTaskQueue && task != nullptr) {
        owner = [](const std::string& name, const Bytes&) {
            return KindOf(name) == FileKind::Task ? Owner::Own : Owner::Other;
        };
    } else {
        owner = [](const std::string&, const Bytes&) { return Owner::None; };
    }

    std::vector<Stray> strays;
    for (const auto& [name, bytes] : slot.files) {
        const Owner of = owner(name, bytes);
        // A leftover and a file in a free slot are strays too, but only `Other` marks one as
        // beside a later event.
        if (of != Owner::Own) strays.push_back({name, KindOf(name), of == Owner::Other});
    }
    return strays;
}

}  // namespace simulation
