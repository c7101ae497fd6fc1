#include "platform/pc/expanded_memory.h"

namespace pc {
namespace {

constexpr uint16_t kFrameSegment = 0xD000;
constexpr uint8_t kUsedContent = 0x5A;

constexpr uint8_t kDone = 0x00;
constexpr uint8_t kBadHandle = 0x83;
constexpr uint8_t kBadFunction = 0x84;
constexpr uint8_t kMapStillSaved = 0x86;
constexpr uint8_t kNotEnoughPages = 0x88;
constexpr uint8_t kBadPage = 0x8A;
constexpr uint8_t kMapAlreadySaved = 0x8D;
constexpr uint8_t kNoMapSaved = 0x8E;

}  // namespace

ExpandedMemory::ExpandedMemory(Processor& cpu, Memory& memory, uint16_t pages) : memory_(memory), freePages_(pages) {
    handler_ = [this](Registers& registers) { registers.ax = formats::MakeWord(Serve(registers), registers.al()); };
    if (pages > 0) cpu.SetVector(kEmsInterrupt, &handler_);
}

uint8_t ExpandedMemory::Serve(Registers& registers) {
    const auto function = static_cast<EmsFunction>(registers.ah());
    switch (function) {
        case EmsFunction::Status: return kDone;
        case EmsFunction::GetPageFrame: registers.bx = kFrameSegment; return kDone;
        case EmsFunction::Allocate:
            if (registers.bx > freePages_) return kNotEnoughPages;
            freePages_ -= registers.bx;
            registers.dx = ++lastHandle_;
            allocations_[lastHandle_].bytes.assign(registers.bx * kEmsPageSize, kUsedContent);
            return kDone;
        default:
            const auto found = allocations_.find(registers.dx);
            return found == allocations_.end() ? kBadHandle : ServeHandle(function, found->second, registers);
    }
}

uint8_t ExpandedMemory::ServeHandle(EmsFunction function, Allocation& allocation, const Registers& registers) {
    const size_t pages = allocation.bytes.size() / kEmsPageSize;
    switch (function) {
        case EmsFunction::MapPage:
            if (registers.al() != 0 || (registers.bx != kNoEmsPage && registers.bx >= pages)) return kBadPage;
            Map({registers.dx, registers.bx});
            return kDone;
        case EmsFunction::Release:
            if (allocation.saved) return kMapStillSaved;
            freePages_ += pages;
            allocations_.erase(registers.dx);
            Map(mapped_);
            return kDone;
        case EmsFunction::SavePageMap:
            if (allocation.saved) return kMapAlreadySaved;
            allocation.saved = mapped_;
            return kDone;
        case EmsFunction::RestorePageMap:
            if (!allocation.saved) return kNoMapSaved;
            Map(*allocation.saved);
            allocation.saved.reset();
            return kDone;
        default: return kBadFunction;
    }
}

void ExpandedMemory::Map(Mapping mapping) {
    mapped_ = mapping;
    formats::ByteSpan page;
    if (const auto found = allocations_.find(mapping.handle);
        found != allocations_.end() && mapping.page != kNoEmsPage) {
        page = formats::ByteSpan(found->second.bytes).subspan(mapping.page * kEmsPageSize, kEmsPageSize);
    }
    memory_.SetWindow(AddressOf(kFrameSegment), page);
}

}  // namespace pc
