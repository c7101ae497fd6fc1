#include "driver/core/queue/index_stores.h"

#include <algorithm>
#include <tuple>

namespace driver {
namespace {

using Outcome = std::optional<InstallFailure>;
using pc::EmsFunction;

constexpr uint32_t kRecordSize = sizeof(QueueIndexRecord);
// A memory block is one segment at most.
constexpr uint16_t kMostSlotsInABlock = 4095;

void Clear(ByteSpan bytes) { std::fill(bytes.begin(), bytes.end(), 0); }

/// A store whose records can be addressed.
class MappedStore : public IndexStore {
public:
    using IndexStore::IndexStore;

    bool ReadIndexRecord(uint16_t slot, QueueIndexRecord& record) override {
        record = RecordAt<QueueIndexRecord>(BytesAt(slot * kRecordSize));
        return true;
    }

    bool WriteIndexRecord(uint16_t slot, const QueueIndexRecord& record) override {
        std::copy_n(BytesOf(record).begin(), kRecordSize, BytesAt(slot * kRecordSize).begin());
        return true;
    }

private:
    virtual ByteSpan BytesAt(uint32_t position) = 0;
};

class BlockStore final : public MappedStore {
public:
    BlockStore(uint16_t slotCount, ByteSpan block) : MappedStore(slotCount), block_(block) { Clear(block_); }

private:
    ByteSpan BytesAt(uint32_t position) override { return block_.subspan(position, kRecordSize); }

    ByteSpan block_;
};

class EmsStore final : public MappedStore {
public:
    EmsStore(uint16_t slotCount, pc::Pc& machine) : MappedStore(slotCount), pc_(machine) {}

    bool IsAvailable() { return pc_.cpu.GetVector(pc::kEmsInterrupt) != nullptr && Call(EmsFunction::Status); }

    Outcome Allocate() {
        const auto pages = static_cast<uint16_t>((slots * kRecordSize + pc::kEmsPageSize - 1) / pc::kEmsPageSize);
        const auto allocation = Call(EmsFunction::Allocate, pages);
        if (!allocation) return InstallFailure{7, "EMS allocate page failure\r\n"};
        handle_ = allocation->dx;
        const auto frame = Call(EmsFunction::GetPageFrame);
        if (!frame) {
            Release();
            return InstallFailure{7, "EMS get page frame segment failure\r\n"};
        }
        frame_ = pc::AddressOf(frame->bx);
        for (uint16_t page = 0; page < pages; ++page) {
            Map(page);
            Clear(pc_.memory.At(frame_, pc::kEmsPageSize));
        }
        Map(pc::kNoEmsPage);
        return std::nullopt;
    }

    // The interrupted program may be using the page frame itself.
    bool Open(dos::OpenMode /*mode*/) override { return Call(EmsFunction::SavePageMap).has_value(); }

    void Close() override {
        Map(pc::kNoEmsPage);
        Call(EmsFunction::RestorePageMap);
    }

    void Release() override { Call(EmsFunction::Release); }

private:
    ByteSpan BytesAt(uint32_t position) override {
        Map(static_cast<uint16_t>(position / pc::kEmsPageSize));
        return pc_.memory.At(frame_ + position % pc::kEmsPageSize, kRecordSize);
    }

    void Map(uint16_t page) {
        if (page != mappedPage_) Call(EmsFunction::MapPage, page);
        mappedPage_ = page;
    }

    std::optional<pc::Registers> Call(EmsFunction function, uint16_t bx = 0) {
        pc::Registers registers{.ax = MakeWord(static_cast<uint8_t>(function), 0), .bx = bx, .dx = handle_};
        pc_.cpu.Interrupt(pc::kEmsInterrupt, registers);
        return registers.ah() == 0 ? std::optional(registers) : std::nullopt;
    }

    pc::Pc& pc_;
    uint16_t handle_ = 0;
    uint32_t frame_ = 0;
    uint16_t mappedPage_ = pc::kNoEmsPage;
};

class FileStore final : public IndexStore {
public:
    FileStore(uint16_t slotCount, dos::FileSystem& files, std::string path)
        : IndexStore(slotCount), files_(files), path_(std::move(path)) {}

    Outcome Create() {
        dos::File file = dos::File::Create(files_, path_);
        bool written = static_cast<bool>(file);
        for (uint16_t slot = 0; written && slot < slots; ++slot) written = file.Write(QueueIndexRecord{});
        return written ? Outcome() : InstallFailure{8, "Cannot create CHRONO.DAT\r\n"};
    }

    bool Open(dos::OpenMode mode) override {
        file_ = dos::File::Open(files_, path_, mode);
        nextSlot_ = 0;
        return static_cast<bool>(file_);
    }

    void Close() override { file_.Close(); }

    bool ReadIndexRecord(uint16_t slot, QueueIndexRecord& record) override {
        return Moved(slot, SeekIndex(slot) && file_.Read(record));
    }

    bool WriteIndexRecord(uint16_t slot, const QueueIndexRecord& record) override {
        return Moved(slot, SeekIndex(slot) && file_.Write(record));
    }

private:
    // A scan then costs one DOS call for each record.
    bool SeekIndex(uint16_t slot) { return nextSlot_ == slot || file_.Seek(slot * kRecordSize); }

    bool Moved(uint16_t slot, bool succeeded) {
        nextSlot_ = succeeded ? slot + 1 : -1;
        return succeeded;
    }

    dos::FileSystem& files_;
    std::string path_;
    dos::File file_;
    int nextSlot_ = 0;
};

}  // namespace

Outcome MakeIndexStore(dos::Dos& dos, uint16_t slots, const Settings& settings, uint32_t& residentEnd,
                       std::unique_ptr<IndexStore>& store) {
    Outcome failure;
    if (auto ems = std::make_unique<EmsStore>(slots, dos.pc); !settings.noExpandedMemory && ems->IsAvailable()) {
        failure = ems->Allocate();
        store = std::move(ems);
    } else if (!settings.noConventionalMemory && slots <= kMostSlotsInABlock) {
        store = std::make_unique<BlockStore>(slots, dos.pc.memory.At(residentEnd, slots * kRecordSize));
        residentEnd += slots * kRecordSize;
    } else {
        auto file = std::make_unique<FileStore>(slots, dos.files, settings.chronoPath);
        failure = file->Create();
        store = std::move(file);
    }
    return failure;
}

}  // namespace driver
