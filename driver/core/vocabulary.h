#pragma once

#include "formats/bytes.h"
#include "formats/cas_calls.h"
#include "formats/config_image.h"
#include "formats/control_file.h"
#include "formats/dcx.h"
#include "formats/fax_page.h"
#include "formats/pcx.h"
#include "formats/text.h"

namespace driver {

// The driver speaks of little else than these formats.
using namespace formats;

/// Files are read and written in blocks of this size, and no state moves more than one in a run.
constexpr size_t kBlockSize = 512;
using Block = std::array<uint8_t, kBlockSize>;

/// The kind of outgoing data, which is also the id of its font. Odd is normal resolution, even is fine.
enum class DataFormat : uint8_t {
    None,
    Text80Normal,
    Text80Fine,
    Text132Normal,
    Text132Fine,
    PcxNormal,
    PcxFine,
    HeaderNormal,
    HeaderFine,
    RawT4Normal,
    RawT4Fine,
};

/// A task with this status has been worked to its end: it is not sent again, and waits at most for its log entry.
constexpr bool HasEnded(Status status) { return status == Status::Ok || status == Status::Aborted || IsError(status); }

constexpr uint16_t kLinesPerPage80 = 60;
constexpr uint16_t kLinesPerPage132 = 80;

}  // namespace driver
