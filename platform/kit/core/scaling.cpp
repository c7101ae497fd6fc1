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

    void EndGathering() {
        if (sameWidth_) {
            std::swap(merged_, scaled_);
        } else {
            Scale();
        }
        merged_.Clear();
    }

    ByteView NextRow() const { return scaled_.pixels(); }

private:
    void Scale() {
        scaled_.Clear();
        const auto edges = merged_.Edges();
        for (size_t i = 0; i < edges.size(); i += 2) {
            const uint32_t end = edges[i + 1];
            scaled_.Paint(places_[edges[i]], std::max(places_[end], places_[end - 1] + 1));
        }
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

    void EndGathering() {
        for (size_t x = 0; x < cells_.size(); ++x) {
            // Enlarging leaves cells empty, but never the first.
            scaled_[x] = cells_[x].count != 0 ? cells_[x].Value() : scaled_[x - 1];
            cells_[x] = {};
        }
    }

    ByteView NextRow() { return diffusion_.NextRow(scaled_); }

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

// A scaler gathers the rows that share a place, and then gives as many rows as they stand for.
template <typename Scaler>
void Render(const Page& page, Size size, Bitmap& sheet) {
    Scaler scaler(page.size.width(), size.width());
    const Places places = PlacesOf(page.size.height(), size.height());
    size_t source = 0;
    page.readRows([&](ByteView row) {
        scaler.Gather(row);
        const uint32_t begin = places[source], end = places[++source];
        if (begin != end) scaler.EndGathering();
        for (uint32_t y = begin; y < end; ++y)
            sheet.SetRow(page.bottomUp ? size.height() - 1 - y : y, scaler.NextRow());
    });
}

}  // namespace

Bitmap RenderPage(const Page& page, Size size, Size sheetSize) {
    Bitmap sheet(sheetSize);
    (page.pixels == Pixels::Bilevel ? Render<BilevelScaler> : Render<GreyScaler>)(page, size, sheet);
    return sheet;
}

}  // namespace kit
