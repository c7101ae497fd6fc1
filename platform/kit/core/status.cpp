/*
 * Gives the English text for a failure code, which Error::what() also returns.
 */
#include "platform/kit/core/status.h"

namespace kit {

// Pass a Status through CodeOf first: in a driver's form the code is in the high half, and plain
// narrowing would keep the detail instead. The texts are literals, so the pointer stays valid.
const char* TextOf(int16_t code) {
    switch (code) {
        case kNotStarted: return "The imaging kit has not been started";
        case kBadHandle: return "Invalid imaging kit handle";
        case kBadRequest: return "The imaging kit cannot serve the request";
        case kUnknownDriver: return "Unknown driver";
        case kWrongData: return "A driver of the pipe cannot take the data that it is given";
        case kCannotRead: return "Cannot read the image file";
        case kCannotWrite: return "Cannot write the output file";
        case kCannotAppend: return "Cannot append to the output file";
        case kNotThisFormat: return "The file is not a TIFF, PCX, DCX or BMP image";
        case kDamaged: return "The image is damaged";
        case kCutOff: return "The image is cut off";
        case kTooLarge: return "The image is too large";
        case kUnsupported: return "This kind of image is not supported";
        case kNoMemory: return "Not enough memory";
        case kNoPipe: return "No chain of drivers gives the wanted data";
        // 0 and kFinished end here too, although neither is a failure.
        default: return "Unknown imaging kit error";
    }
}

}  // namespace kit
