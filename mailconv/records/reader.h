#pragma once

#include <functional>

#include "mailconv/base/files.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// The record is valid only during the call. A handler stops the walk with `Fail`.
using CdRecordHandler = std::function<void(const CdRecord&)>;

/// Hands each record of the stream in `file` to `handler`. Answers the first failure, the handler's included.
[[nodiscard]] Status ReadCdStream(const File& file, const CdRecordHandler& handler);

}  // namespace mailconv
