/*
 * Gives the imaging tests a library session on a scratch drive and the means to make input and
 * read output. WriteInput and Shell create files there through command-line tools, and the Read
 * functions turn the library's output into pictures to compare. They all share drive_, which is
 * mapped before the session starts and outlives its cleanup.
 */
#pragma once

#include <gmock/gmock.h>

#include "formats/dcx.h"
#include "formats/pcx.h"
#include "imaging/glenrow.h"
#include "tests/support/picture.h"
#include "tests/support/scratch.h"
#include "tests/support/shell.h"

namespace imaging {

using support::Picture;
using Pictures = std::vector<Picture>;

/// A session, and an empty drive C:. What the library writes is read back with netpbm and libtiff.
class ImagingTest : public testing::Test {
protected:
    ImagingTest() {
        drive_.UseAsDrive();
        EXPECT_EQ(IMAGESTARTUP(), 0);
    }
    ~ImagingTest() override { IMAGECLEANUP(); }

    static std::string Message() {
        // A call that writes no text shows up as "?".
        std::array<char, kMessageBytes> buffer{'?'};
        return GETIMAGEERRORMESSAGE(buffer.data());
    }

    /// Runs shell commands on the drive.
    std::string Shell(const std::string& commands) const {
        // The && keeps the commands from running elsewhere if cd fails. Errors are not reported,
        // only missing in the output.
        return support::OutputOf("cd " + drive_.path() + " && (" + commands + ") 2>/dev/null");
    }

    /// Makes IN.TIF. A resolution of 0 is left out.
    void WriteInput(const Pictures& pages, int xDpi = 204, int yDpi = 196) const {
        std::string pbm;
        for (const Picture& page : pages) pbm += page.Pbm();
        drive_.Write("IN.PBM", pbm);
        const std::string dpi = " -xresolution " + std::to_string(xDpi) + " -yresolution " + std::to_string(yDpi);
        Shell("pamtotiff -g4" + (xDpi != 0 ? dpi : "") + " IN.PBM > IN.TIF");
    }

    Pictures ReadWith(const std::string& reader) const {
        // Without -threshold pgmtopbm would dither, and pixels could change.
        return Picture::AllFromPbm(Shell(reader + " | ppmtopgm | pgmtopbm -threshold"));
    }

    Pictures ReadTiff(const std::string& name) const {
        // By default tifftopnm ignores the fill order tag, which would garble files with bit 0
        // first.
        return Picture::AllFromPbm(Shell("tifftopnm -respectfillorder " + name));
    }

    Pictures ReadDcx(const std::string& name) const {
        const auto header = formats::RecordAt<formats::DcxHeader>(drive_.Read(name));
        EXPECT_EQ(header.magic, formats::kDcxMagic);
        Pictures pages;
        for (size_t i = 0; i < header.PageCount(); ++i) {
            // tail counts bytes from 1, so a page at offset 4100 starts at +4101. If nothing can
            // be decoded, at(0) throws.
            pages.push_back(
                ReadWith("tail -c +" + std::to_string(header.pageOffsets[i] + 1) + ' ' + name + " | pcxtoppm").at(0));
        }
        return pages;
    }

    support::ScratchDirectory drive_;
};

}  // namespace imaging
