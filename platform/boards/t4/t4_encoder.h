#pragma once

#include "formats/bytes.h"
#include "formats/fax_page.h"

/// A page as the bytes of `Data` frames. Each of these appends whole bytes.
namespace boards {

/// The EOL that begins a page.
void AppendT4PageStart(formats::Bytes& out);
/// The line's codes and an EOL.
void AppendT4Line(formats::Bytes& out, const formats::Scanline& line);
/// The six EOLs that end a page.
void AppendT4PageEnd(formats::Bytes& out);

}  // namespace boards
