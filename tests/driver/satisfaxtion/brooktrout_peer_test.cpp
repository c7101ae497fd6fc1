#include "tests/driver/morven_rig/morven_pc.h"
#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

/// A Kildar PC and a Morven PC on one exchange. Each has a line that only receives.
class BrooktroutPeer : public KildarTest {
protected:
    static MorvenSetup MorvenLines() {
        MorvenSetup setup(2, 2);
        setup.lines[1].head.transmit = 0;
        return setup;
    }

    void TearDown() override {
        EXPECT_THAT(morven.rack.Faults(), IsEmpty());
        KildarTest::TearDown();
    }

    /// The slot of the one fax that the PC receives.
    static int AwaitReceived(FaxPc& pc) {
        EXPECT_TRUE(pc.RunUntil([&] { return pc.EntryCount(QueueType::Receive) != 0; }));
        EXPECT_EQ(pc.EntryCount(QueueType::Receive), 1);
        return pc.Slots(QueueType::Receive).at(0);
    }

    /// A Brooktrout line adds white rows around a page that it receives.
    static Pages TrimmedPages(FaxPc& pc, int slot) {
        Pages pages = AwaitPages(pc, slot);
        for (Page& page : pages) page = Trimmed(page);
        return pages;
    }

    KildarPc& kildar = Start({.lines = {"", "transmit=disable"}});  // 5550100 and 5550101
    MorvenPc morven{clock, exchange, MorvenLines()};                // 5550102 and 5550103
};

TEST_F(BrooktroutPeer, PagesCrossPixelForPixelBothWaysAtOnce) {
    ASSERT_EQ(morven.Install(), 0) << morven.dos.screen;
    const Pages toMorven{MakePage(900, 1), MakePage(3, 2), MakePage(250, 3)};
    const Pages toKildar{MakePage(400, 4), MakePage(1, 5)};

    const int fromKildar = kildar.Send("5550103", "OUT.DCX", MakeDcx(toMorven));
    const int fromMorven = morven.Send("5550101", "OUT.DCX", MakeDcx(toKildar));
    const ControlFile kildarSent = kildar.AwaitLog(fromKildar);
    const ControlFile morvenSent = morven.AwaitLog(fromMorven);
    EXPECT_EQ(StatusOf(kildarSent), 0);
    EXPECT_EQ(kildarSent.header.pagesSent, 3U);
    EXPECT_EQ(kildarSent.header.remoteStationId.view(), "MORVEN 3");
    EXPECT_EQ(StatusOf(morvenSent), 0);
    EXPECT_EQ(morvenSent.header.remoteStationId.view(), "KILDAR 1");

    const int morvenReceived = AwaitReceived(morven);
    EXPECT_TRUE(TrimmedPages(morven, morvenReceived) == toMorven);
    EXPECT_EQ(morven.QueueFile(std::to_string(morvenReceived) + ".RCV").header.remoteStationId.view(), "KILDAR 0");

    const int kildarReceived = AwaitReceived(kildar);
    EXPECT_TRUE(AwaitPages(kildar, kildarReceived) == toKildar);
    const ControlFile received = kildar.QueueFile(std::to_string(kildarReceived) + ".RCV");
    EXPECT_EQ(received.header.remoteStationId.view(), "MORVEN 2");
    EXPECT_EQ(received.header.totalPages, 2U);
}

TEST_F(BrooktroutPeer, NormalResolutionCrossesBothWaysAsEveryOtherRowTwice) {
    ASSERT_EQ(morven.Install(), 0) << morven.dos.screen;
    const Page page = MakePage(301, 6);
    Page expected;
    for (size_t y = 0; y < page.size(); y += 2) expected.insert(expected.end(), 2, page[y]);
    const std::vector<std::pair<FaxPc*, std::string_view>> calls{{&kildar, "5550103"}, {&morven, "5550101"}};
    for (const auto& [sender, number] : calls) {
        sender->drive.Write("A.PCX", MakePcx(page));
        ControlFile task = ControlFile::Task(number, {"A.PCX"});
        task.header.transferType = TransferType::Normal;
        EXPECT_EQ(StatusOf(sender->AwaitLog(sender->Submit(task))), 0);
    }
    EXPECT_TRUE(TrimmedPages(morven, AwaitReceived(morven)) == Pages{expected});
    EXPECT_TRUE(AwaitPages(kildar, AwaitReceived(kildar)) == Pages{expected});
}

TEST_F(BrooktroutPeer, WhatABrooktroutLineCannotDoFailsWithTheBoardsErrorAndBothLinesGoOn) {
    ASSERT_EQ(morven.Install(), 0) << morven.dos.screen;
    kildar.drive.Write("A.BIN", BytesOfText("binary"));
    ControlFile files = ControlFile::Task("5550103", {"A.BIN"});
    files.header.transferType = TransferType::BinaryFile;
    ControlFile poll = ControlFile::Task("5550103", {});
    poll.header.eventType = EventType::PolledReceive;
    for (const auto& [task, status] : {std::pair{files, -1124}, std::pair{poll, -1125}}) {
        EXPECT_EQ(StatusOf(kildar.AwaitLog(kildar.Submit(task))), status);
    }
    EXPECT_EQ(morven.EntryCount(QueueType::Receive), 0);

    const Page page = MakePage(50, 9);
    EXPECT_EQ(StatusOf(kildar.AwaitLog(kildar.Send("5550103", "A.PCX", MakePcx(page)))), 0);
    EXPECT_TRUE(TrimmedPages(morven, AwaitReceived(morven)) == Pages{page});
}

}  // namespace
}  // namespace support
