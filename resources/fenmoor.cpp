#include "resources/fenmoor.h"

#include "platform/windows/string_table.h"

namespace {

constexpr size_t kBufferSize = 255;

constexpr win::StringResource kStrings[] = {
#include "resources/strings.inc"
};

}  // namespace

LOADSTRING::LOADSTRING(uint16_t id) : buffer_(new char[kBufferSize]) {
    win::LoadString(kStrings, id, {buffer_, kBufferSize});
}

LOADSTRING::~LOADSTRING() { delete[] buffer_; }

char* LOADSTRING::GET() const { return buffer_; }

int16_t WEP() { return 1; }
