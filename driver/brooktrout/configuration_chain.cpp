// Resets a channel and gives it all its settings. Every call begins on a channel that has just been through this.

#include "driver/brooktrout/block_transfer.h"
#include "driver/brooktrout/board_state.h"
#include "driver/core/tasks/states.h"

namespace driver::brooktrout {
namespace {

// These blocks go out unchanged, each under the command whose number is in its name. IssueBlock
// sends the array's size as the command's parameter, so adding or removing a byte changes that
// too.
constexpr uint8_t kBlock18[] = {0x2E, 0x64, 0x14, 0x64, 0x14, 0x00, 0x32, 0x0F, 0x28, 0x18};
constexpr uint8_t kBlock2C[] = {0x08, 0x34, 0x00, 0x00, 0x01, 0xA4, 0x07, 0xD0, 0x32,
                                0x0A, 0xD2, 0xD2, 0x32, 0x02, 0x00, 0x00, 0x03};
constexpr uint8_t kBlock2F[] = {0x0C, 0x1E, 0x03, 0x20, 0x02, 0x0A, 0x0A, 0x28};
constexpr uint8_t kBlock48[] = {0x28, 0x03};
constexpr uint8_t kBlock2E[] = {0x64, 0x00, 0x28, 0x50, 0x0A, 0x0A};
constexpr uint8_t kBlock42[] = {0x0F, 0xA0, 0x07, 0x2D, 0x6E, 0x73, 0x70, 0x03};
constexpr uint8_t kBlock40[] = {0x00};
constexpr uint8_t kBlock21[] = {0x01};

// The settings that depend on the country. The timings go out as five single commands, the other
// two arrays as data blocks.
struct CountryValues {
    uint8_t timings[5];
    uint8_t block19[4];
    uint8_t block4F[3];
};
constexpr CountryValues kCountry1{{0x0E, 0x0E, 0x94, 7, 0x0F}, {0x46, 0x0A, 0x28, 0x3C}, {0xEC, 0xE8, 0xEC}};
constexpr CountryValues kOtherCountries{{0x12, 0x12, 0x8C, 8, 0x0C}, {0x46, 0x05, 0x8C, 0x14}, {0xEE, 0xF2, 0xF4}};

// Country code 1 has its own set, and any other code, 0 included, takes the second.
const CountryValues& Country(const Line& line) { return line.countryCode == 1 ? kCountry1 : kOtherCountries; }

// Numbers run from 1 to 5 and select both the command and the value. For country 1, number 3 gives
// command 0x1C with timings[2], which is 0x94. A number outside that range would read past the
// array.
Answer IssueTiming(Line& line, int number, BoardStateHandler next) {
    constexpr int kFirstTimingCommand = 0x1A;
    return Issue(line, static_cast<Command>(kFirstTimingCommand + number - 1), Country(line).timings[number - 1], next);
}

// Spreads the digit count around the wink bit. The low four bits stay in place, 0x10 moves to 0x20
// and 0x20 moves to 0x80, which leaves 0x10 free for the start type. A count of 19 (0x13) becomes
// 0x23 for an immediate start and 0x33 for any other. Counts above 63 lose their upper bits.
uint8_t DidParameter(const Line& line) {
    constexpr uint8_t kImmediateStart = 1;
    constexpr uint8_t kWinkBit = 0x10;
    const uint8_t count = line.didDigitCount;
    return (count & 0x0F) | (count & 0x10) << 1 | (count & 0x20) << 2 |
           (line.didStartCode == kImmediateStart ? 0 : kWinkBit);
}

// The board's codes do not follow the configuration's order: 14400 is 5 and 12000 is 4 on the
// board, and 19200 shares code 3 with 9600.
uint8_t BoardRateCode(uint8_t modemRate) {
    // By the configuration's code: 2400, 4800, 7200, 9600, 19200, 14400, 12000.
    constexpr uint8_t kCodes[] = {0, 1, 2, 3, 3, 5, 4};
    constexpr uint8_t k9600 = 3;
    // A rate of 7 or more has no entry, and gets the code for 9600 instead of a read past the
    // table.
    return modemRate < std::size(kCodes) ? kCodes[modemRate] : k9600;
}

// Each state names its successor, which is defined further down, so they are declared together
// here. The order in which the commands go out is set by those successors, not by this list.
BoardState SetLocalId, SetLocalIdAttention, SetLocalIdAttentionEnd, SetDidMode, SetCountryTiming1, SetCountryTiming2,
    SetCountryTiming3, SetCountryTiming4, SetCountryTiming5, SendBlock18, SendBlock2C, SendBlock19, SendBlock2F,
    SetCountryCode, SetDialMode, SendCommand47, SendBlock48, SendBlock4F, SendCommand49, SendCommand25, SendCommand29,
    SetTransferMode, SetBlockSize, SetModemRate, SendCommand46, SendBlock2E, SendBlock42, SendBlock40, SendCommand5F,
    SendBlock21, SetAnswerRings, SetupPcm, ArmAnswer;

// A state that sends a block needs a partner like this one. When the channel asks for attention,
// IssueBlock sends Pause in place of the block and installs the partner, which sends Resume and
// returns to the state, so the block is tried again from the start. A new block state needs its
// own partner, because the way back is fixed in the code.
Answer SendBlock18AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock18); }
Answer SendBlock2CAttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock2C); }
Answer SendBlock19AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock19); }
Answer SendBlock2FAttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock2F); }
Answer SendBlock48AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock48); }
Answer SendBlock4FAttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock4F); }
Answer SendBlock2EAttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock2E); }
Answer SendBlock42AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock42); }
Answer SendBlock40AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock40); }
Answer SendBlock21AttentionEnd(Line& line, Event) { return EndAttention(line, SendBlock21); }
Answer SetupPcmAttentionEnd(Line& line, Event) { return EndAttention(line, SetupPcm); }

