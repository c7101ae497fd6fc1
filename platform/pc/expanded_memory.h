#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/pc/memory.h"
#include "platform/pc/processor.h"

namespace pc {

constexpr uint8_t kEmsInterrupt = 0x67;
constexpr uint32_t kEmsPageSize = 16384;
/// The logical page that unmaps.
constexpr uint16_t kNoEmsPage = 0xFFFF;

/// In AH, with the handle in DX. AH comes back 0 on success.
enum class EmsFunction : uint8_t {
    Status = 0x40,
    GetPageFrame = 0x41,  ///< Gives the segment in BX.
    Allocate = 0x43,      ///< BX pages; gives the handle in DX.
    MapPage = 0x44,       ///< Logical page BX into physical page AL.
    Release = 0x45,
    SavePageMap = 0x47,
    RestorePageMap = 0x48,
};

/// An expanded memory manager whose frame has physical page 0 only. Without pages it does not hook its interrupt.
class ExpandedMemory {
public:
    ExpandedMemory(Processor& cpu, Memory& memory, uint16_t pages);
    ExpandedMemory(const ExpandedMemory&) = delete;
    ExpandedMemory& operator=(const ExpandedMemory&) = delete;

    uint16_t freePages() const { return freePages_; }

private:
    struct Mapping {
        uint16_t handle = 0;
        uint16_t page = kNoEmsPage;
    };
    struct Allocation {
        formats::Bytes bytes;
        std::optional<Mapping> saved;
    };

    uint8_t Serve(Registers& registers);
    uint8_t ServeHandle(EmsFunction function, Allocation& allocation, const Registers& registers);
    void Map(Mapping mapping);

    Memory& memory_;
    uint16_t freePages_;
    uint16_t lastHandle_ = 0;
    std::map<uint16_t, Allocation> allocations_;
    Mapping mapped_;
    InterruptHandler handler_;
};

}  // namespace pc
