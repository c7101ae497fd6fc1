#include "platform/kit/files/bmp_run_length.h"

#include <algorithm>

#include "platform/kit/core/palette.h"

namespace kit {
namespace {

// What the byte after a count of 0 can say. Any other value counts pixels that follow as they are.
constexpr uint8_t kEndOfRow = 0;
constexpr uint8_t kEndOfImage = 1;
constexpr uint8_t kMove = 2;

class Canvas {
public:
    Canvas(Size size, const RowHandler& handler) : row_(size.width()), rowsLeft_(size.height()), handler_(handler) {}

    bool full() const { return rowsLeft_ == 0; }

    // Programs code the padding of a row too, so pixels behind its end are no damage.
    void Put(unsigned index) {
        if (x_ < row_.size()) row_[x_] = index;
        ++x_;
    }

    void Move(size_t right, size_t down) {
        x_ += right;
        for (; down > 0 && !full(); --down, --rowsLeft_) {
            handler_(row_);
            std::fill(row_.begin(), row_.end(), 0);
        }
    }

    void EndRows(size_t count) {
        x_ = 0;
        Move(0, count);
    }

private:
    Bytes row_;
    size_t x_ = 0;
    size_t rowsLeft_;
    const RowHandler& handler_;
};

}  // namespace

void UnpackBmpRows(FileStream data, Size size, unsigned bitsPerIndex, const RowHandler& handler) {
    Canvas canvas(size, handler);
    Bytes literal;
    while (!canvas.full()) {
        const uint8_t count = data.Next();
        const uint8_t value = data.Next();
        if (count != 0) {
            for (size_t i = 0; i < count; ++i) canvas.Put(IndexAt({&value, 1}, i % (8 / bitsPerIndex), bitsPerIndex));
        } else if (value == kEndOfRow || value == kEndOfImage) {
            canvas.EndRows(value == kEndOfRow ? 1 : size.height());
        } else if (value == kMove) {
            const uint8_t right = data.Next();
            canvas.Move(right, data.Next());
        } else {
            literal.resize((value * bitsPerIndex + 15) / 16 * 2);
            data.Read(literal);
            for (size_t i = 0; i < value; ++i) canvas.Put(IndexAt(literal, i, bitsPerIndex));
        }
    }
}

}  // namespace kit
