#include "driver/core/page/work_file.h"

#include <algorithm>

#include "driver/core/driver.h"

namespace driver {

using PageField = Le<uint32_t>;

std::string WorkFile::Path() const {
    return MakeNumberedPath(line_.driver.settings.workDirectory, line_.lineNumber, ".WRK");
}

bool WorkFile::Create() {
    pagePos_ = 0;
    line_.workHandle = dos::File::Create(line_.driver.dos.files, Path());
    return line_.workHandle && line_.workHandle.Write(PageField{});
}

void WorkFile::Delete() { line_.driver.dos.files.Delete(Path()); }

bool WorkFile::Append(ByteView data) { return line_.workHandle.WriteAll(data); }

bool WorkFile::EndPage() {
    dos::File& file = line_.workHandle;
    const std::optional<uint32_t> end = file.Position();
    if (!end || !file.WriteAt(pagePos_, PageField(*end))) return false;
    pagePos_ = *end;
    return file.WriteAt(pagePos_, PageField{});
}

bool WorkFile::Rewind() { return EnterPage(0); }

std::optional<ByteSpan> WorkFile::Read(ByteSpan buffer) {
    const ByteSpan part = buffer.first(std::min<size_t>(buffer.size(), pageEnd_ - pagePos_));
    if (!line_.workHandle.ReadAll(part)) return std::nullopt;
    pagePos_ += part.size();
    return part;
}

bool WorkFile::EnterPage(uint32_t fieldOffset) {
    PageField end;
    if (!line_.workHandle.ReadAt(fieldOffset, end)) return false;
    pagePos_ = fieldOffset + sizeof end;
    pageEnd_ = end;
    return true;
}

}  // namespace driver
