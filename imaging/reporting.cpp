/*
 * Turns failure codes into text in the current session's message and hands the code back, so that
 * a caller can report and return in one statement. The library's own codes are looked up in the
 * table here, while negative kit statuses get their text from the kit.
 */
#include "imaging/reporting.h"

#include "imaging/session.h"
#include "platform/kit/driver_manager.h"
#include "platform/windows/string_table.h"

namespace imaging {
namespace {

constexpr win::StringResource kErrorTexts[] = {
    {kInvalidInput, "Input file name/path is invalid"},
    {kInvalidOutput, "Output file name/path is invalid"},
    {kUnknownFileType, "Unknown file type"},
    {kInvalidDatabase, "Invalid Vessra Database Handle"},
    {kInvalidId, "Invalid Vessra ID"},
    {kNotEnoughMemory, "Not enough memory"},
    {kCannotCreateBitmap, "Cannot create bitmap"},
    {kCannotRender, "Cannot render note in bitmap"},
    {110, "Invalid Resolution"},
    {120, "Invalid Orientation"},
    {130, "Unknown scale method"},
    {140, "Image number out of range"},
    {150, "DIB handle is invalid"},
};

}  // namespace

IMAGEERROR LOADERRORTEXT(IMAGEERROR id) {
    if (IMAGESESSION* session = CurrentSession()) win::LoadString(kErrorTexts, id, session->message);
    return id;
}

// A status of 0 or more leaves the message as it was, so an earlier text stays readable after a
// success.
IMAGEERROR REPORTKITERROR(const PIXDRVHANDLESTRUC* driver, kit::Status status) {
    if (status >= 0) return 0;
    // A status that equals its bare code carries no detail, so the driver is not asked.
    const IMAGEERROR code = kit::CodeOf(status);
    // A detail means something only to the driver that gave it.
    const bool detailed = driver != nullptr && status != code;
    if (IMAGESESSION* session = CurrentSession()) {
        kit::GetErrorText(detailed ? driver : nullptr, detailed ? status : code, session->message);
    }
    return code;
}

}  // namespace imaging
