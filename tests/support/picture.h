#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// A black and white picture, to compare with what netpbm reads and writes.
class Picture {
public:
    /// White.
    Picture(int width, int height);
    /// Runs of all lengths, in rows that are often like the one above. The same seed gives the same picture.
    static Picture Scribble(int width, int height, unsigned seed = 1);
    /// All the images of a stream of binary PBM images.
    static std::vector<Picture> AllFromPbm(std::string_view pbm);

    int width() const { return width_; }
    int height() const { return height_; }
    bool IsBlack(int x, int y) const { return pixels_[y * width_ + x] != 0; }
    int BlackCount() const;
    std::string Pbm() const;

    /// Makes a rectangle black.
    Picture& Fill(int left, int top, int width, int height);
    /// The top left of the picture, with white where it has no pixels.
    Picture InBox(int width, int height) const;

    bool operator==(const Picture&) const = default;

private:
    int width_;
    int height_;
    std::string pixels_;
};

/// Its size, and how much is black and where.
std::ostream& operator<<(std::ostream& out, const Picture& picture);

}  // namespace support
