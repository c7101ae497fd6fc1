/*
 * Holds a picture as one char a pixel, row after row, and converts it to and from binary PBM,
 * which packs eight pixels into a byte. A new picture is white, and Fill, AllFromPbm and InBox put
 * pixels into it. They store exactly 0 or 1, which BlackCount and the comparison of pictures rely
 * on.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>

namespace support {

Picture::Picture(int width, int height) : width_(width), height_(height), pixels_(width * height, '\0') {}

Picture Picture::Scribble(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    // The sequence of mt19937 is fixed by the standard, and a plain remainder keeps it the same
    // with every library, which uniform_int_distribution does not promise.
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    Picture picture(width, height);
    for (int marks = 3 * height; marks > 0; --marks) {
        const int left = below(width), top = below(height);
        // One mark in sixteen may be as long as the whole width. Fill does not check its bounds,
        // so each mark is clipped to the picture below.
        const int longest = marks % 16 == 0 ? width : 5;
        picture.Fill(left, top, std::min(1 + below(longest), width - left), std::min(1 + below(3), height - top));
    }
    return picture;
}

// Empty input gives no pictures. Anything after an image that is not another P4 header throws.
std::vector<Picture> Picture::AllFromPbm(std::string_view pbm) {
    std::istringstream in{std::string(pbm)};
    std::vector<Picture> pictures;
    for (std::string magic; in >> magic;) {
        int width = 0, height = 0;
        // Exactly one whitespace character follows the height. It has to be skipped here, or it
        // would be read as the first eight pixels.
        if (magic != "P4" || !(in >> width >> height).ignore()) throw std::runtime_error("not a binary PBM image");
        Picture& picture = pictures.emplace_back(width, height);
        // Each row starts on a new byte: 10 pixels take 2 bytes, the last 6 bits being padding.
        std::string row((width + 7) / 8, '\0');
        for (int y = 0; y < height; ++y) {
            if (!in.read(row.data(), std::ssize(row))) throw std::runtime_error("a PBM image is cut off");
            for (int x = 0; x < width; ++x)
                picture.pixels_[y * width + x] = static_cast<char>(row[x / 8] >> (7 - x % 8) & 1);
        }
    }
    return pictures;
}

int Picture::BlackCount() const { return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), 1)); }

std::string Picture::Pbm() const {
    std::string pbm = "P4\n" + std::to_string(width_) + ' ' + std::to_string(height_) + '\n';
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (x % 8 == 0) pbm += '\0';
            // The leftmost pixel is the highest bit: x = 9 sets 0x40 in the second byte of the
            // row.
            if (IsBlack(x, y)) pbm.back() = static_cast<char>(pbm.back() | 0x80 >> x % 8);
        }
    }
    return pbm;
}

Picture& Picture::Fill(int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y) std::fill_n(&pixels_[y * width_ + left], width, 1);
    return *this;
}

Picture Picture::InBox(int width, int height) const {
    Picture box(width, height);
    for (int y = 0; y < std::min(height, height_); ++y) {
        // The narrower width limits the copy, and what it does not reach stays white from the
        // constructor.
        std::copy_n(&pixels_[y * width_], std::min(width, width_), &box.pixels_[y * width]);
    }
    return box;
}

std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    // Both are one past the last black pixel: a single one at x 4, y 2 gives 5 x 3, and a white
    // picture gives 0 x 0.
    int right = 0, bottom = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!picture.IsBlack(x, y)) continue;
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    return out << picture.width() << " x " << picture.height() << " with " << picture.BlackCount() << " black within "
               << right << " x " << bottom;
}

}  // namespace support