// Other events leave the line waiting here, so no setting is sent before the board reports that
// the reset is done.
Answer AwaitResetDone(Line& line, Event event) { return Await(line, event, EventCode::ResetDone, SetLocalId); }

Answer SetLocalId(Line& line, Event) {
    if (IsBusy(line)) return Answer::Stop;
    // Attention is dealt with before the id is looked at, so a line with an empty id serves it as
    // well.
    if (AsksForAttention(line)) return MoveTo(line, SetLocalIdAttention);
    const std::string_view id = line.stationId.view();
    if (id.empty()) return MoveTo(line, SetDidMode);
    // The id goes out last character first, so "AB1" is sent as "1BA". IssueBlock reads the status
    // again, and a request that comes up in between joins the same path at SetLocalIdAttentionEnd.
    return IssueBlock(line, Command::LocalId, Bytes(id.rbegin(), id.rend()), SetDidMode, SetLocalIdAttentionEnd);
}
Answer SetLocalIdAttention(Line& line, Event) { return BeginAttention(line, SetLocalIdAttentionEnd); }
Answer SetLocalIdAttentionEnd(Line& line, Event) { return EndAttention(line, SetLocalId); }

Answer SetDidMode(Line& line, Event) {
    // Lines on another route skip the command and go straight on to the timings.
    if (line.route != Route::Did) return MoveTo(line, SetCountryTiming1);
    return Issue(line, Command::DidMode, DidParameter(line), SetCountryTiming1);
}

Answer SetCountryTiming1(Line& line, Event) { return IssueTiming(line, 1, SetCountryTiming2); }
Answer SetCountryTiming2(Line& line, Event) { return IssueTiming(line, 2, SetCountryTiming3); }
Answer SetCountryTiming3(Line& line, Event) { return IssueTiming(line, 3, SetCountryTiming4); }
Answer SetCountryTiming4(Line& line, Event) { return IssueTiming(line, 4, SetCountryTiming5); }
Answer SetCountryTiming5(Line& line, Event) { return IssueTiming(line, 5, SendBlock18); }

Answer SendBlock18(Line& line, Event) {
    return IssueBlock(line, Command{0x18}, kBlock18, SendBlock2C, SendBlock18AttentionEnd);
}
Answer SendBlock2C(Line& line, Event) {
    return IssueBlock(line, Command{0x2C}, kBlock2C, SendBlock19, SendBlock2CAttentionEnd);
}
Answer SendBlock19(Line& line, Event) {
    return IssueBlock(line, Command{0x19}, Country(line).block19, SendBlock2F, SendBlock19AttentionEnd);
}
Answer SendBlock2F(Line& line, Event) {
    return IssueBlock(line, Command{0x2F}, kBlock2F, SetCountryCode, SendBlock2FAttentionEnd);
}

