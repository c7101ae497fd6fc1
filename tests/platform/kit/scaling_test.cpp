#include "tests/platform/kit/kit_test.h"

namespace kit {
namespace {

class Scaling : public KitTest {
protected:
    // The picture with one bit a pixel, and with eight.
    std::vector<Page> PagesOf(const Picture& picture) const {
        directory_.Write("P.PBM", picture.Pbm());
        Shell("pamtotiff P.PBM > BILEVEL; pamdepth 255 P.PBM | pamtotiff > GREY");
        return {OpenPage("BILEVEL"), OpenPage("GREY")};
    }
};

TEST_F(Scaling, KeepsEveryThinLine) {
    // Eleven apart, the lines fall on each place within a pixel of the result.
    Picture grid(150, 150), expected(50, 30);
    for (int at = 6; at < 150; at += 11) {
        grid.Fill(at, 0, 1, 150).Fill(0, at, 150, 1);
        expected.Fill(at / 3, 0, 1, 30).Fill(0, at / 5, 50, 1);
    }
    for (const Page& page : PagesOf(grid)) EXPECT_EQ(Render(page, Size(50, 30)), expected);
}

TEST_F(Scaling, EnlargesAsNetpbmDoes) {
    const auto pages = PagesOf(Picture::Scribble(64, 20));
    const Picture expected = Picture::AllFromPbm(Shell("pamenlarge -xscale 3 -yscale 2 P.PBM")).front();
    for (const Page& page : pages) EXPECT_EQ(Render(page, Size(192, 40)), expected);
}

TEST_F(Scaling, KeepsTheToneOfGrey) {
    Shell("pgmmake 0.75 300 300 | pamtotiff > X");
    for (const int side : {100, 400}) {
        EXPECT_NEAR(Render(OpenPage("X"), Size(side, side)).BlackCount(), 0.25 * side * side, 0.01 * side * side);
    }
}

}  // namespace
}  // namespace kit
