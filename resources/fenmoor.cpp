/*
 * Parses the strings into a table at compile time; each LOADSTRING then copies one into a heap
 * buffer of its own.
 */
#include "resources/fenmoor.h"

#include "resources/string_table.h"

namespace {

constexpr size_t kBufferSize = 255;

constexpr std::string_view kTableText =
#include "resources/strings.inc"
    ;
constexpr auto kStrings = fenmoor::ParseTable<fenmoor::CountEntries(kTableText)>(kTableText);

}  // namespace

LOADSTRING::LOADSTRING(uint16_t id) : buffer_(new char[kBufferSize]) {
    // At most 254 characters arrive, as the NUL takes the last byte.
    win::LoadString(kStrings, id, {buffer_, kBufferSize});
}

LOADSTRING::~LOADSTRING() { delete[] buffer_; }

char* LOADSTRING::GET() const { return buffer_; }

int16_t WEP() { return 1; }
