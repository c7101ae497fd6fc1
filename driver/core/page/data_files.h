#pragma once

#include <optional>
#include <set>

#include "driver/core/vocabulary.h"
#include "platform/dos/dos.h"

/// What submitting and sending both need to know about a task's files.
namespace driver {

/// Checks a file's first block against the type in its record. A file declared as text is taken for what it is.
[[nodiscard]] Status DetectFileType(ByteView firstBlock, FileType& type);

/// From a TIFF file's first block.
uint32_t FirstTiffDirectory(ByteView firstBlock);

struct TiffDirectory {
    uint32_t stripOffset = 0;
    uint32_t stripLength = 0;
    uint32_t next = 0;
};

/// Reads the directory of a page, which must be one strip of T.4 as the boards take it, and must not be in `seen`.
/// Fails with `BadDataFile` or the DOS error code.
[[nodiscard]] Status ReadTiffDirectory(dos::Dos& dos, dos::File& file, uint32_t offset, std::set<uint32_t>& seen,
                                       TiffDirectory& directory);

/// Reads a DCX file's page offsets up to their ending 0. Fails with `BadDataFile` or the DOS error code.
[[nodiscard]] Status ReadDcxTable(dos::Dos& dos, dos::File& file, std::vector<uint32_t>& pageOffsets);

}  // namespace driver
