#pragma once

/// Glenrow makes fax-ready DCX files and converts between TIFF, PCX, DCX and BMP. What it writes has one bit a pixel.
///
/// Call IMAGESTARTUP, convert, read the text of a failure with GETIMAGEERRORMESSAGE, and call IMAGECLEANUP. There is
/// one session for all callers, and one call may run at a time. Without a session a conversion fails, and has no
/// message.
///
/// Paths are host paths in which `\` also separates. One with a drive letter lies under PC_DRIVE.

#include <cstddef>
#include <cstdint>

#include "imaging/autopipe/taglist.h"   // TAGLIST, TAGANY
#include "imaging/errors.h"             // IMAGEERROR and its codes
#include "imaging/pixfile.h"            // PIXFILE::XYRESCALLBACK, the one member of that class that is exported
#include "platform/kit/messages.h"      // PIXDRVHANDLESTRUC and its messages
#include "platform/ternway/renderer.h"  // USERCONTEXT

namespace imaging {

/// The types of GETIMAGETYPE and CONVERTFILE.
enum ImageType : int16_t { kNoImage, kBmp, kDcx, kPcx, kTiff };

/// The compressions of a TIFF file. The fax line driver Morven sends kTiffT4.
enum TiffKind : int16_t { kTiffT4, kTiffT6, kTiffLzw, kTiffPackBits, kTiffUncompressed };

/// The orientation that turns each page a quarter, clockwise.
constexpr int16_t kRotated = 1;

/// The buffer that GETIMAGEERRORMESSAGE needs.
constexpr size_t kMessageBytes = 256;
/// A buffer that holds any pipe string.
constexpr size_t kPipeTextBytes = 1024;

}  // namespace imaging

extern "C" {

/// Opens the session, in place of any that is open. Returns 0 or the kit's negative status.
int32_t IMAGESTARTUP();

/// Closes the session, if there is one. Returns 0.
int16_t IMAGECLEANUP();

/// Copies the text of the session's last failure to `buffer`, which has 256 bytes, and returns `buffer`. A success does
/// not clear the text.
char* GETIMAGEERRORMESSAGE(char* buffer);

/// The number of pages. A file that cannot be opened gives 3 too, and the message "Unknown file type".
int16_t GETNUMBEROFIMAGES(const char* path);

/// The file's ImageType, by its content. Needs no session.
int16_t GETIMAGETYPE(const char* path);

/// Converts every page, keeping its size and resolution (70 dpi where it has none).
///
/// `type` is an ImageType; any unknown value means DCX. `kind` is a TiffKind, and counts only for TIFF.
/// With `single` not 0, all pages go into the file `output`. Otherwise page n goes into `output` + n + ".bmp", ".dcx",
/// ".pcx" or ".tif", a name of at most 255 characters. Files of these names are replaced.
/// `pageCount` receives the number of pages written, counting one that failed.
///
/// Fails with 3 for an input that cannot be opened or an unknown kind; with 2 when an output is the input or its name
/// is too long; with the kit's code for a page that cannot be read or written. The pages before that one stay.
IMAGEERROR CONVERTFILE(const char* input, const char* output, int16_t type, int16_t kind, int16_t* pageCount,
                       int16_t single);

/// Replaces `output` by a DCX file at 204 x 196 dpi whose pages are `width` by `length` tenths of an inch (`length` by
/// `width` when `orientation` is kRotated). Each page lies at the top left, shrunk if it would not fit. An input
/// without pages leaves no file.
///
/// Fails as CONVERTFILE does, and with 12 when a side would be 0 or more than 65535 pixels.
IMAGEERROR CREATEFAXABLEDCX(const char* input, const char* output, int16_t unused, int16_t orientation, uint16_t width,
                            uint16_t length);

/// Appends the pages of one DCX file to another. Needs no session. Returns 0, or 1 with `destination` as it was: when
/// a file cannot be read or written or is no DCX file, or when more than 1023 pages would result.
int16_t APPENDDCX(const char* source, const char* destination);

/// Renders a stored document into a DCX file. The sizes are tenths of an inch, up to 321; 0 means 85 and 110.
/// `orientation` 2 has 204 pixels an inch across and 196 down, any other 196 and 204; kRotated also turns the pages.
/// `pageCount` receives the number of the last page that the renderer reported.
///
/// Fails with 9 for database 0, 10 for id 0, 1 for a null `output`, 11 or 12 when there can be no bitmap of that size,
/// and 13 when the document cannot be rendered or a page cannot be written.
IMAGEERROR NOTE2FAXABLEDCX(uint16_t database, uint32_t id, const char* output, int16_t orientation, uint16_t width,
                           uint16_t length, int16_t* pageCount);

/// The renderer's callback. Writes the context's bitmap to its output path: page 1 begins the file, later ones are
/// appended. Returns 1 when the page was written, else 0.
int16_t PROCESSBITMAP(USERCONTEXT* context, int16_t page);

/// Builds the registry of the kit's drivers unless it exists, and reads the key NoCompress of the section Scanner of
/// setscan.ini. Returns 0, or -4500 when memory runs out. A search does this by itself.
int16_t AUTOPIPEINIT();

/// Frees the registry. Returns 0.
int16_t AUTOPIPEDONE();

/// Finds a chain of drivers that turns data described by `start` into data described by `wanted`, and writes their
/// names, joined by "|", to `pipeText`. Returns their number, which can be 0; -4500 when memory runs out; or -4501 when
/// there is no chain. A failure leaves `pipeText` alone.
int16_t AUTOPIPEMAKE(const TAGLIST* start, const TAGLIST* wanted, char* pipeText);

/// As AUTOPIPEMAKE, from a running source driver: tries its choices for the tags that `wanted` names, and sets those
/// that give the shortest chain. With NoCompress, only its first choice of compression is tried.
int16_t AUTOPIPEISIS(PIXDRVHANDLESTRUC* source, const TAGLIST* wanted, char* pipeText);

/// The exit procedure of a Windows library. Returns 1.
int16_t WEP(int16_t exitCode);
}
