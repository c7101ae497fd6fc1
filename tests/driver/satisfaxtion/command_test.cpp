#include "driver/satisfaxtion/board_status.h"
#include "driver/satisfaxtion/ioctl.h"
#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

using namespace driver::satisfaxtion;

/// Talks to a board directly. The line does not receive, so the tick poll leaves its messages alone.
class Commands : public KildarTest {
protected:
    Commands() { pc.RunTicks(1); }

    /// 0, or the code of the failure.
    int Outcome(bool succeeded) {
        EXPECT_EQ(line.errorFlag, !succeeded);
        EXPECT_EQ(line.endOfJob, !succeeded);
        line.ClearJobFlags();
        return succeeded ? 0 : static_cast<int>(line.header.status.value());
    }
    int AskStatus() { return Outcome(ReadBoardStatus(line).has_value()); }

    void RespondWith(const Bytes& bytes) {
        board.defects.forge = [bytes](const Message&, Bytes& response) { response = bytes; };
    }

    KildarPc& pc = Start({.lines = {"receive=disable"}});
    Board& board = pc.Board();
    Line& line = Line::Of(*pc.resident->lines.at(0));
};

TEST_F(Commands, WhatWaitsInTheFifoDecidesTheExchange) {
    const Message error{-2, {5, 0x77}};
    const Message call{-3};
    const Message notification{-7};
    const Message stray{27};
    const std::vector<std::pair<std::vector<Message>, int>> cases{
        {{notification, notification}, 0}, {{error}, -1029},        {{error, notification}, -1029},
        {{notification, call}, -650},      {{{-5}}, -650},          {{stray}, -650},
        {{notification, stray}, 0},        {{error, stray}, -1029}, {{call, stray}, -650},
    };
    for (const auto& [waiting, outcome] : cases) {
        SCOPED_TRACE(testing::PrintToString(waiting));
        for (const Message& message : waiting) board.Post(message);
        EXPECT_EQ(AskStatus(), outcome);
        EXPECT_EQ(AskStatus(), 0);
    }
    line.header.eventType = EventType::PolledSend;
    board.Post(call);
    EXPECT_EQ(AskStatus(), 0);
}

TEST_F(Commands, AMissingWrongOrShortResponseFails) {
    RespondWith({});
    const pc::Time start = clock.now();
    EXPECT_EQ(AskStatus(), -647);
    EXPECT_NEAR((clock.now() - start) / pc::kTick, 91, 1);

    RespondWith({8, 0, 25, 0, 0, 0, 0, 0});
    EXPECT_EQ(AskStatus(), -650);
    RespondWith({4, 0, 27, 0});
    EXPECT_EQ(AskStatus(), -650);
}

TEST_F(Commands, CodesWithoutAHandlerAreRejectedBeforeTheyReachTheBoard) {
    const std::vector<Message>& trace = Trace(board);
    for (const int code : {0, 3, 9, 50, 52, 55, 60, 61, 63}) {
        EXPECT_EQ(Outcome(IoctlWrite(line, CommandBlock(static_cast<Code>(code)))), -257) << code;
    }
    for (const Code issuedOnly : {Code::KeepDialMode, Code::KeepDialString}) {
        EXPECT_EQ(Outcome(Ask(line, issuedOnly).has_value()), -257);
    }
    EXPECT_EQ(Outcome(Ask(line, Code::KeptMessage).has_value()), 0);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Commands, AMessageOfAnImpossibleLengthIsReadWithinItsBounds) {
    RespondWith({1, 0, 25, 0});
    EXPECT_THAT(Ask(line, Code::RemoteStationId).value().parameters(), IsEmpty());

    RespondWith(Message{25, Bytes(700, 'x')}.ToBytes());
    EXPECT_EQ(Ask(line, Code::RemoteStationId).value().parameters().size(), 124U);
    ASSERT_TRUE(FetchRemoteId(line));
    EXPECT_EQ(line.header.remoteStationId.view(), std::string(20, 'x'));
}

TEST_F(Commands, TheRemoteStationIdLosesItsLeadingBlanksAndABlankOneChangesNothing) {
    line.header.remoteStationId = "EARLIER";
    const std::vector<std::pair<std::string, std::string>> cases{{std::string(20, ' '), "EARLIER"},
                                                                 {"    FAX 2 OF 9 01234", "FAX 2 OF 9 01234"}};
    for (const auto& [field, id] : cases) {
        RespondWith(Message{25, BytesOfText(field)}.ToBytes());
        line.call = {};
        ASSERT_TRUE(FetchRemoteId(line));
        EXPECT_EQ(line.header.remoteStationId.view(), id);
    }
}

TEST_F(Commands, AGrantAboveTheRequestMovesNoMoreThanWasAsked) {
    board.defects.forge = [](const Message&, Bytes& response) { response.at(9) = 0x40; };
    const Bytes whiteScanline{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDB, 0xFF};
    EXPECT_EQ(WriteData(line, whiteScanline), whiteScanline.size());
}

TEST_F(Commands, BulkTransfersReachBuffersAtOddAddresses) {
    std::vector<uint32_t> addresses;
    board.defects.forge = [&](const Message& command, Bytes& response) {
        if (command.code == 33) addresses.push_back(RecordAt<Le<uint32_t>>(ByteView(response).subspan(4)));
    };
    const Bytes first(7, 0x11);
    const Bytes second{0x21, 0x22, 0x23, 0x24, 0x25};
    ASSERT_EQ(WriteData(line, first), first.size());
    ASSERT_EQ(WriteData(line, second), second.size());
    ASSERT_EQ(addresses.size(), 2U);
    EXPECT_EQ(addresses[1] % 2, 1U);
    EXPECT_EQ(addresses[1], addresses[0] + first.size());
    EXPECT_EQ(board.memory()[addresses[1] - 1], 0x11) << "the byte below the buffer is the board's own";
    EXPECT_TRUE(std::ranges::equal(board.memory().subspan(addresses[1], second.size()), second));
}

TEST_F(Commands, TheBoardNoticesABreachOfTheProtocol) {
    KildarPc other(clock, exchange, {.firstNumber = 5});
    ASSERT_EQ(other.Install(), 0);
    other.RunTicks(1);
    Line& careless = Line::Of(*other.resident->lines.at(0));
    ASSERT_TRUE(Tell(careless, {CommandBlock(Code::EndCall), CommandBlock(Code::Dial)}));
    careless.ports.Write(Port::Fifo, 4);
    careless.ports.Write(Port::EndOfTransfer, 0);
    EXPECT_THAT(other.rack.Faults(),
                ElementsAre(HasSubstr("dial before configuration"), HasSubstr("busy"), HasSubstr("without a buffer")));
}

}  // namespace
}  // namespace support
