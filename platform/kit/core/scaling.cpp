#include "platform/kit/core/scaling.h"

#include <algorithm>
#include <vector>

#include "platform/kit/core/diffusion.h"
#include "platform/kit/core/run_row.h"

namespace kit {
namespace {

// Where each source pixel of one side begins in the result, and where the last one ends. When shrinking, neighbours
// begin at the same place: they share a pixel.
using Places = std::vector<uint32_t>;

Places PlacesOf(uint32_t from, uint32_t to) {
    Places places(from + 1);
    for (uint32_t i = 0; i <= from; ++i) places[i] = i * to / from;
    return places;
}

// A pixel is black when any that it stands for is.
class BilevelScaler {
public:
    BilevelScaler(uint32_t from, uint32_t to)
        : sameWidth_(from == to), places_(PlacesOf(from, to)), merged_(from), scaled_(to) {}

    void Gather(ByteView row) { merged_.Merge(row); }

    void Write(Bitmap& bitmap, uint32_t firstRow, uint32_t endRow) {
        const ByteView pixels = sameWidth_ ? merged_.pixels() : Scale();
        for (uint32_t y = firstRow; y < endRow; ++y) bitmap.SetRow(y, pixels);
        merged_.Clear();
    }

private:
    ByteView Scale() {
        scaled_.Clear();
        const auto edges = merged_.Edges();
        for (size_t i = 0; i < edges.size(); i += 2) {
            const uint32_t end = edges[i + 1];
            scaled_.Paint(places_[edges[i]], std::max(places_[end], places_[end - 1] + 1));
        }
        return scaled_.pixels();
    }

    bool sameWidth_;
    Places places_;
    RunRow merged_;
    RunRow scaled_;
};

// A pixel is the mean of those that it stands for, unless they hold ink on paper: a mean would fade that to dots.
class GreyScaler {
public:
    GreyScaler(uint32_t from, uint32_t to) : places_(PlacesOf(from, to)), cells_(to), scaled_(to), diffusion_(to) {}

    void Gather(ByteView row) {
        for (size_t x = 0; x + 1 < places_.size(); ++x) cells_[places_[x]].Add(row[x]);
    }

    void Write(Bitmap& bitmap, uint32_t firstRow, uint32_t endRow) {
        for (size_t x = 0; x < cells_.size(); ++x) {
            // Enlarging leaves cells empty, but never the first.
            scaled_[x] = cells_[x].count != 0 ? cells_[x].Value() : scaled_[x - 1];
            cells_[x] = {};
        }
        for (uint32_t y = firstRow; y < endRow; ++y) diffusion_.WriteRow(scaled_, bitmap.Row(y));
    }

private:
    struct Cell {
        static constexpr int kInkContrast = 160;

        void Add(uint8_t grey) {
            sum += grey;
            ++count;
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
        uint8_t Value() const {
            return darkest == lightest || lightest - darkest >= kInkContrast ? darkest : sum / count;
        }

        uint64_t sum = 0;
        uint32_t count = 0;
        uint8_t darkest = UINT8_MAX;
        uint8_t lightest = 0;
    };

    Places places_;
    std::vector<Cell> cells_;
    Bytes scaled_;
    ErrorDiffusion diffusion_;
};

template <typename Scaler>
Bitmap Render(const Page& page, Size size) {
    Scaler scaler(page.size.width(), size.width());
    const Places rows = PlacesOf(page.size.height(), size.height());
    Bitmap bitmap(size);
    size_t y = 0;
    page.readRows([&](ByteView row) {
        scaler.Gather(row);
        if (rows[y] != rows[y + 1]) scaler.Write(bitmap, rows[y], rows[y + 1]);
        ++y;
    });
    if (page.bottomUp) FlipRows(bitmap);
    return bitmap;
}

}  // namespace

Bitmap RenderPage(const Page& page, Size size) {
    return page.pixels == Pixels::Bilevel ? Render<BilevelScaler>(page, size) : Render<GreyScaler>(page, size);
}

}  // namespace kit
