/*
 * Runs a whole conversion, from the caller's note body to the list file that names the results. A
 * body in memory is first written to a temporary file, so both kinds go through ConvertFile. Files
 * that cannot be opened or created are reported by return value, while other failures end the
 * conversion and surface in Attempt at the entry point.
 */
#include "mailconv/mosswick.h"

#include "mailconv/base/strings.h"
#include "mailconv/items/subject.h"
#include "mailconv/layout/layout_state.h"
#include "mailconv/records/reader.h"

namespace mailconv {
namespace {

void LayOutBody(const File& body, VimItemList& items) {
    LayoutState layout(items);
    Check(ReadCdStream(body, [&](const CdRecord& record) { layout.DispatchCdRecord(record); }));
    layout.EndLayout();
    items.CloseItemFile();
}

int32_t HandOver(VimItemList& items, char* listPath) {
    const std::string path = items.directory().PathOf("~VIMOUT.HLT");
    File file;
    if (CreateNewFile(path, file) != Status::Ok) return MOSSWICK_CANNOT_OPEN;
    // The list file stays temporary until it is fully written, so a failure in between leaves none
    // behind.
    TemporaryPath list(path);
    items.WriteListFile(file);
    list.Keep();
    // The size comes from the path and its closing null, so `listPath` must have room for
    // MOSSWICK_LIST_PATH_SIZE characters.
    CopyText({listPath, path.size() + 1}, path);
    return MOSSWICK_OK;
}

int32_t ConvertFile(std::string_view subject, std::string_view bodyPath, char* listPath) {
    File body;
    if (OpenExclusive(bodyPath, body) != Status::Ok) return MOSSWICK_CANNOT_OPEN;
    uint32_t bodySize = 0;
    Check(FileSize(body, bodySize));

    VimItemList items(WorkDirectory(bodyPath), bodySize);
    // Set before any of the body is laid out, since it titles the first item.
    SetSubject(items, subject);
    LayOutBody(body, items);
    CloseFile(body);
    return HandOver(items, listPath);
}

int32_t ConvertMemory(std::string_view subject, formats::ByteView body, char* listPath) {
    const std::string path = "~VIMBUF.CD";
    File file;
    if (CreateNewFile(path, file) != Status::Ok) return MOSSWICK_CANNOT_OPEN;
    // Made only once the file exists, and held until ConvertFile has returned, so the file goes on
    // success and failure alike.
    const TemporaryPath temporary(path);
    if (WriteChunked(file, body) != Status::Ok) return MOSSWICK_CANNOT_WRITE;
    // Must come before ConvertFile, which opens the same path exclusively.
    CloseFile(file);
    return ConvertFile(subject, path, listPath);
}

// Data in memory wins when both are given.
int32_t Convert(std::string_view subject, const NoteBody& body, char* listPath) {
    if (body.data != nullptr) {
        return ConvertMemory(subject, {static_cast<const uint8_t*>(body.data), body.byteCount}, listPath);
    }
    return body.path != nullptr ? ConvertFile(subject, body.path, listPath) : MOSSWICK_CANNOT_OPEN;
}

}  // namespace
}  // namespace mailconv

int32_t CDCONVNOTEBODY(const char* subject, const NoteBody* body, char* listPath) {
    using mailconv::Status;
    // Stands whenever the conversion fails before Convert returns a result. Only a path that is
    // too long gets a code of its own below.
    int32_t result = MOSSWICK_CONVERSION_ERROR;
    if (body == nullptr || listPath == nullptr) return result;
    const Status status =
        mailconv::Attempt([&] { result = mailconv::Convert(subject != nullptr ? subject : "", *body, listPath); });
    return status == Status::PathTooLong ? MOSSWICK_CANNOT_OPEN : result;
}

int16_t CDISREALMOSSWICK() { return 1; }