Answer SetCountryCode(Line& line, Event) { return Issue(line, Command::CountryCode, line.countryCode, SetDialMode); }
Answer SetDialMode(Line& line, Event) {
    return Issue(line, Command::DialMode, line.driver.config.dialMode == DialMode::Tone ? 0 : 1, SendCommand47);
}
Answer SendCommand47(Line& line, Event) { return Issue(line, Command{0x47}, 1, SendBlock48); }

Answer SendBlock48(Line& line, Event) {
    return IssueBlock(line, Command{0x48}, kBlock48, SendBlock4F, SendBlock48AttentionEnd);
}
Answer SendBlock4F(Line& line, Event) {
    return IssueBlock(line, Command{0x4F}, Country(line).block4F, SendCommand49, SendBlock4FAttentionEnd);
}

Answer SendCommand49(Line& line, Event) { return Issue(line, Command{0x49}, 0, SendCommand25); }
Answer SendCommand25(Line& line, Event) { return Issue(line, Command{0x25}, 0, SendCommand29); }
Answer SendCommand29(Line& line, Event) { return Issue(line, Command{0x29}, 0, SetTransferMode); }
// The same two helpers open the firmware download. Both derive their parameter from the line's
// transfer settings, so the board is told the same mode and piece size that WritePiece will use.
Answer SetTransferMode(Line& line, Event) { return IssueTransferMode(line, SetBlockSize); }
Answer SetBlockSize(Line& line, Event) { return IssueBlockSize(line, SetModemRate); }
Answer SetModemRate(Line& line, Event) {
    return Issue(line, Command::ModemRate, BoardRateCode(line.modemRate), SendCommand46);
}
Answer SendCommand46(Line& line, Event) { return Issue(line, Command{0x46}, 0, SendBlock2E); }

Answer SendBlock2E(Line& line, Event) {
    return IssueBlock(line, Command{0x2E}, kBlock2E, SendBlock42, SendBlock2EAttentionEnd);
}
Answer SendBlock42(Line& line, Event) {
    return IssueBlock(line, Command{0x42}, kBlock42, SendBlock40, SendBlock42AttentionEnd);
}
Answer SendBlock40(Line& line, Event) {
    // Boards that are not loadable go without blocks 0x40 and 0x21, but still get command 0x5F
    // between them.
    if (!line.boards.family.loadable) return MoveTo(line, SendCommand5F);
    return IssueBlock(line, Command{0x40}, kBlock40, SendCommand5F, SendBlock40AttentionEnd);
}
Answer SendCommand5F(Line& line, Event) { return Issue(line, Command{0x5F}, 1, SendBlock21); }
Answer SendBlock21(Line& line, Event) {
    if (!line.boards.family.loadable) return MoveTo(line, SetAnswerRings);
    return IssueBlock(line, Command{0x21}, kBlock21, SetAnswerRings, SendBlock21AttentionEnd);
}

Answer SetAnswerRings(Line& line, Event) {
    return Issue(line, Command::AnswerRings, line.driver.config.answerRings, SetupPcm);
}

Answer SetupPcm(Line& line, Event) {
    if (line.pcmMode == PcmMode::None) return MoveTo(line, ArmAnswer);
    const uint8_t mode = line.pcmMode == PcmMode::First ? 0x85 : 0x8F;
    // The line number is given twice, and the last byte is 1 for any start code other than 0.
    const uint8_t block[] = {line.lineNumber, line.lineNumber, 6, 6, mode, line.didStartCode != 0};
    const Answer answer = IssueBlock(line, Command::SetupPcm, block, ArmAnswer, SetupPcmAttentionEnd);
    // The handler shows whether the block really went out. IssueBlock installs ArmAnswer after
    // writing it; a busy channel leaves SetupPcm in place and a request for attention installs
    // SetupPcmAttentionEnd, and in both cases no result is expected yet. The test must therefore
    // follow the call.
    line.pcmResultWanted = line.boardStateHandler == ArmAnswer;
    return answer;
}

// The last step of the chain. It tells the board whether to announce calls on this line, and once
// the command is written the line rests in BoardIdleState.
Answer ArmAnswer(Line& line, Event) {
    return Issue(line, AnswersCalls(line) ? Command::AnnounceCalls : Command::IgnoreCalls, 0, BoardIdleState);
}

}  // namespace

// Entry to the chain. Everything after it depends on the ResetDone event, which AwaitResetDone
// waits for.
Answer ResetChannel(Line& line, Event) { return Issue(line, Command::Reset, 0, AwaitResetDone); }

}  // namespace driver::brooktrout
