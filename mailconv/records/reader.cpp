#include "mailconv/records/reader.h"

#include <algorithm>

#include "mailconv/base/block.h"

namespace mailconv {
namespace {

constexpr size_t kFirstBufferSize = 4096;

// Reads a file a chunk at a time: most records are far too small to be worth a request of their own.
class ReadAhead {
public:
    explicit ReadAhead(const File& file) : file_(file) { Check(FileSize(file, size_)); }

    size_t size() const { return size_; }

    void Require(size_t position, size_t length) const {
        if (position + length > size_) Fail(Status::ReadFailed);
    }

    void Read(size_t position, formats::ByteSpan target) {
        Require(position, target.size());
        while (!target.empty()) {
            if (position < start_ || position >= start_ + chunk_.size()) Load(position);
            const size_t count = std::min(target.size(), start_ + chunk_.size() - position);
            std::copy_n(&chunk_[position - start_], count, target.begin());
            position += count;
            target = target.subspan(count);
        }
    }

    template <formats::Record T>
    T Read(size_t position) {
        T value;
        Read(position, formats::WritableBytesOf(value));
        return value;
    }

private:
    void Load(size_t position) {
        start_ = position;
        chunk_.resize(std::min(kFileChunk, size_ - position));
        Check(SeekFile(file_, static_cast<int64_t>(position), SeekOrigin::Start));
        Check(ReadChunked(file_, chunk_));
    }

    const File& file_;
    uint32_t size_ = 0;
    size_t start_ = 0;
    formats::Bytes chunk_;
};

struct Extent {
    Signature signature;
    size_t length;
    size_t headerSize;
};

template <typename Header>
Extent ExtentOf(const Header& header) {
    return {Signature{header.signature}, header.length, sizeof header};
}

Extent ReadExtent(ReadAhead& stream, size_t position) {
    const auto header = stream.Read<ByteHeader>(position);
    if (header.length == LongHeader::kMark) return ExtentOf(stream.Read<LongHeader>(position));
    if (header.length == WordHeader::kMark) return ExtentOf(stream.Read<WordHeader>(position));
    return ExtentOf(header);
}

void Walk(const File& file, const CdRecordHandler& handler) {
    ReadAhead stream(file);
    const auto streamHeader = stream.Read<Le<uint16_t>>(0);
    if (streamHeader != kStreamHeader && streamHeader != kOtherStreamHeader) Fail(Status::BadStreamHeader);

    Block buffer(BlockType::RecordBuffer, kFirstBufferSize);
    for (size_t position = sizeof streamHeader; position < stream.size();) {
        const Extent extent = ReadExtent(stream, position);
        stream.Require(position, extent.length);
        buffer.Reserve(extent.length);
        const formats::ByteSpan bytes = buffer.bytes().first(extent.length);
        stream.Read(position, bytes);
        handler({extent.signature, bytes});
        position += extent.length != 0 ? extent.length : extent.headerSize;
        position += position % 2;
    }
}

}  // namespace

Status ReadCdStream(const File& file, const CdRecordHandler& handler) {
    return Attempt([&] { Walk(file, handler); });
}

}  // namespace mailconv
