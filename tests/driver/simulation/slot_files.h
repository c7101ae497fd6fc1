#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bytes.h"
#include "formats/control_file.h"

namespace simulation {

/// A queue file as far as it could be written: a full disk or a failed call can cut it short.
struct Entry {
    std::optional<formats::ControlHeader> header;
    std::vector<std::string> paths;  ///< Of the records that are whole, in their order.

    std::string FirstPath() const { return paths.empty() ? "" : paths.front(); }
};
Entry ReadEntry(formats::ByteView bytes);
/// The file name at the end of a DOS path.
std::string_view NameInPath(std::string_view path);

/// One slot of a queue directory at rest, as an application reads it: the queues that list the slot, and the files
/// named by it, with their bytes.
struct SlotFiles {
    uint16_t slot = 0;
    bool inTaskQueue = false;
    bool inReceiveQueue = false;
    bool inLogQueue = false;
    std::map<std::string, formats::Bytes> files;  ///< By name, as "7.TSK", "7.DCX" or "7X0.BFT".
};

enum class FileKind { Task, Reception, Log, Data };
/// By the extension: .TSK, .RCV, .LOG, or any other for the data that an event received.
FileKind KindOf(std::string_view name);

/// A file of a slot that its event does not own.
struct Stray {
    std::string name;
    FileKind kind;
    /// The slot holds an event of which the file is no part: the file outlived an earlier event, and a later one has
    /// taken the slot. Otherwise the slot is free, or the file is a leftover of the slot's own event.
    bool besideLaterEvent;
};

/// The slot whose number a queue file's name starts with, or 0 for a file that no slot names (TRANS.LST, CHRONO.DAT,
/// the lines' work files).
uint16_t SlotOfFile(std::string_view name);

/// The files of the slot that are not its event's own, by the event that the queues list there: a reception owns its
/// .RCV, its .LOG when that is a copy, and the files that its records name; an ended task owns its .LOG, and a .TSK
/// that sends the same files is a leftover of it; a task owns its .TSK.
std::vector<Stray> StraysOf(const SlotFiles& slot);

}  // namespace simulation
