/*
 * Sends files made by the library through a Morven PC on a simulated exchange and compares the
 * pages that arrive with those scanned. WriteScan makes the input, a library call turns it into a
 * file to send, and Send carries that file to the PC's own drive, faxes it and fetches what was
 * received. The PC must come to rest after installation and after each fax before its queues are
 * read.
 */
#include "tests/driver/morven_rig/morven_pc.h"
#include "tests/imaging/imaging_test.h"

namespace imaging {
namespace {

using support::MorvenPc;
using support::Page;

// What the library makes of a scan, sent by Morven from line 0 to line 1.
class Fax : public ImagingTest {
protected:
    Fax() {
        setup_.lines[1].head.transmit = 0;
        pc_ = std::make_unique<MorvenPc>(clock_, exchange_, setup_);
        EXPECT_EQ(pc_->Install(), 0) << pc_->dos.screen;
        AwaitRest();
    }
    ~Fax() override { EXPECT_THAT(pc_->rack.Faults(), testing::IsEmpty()); }

    // A function of its own because ASSERT_TRUE cannot be used in a constructor. On a timeout it
    // leaves only this function, and the caller goes on with the failure recorded.
    void AwaitRest() {
        ASSERT_TRUE(pc_->RunUntil([&] { return pc_->DriverStatus().wakeMask == 0; }, std::chrono::minutes(20)));
    }

    static std::string Pbm(const std::vector<Page>& pages) {
        std::string pbm;
        for (const Page& page : pages) {
            // A raw PBM row of 1728 pixels is 216 bytes without a separator, and pages simply
            // follow one another.
            pbm += "P4 1728 " + std::to_string(page.size()) + "\n";
            for (const formats::Scanline& row : page) pbm += formats::AsText(row);
        }
        return pbm;
    }

    // IN.TIF holds the pages at fine fax resolution, as a scanner gives them.
    void WriteScan(const std::vector<Page>& pages) const {
        drive_.Write("IN.PBM", Pbm(pages));
        Shell("pamtotiff -g4 -xresolution 204 -yresolution 196 IN.PBM > IN.TIF");
    }

    // Sends a file that the library made, and gives the pages that arrive, without the white rows around them. The
    // received file is copied to RECEIVED.DCX.
    std::vector<Page> Send(const std::string& name) {
        pc_->drive.Write(name, drive_.Read(name));
        const support::ControlFile log = pc_->AwaitLog(pc_->Submit(support::ControlFile::Task("5550101", {name})));
        // The log tells of the sending side. The receive queue is read only once everything has
        // come to rest.
        AwaitRest();
        EXPECT_EQ(log.status(), formats::Status::Ok) << name;
        // A test may send twice, so the last slot is taken as that of the newest fax.
        const auto slots = pc_->Slots(formats::QueueType::Receive);
        const support::ControlFile received = pc_->QueueFile(std::to_string(slots.back()) + ".RCV");
        const std::string_view path = received.records.at(0).path.view();
        // The record holds a full path, of which only the name behind the last backslash is used.
        // Without a backslash, rfind gives npos, and npos + 1 is 0, which keeps the whole text.
        const formats::Bytes file = pc_->drive.Read(MorvenPc::InQueue(path.substr(path.rfind('\\') + 1)));
        drive_.Write("RECEIVED.DCX", file);
        std::vector<Page> pages = support::ReadDcx(file);
        for (Page& page : pages) page = support::Trimmed(page);
        return pages;
    }

    // The order matters: the exchange is built on the clock, and the PC, built on both, is
    // destroyed first.
    pc::Clock clock_;
    boards::Exchange exchange_{clock_};
    support::MorvenSetup setup_;
    std::unique_ptr<MorvenPc> pc_;
};

TEST_F(Fax, MorvenSendsTheFaxableDcxAndTheT4TiffPixelForPixel) {
    const std::vector<Page> pages{support::MakePage(400, 1), support::MakePage(90, 2)};
    WriteScan(pages);
    // The box of 8.5 by 11 inches is 1734 x 2156 pixels, so pages 1728 wide are not scaled, and
    // Send trims the white rows below them.
    ASSERT_EQ(CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\FAX.DCX", 0, 0, 85, 110), 0) << Message();
    EXPECT_TRUE(Send("FAX.DCX") == pages);

    int16_t count = 0;
    ASSERT_EQ(CONVERTFILE("C:\\IN.TIF", "C:\\FAX.TIF", kTiff, kTiffT4, &count, 1), 0) << Message();
    EXPECT_TRUE(Send("FAX.TIF") == pages);
}

TEST_F(Fax, AReceivedFaxBecomesATiffThatLibtiffReads) {
    WriteScan({support::MakePage(120, 3), support::MakePage(60, 4)});
    ASSERT_EQ(CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\FAX.DCX", 0, 0, 85, 110), 0);
    // Called for the copy in RECEIVED.DCX, which still has the white rows that the returned pages
    // lack.
    Send("FAX.DCX");
    const Pictures received = Picture::AllFromPbm(Pbm(support::ReadDcx(drive_.Read("RECEIVED.DCX"))));
    ASSERT_EQ(received.size(), 2U);

    int16_t count = 0;
    ASSERT_EQ(CONVERTFILE("C:\\RECEIVED.DCX", "C:\\OUT.TIF", kTiff, kTiffT4, &count, 1), 0) << Message();
    EXPECT_EQ(ReadTiff("OUT.TIF"), received);
    // The scan went out at 196 dpi, yet 198 is expected of the TIFF made from the received file.
    EXPECT_THAT(Shell("tiffinfo OUT.TIF"), testing::HasSubstr("204, 198 pixels/inch"));
}

}  // namespace
}  // namespace imaging
