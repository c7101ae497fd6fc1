#pragma once

#include "formats/cas_status.h"
#include "platform/dos/dos.h"

namespace driver {

constexpr formats::CasErrorCode DosErrorCode(dos::Error error) {
    return formats::DosFailure(static_cast<uint8_t>(error));
}

/// The code for the last DOS call that failed.
inline formats::CasErrorCode DosErrorCode(const dos::Dos& dos) { return DosErrorCode(dos.files.extendedError); }

/// The same for a file with a structure, which is not valid if it ends too soon.
inline formats::CasErrorCode DataFileErrorCode(const dos::Dos& dos) {
    return dos.files.extendedError == dos::Error::EndOfFile ? formats::CasErrorCode::BadDataFile : DosErrorCode(dos);
}

/// `Ok`, or the code for the DOS call that has just failed.
inline formats::Status DosResult(const dos::Dos& dos, bool succeeded) {
    return succeeded ? formats::Status::Ok : DosErrorCode(dos);
}

}  // namespace driver
