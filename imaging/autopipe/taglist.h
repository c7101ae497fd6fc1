#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct TAGENTRY {
    uint16_t tag;
    int32_t value;
};

/// Describes image data, in 2 + 6 x `count` bytes: a caller makes room for as many entries as it needs. The tags are
/// those of platform/kit/core/tags.h.
struct TAGLIST {
    int16_t count;
    TAGENTRY entries[1];
};

#pragma pack(pop)

/// The value that agrees with any other.
constexpr int32_t TAGANY = 0x3173706A;
