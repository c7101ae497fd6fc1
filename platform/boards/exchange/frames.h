#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "formats/bytes.h"

/// What fax boards say to each other in a call, whatever their family:
///
///     answerer: Hello     caller: Hello
///     then, for each page or file, from the sender (the caller, unless it asked for a document):
///         PageStart or FileStart, Data..., PageEnd     receiver: Confirmation
///     and the sender hangs up.
///
/// A receiver confirms only what its host has taken from it. A station that cannot go on hangs up.
namespace boards {

struct Hello {
    std::string stationId;
    int bitsPerSecond = 9600;    ///< Its best. The call runs at the lower of the two.
    bool takesFiles = false;     ///< It can do binary file transfer.
    bool hasDocument = false;    ///< An answerer that waits to be polled.
    bool wantsDocument = false;  ///< A caller that polls.
};

struct PageStart {
    bool fine = true;
};

struct FileStart {
    std::string name;
    uint32_t size = 0;
};

/// The bytes of a file, or of a page in one-dimensional T.4 with bit 0 of each byte first: an EOL, the coded lines with
/// an EOL between each two (one after the last is allowed, and so is fill), and six EOLs.
struct Data {
    formats::Bytes bytes;
};

/// Ends a file too.
struct PageEnd {
    bool more = false;
};

struct Confirmation {};

using Frame = std::variant<Hello, PageStart, FileStart, Data, PageEnd, Confirmation>;

}  // namespace boards
