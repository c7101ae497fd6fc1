#include "driver/satisfaxtion/call_setup.h"

#include <utility>

#include "driver/core/tasks/states.h"
#include "driver/satisfaxtion/board_status.h"
#include "driver/satisfaxtion/ioctl.h"

namespace driver::satisfaxtion {
namespace {

constexpr uint8_t kSubtype200 = 3;
constexpr uint8_t kSubtype400 = 4;

uint8_t SpeakerSetting(SpeakerMode mode) {
    switch (mode) {
        case SpeakerMode::On: return 2;
        case SpeakerMode::Off: return 0;
        default: return 1;
    }
}

/// One bit for each rate from 2400 up. The rate codes are those of 2400, 4800, 7200, 9600, 19200, 14400 and 12000.
uint8_t AllowedRates(uint8_t modemRate) {
    constexpr uint8_t kUpTo9600 = 15;
    constexpr std::array<uint8_t, 7> kMasks{1, 3, 7, kUpTo9600, kUpTo9600, 63, 31};
    return modemRate < kMasks.size() ? kMasks[modemRate] : kUpTo9600;
}

bool SetAnswerRings(Line& line, uint8_t rings) {
    return IoctlWrite(line, CommandBlock::WithByte(Code::AnswerRings, rings));
}

/// A request for a buffer that is then not used turns the board in that direction.
bool SelectDirection(Line& line, Code buffer) {
    return Ask(line, CommandBlock::WithWord(buffer, kBlockSize)).has_value();
}

// The board's last message is a call that this line takes.
bool CallToTake(const Line& line) { return line.unsolicited.code == Code::IncomingCall && line.answering; }

}  // namespace

bool KeepingIncomingCall(Line& line, const std::function<bool()>& commands) {
    // A message that has been taken must not pass for one that came in meanwhile.
    if (!line.unsolicitedPending) line.unsolicited = CommandBlock();
    const bool keeps = std::exchange(line.keepsIncomingCall, line.answering);
    const bool done = commands();
    line.keepsIncomingCall = keeps;
    if (!CallToTake(line)) return done;
    line.unsolicitedPending = true;
    // The line was busy rather than failing: like a job whose remote side turns out to send, the job is tried again
    // after the reception without using up an attempt.
    if (line.taskSlot != 0) line.Fail(CasErrorCode::RemoteWillSend);
    return false;
}

bool HoldsIncomingCall(const Line& line) { return line.unsolicitedPending && CallToTake(line); }

bool CheckLineStatus(Line& line) {
    return KeepingIncomingCall(line, [&] {
        const std::optional<BoardStatus> status = ReadBoardStatus(line);
        return status && status->takesJob();
    });
}

bool ConfigureCall(Line& line) {
    const ConfigImage& config = line.driver.config;
    const auto withByte = CommandBlock::WithByte;
    return Tell(line, {
                          CommandBlock(Code::EndCall),
                          CommandBlock(Code::BeginConfiguration),
                          CommandBlock(Code::LocalStationId, TextBytes(line.stationId.view())),
                          withByte(Code::Option17, 0),
                          withByte(Code::Speaker, SpeakerSetting(config.speakerMode)),
                          withByte(Code::ModemRates, AllowedRates(line.modemRate)),
                          withByte(Code::DialTimeout, LowByte(config.dialTimeout)),
                          withByte(Code::Option15, 2),
                          withByte(Code::CommaPause, config.flags.longCommaDelay ? 6 : 2),
                          withByte(Code::CallProgressDetection, line.noDetection ? 0 : 4),
                          withByte(Code::LineLengthCompensation, line.lineLengthComp),
                      });
}

bool RestartLine(Line& line, StateHandler next, StateHandler fail) {
    const bool restarted = KeepingIncomingCall(
        line, [&] { return ConfigureCall(line) && (AnswersCalls(line) ? StartAnswering(line) : StopAnswering(line)); });
    line.state = restarted ? next : fail;
    return restarted;
}

bool StartAnswering(Line& line) {
    const ConfigImage& config = line.driver.config;
    const uint8_t rings = config.answerRings;
    if (!SelectDirection(line, Code::ReceiveBuffer) || !SetAnswerRings(line, rings)) return false;
    line.answering = true;
    if (config.deviceSubtype != kSubtype200 && config.deviceSubtype != kSubtype400) return true;
    const uint8_t routing = line.route ? 2 : 0;
    const std::array<uint8_t, 11> setUp{0, routing, rings, 1, rings, 1, rings, 1, rings, 1, 0};
    return IoctlWrite(line, CommandBlock(Code::AnsweringSetUp, setUp));
}

bool StopAnswering(Line& line) {
    // A call that the board answered before it took the 0 rings has come in ahead of the response.
    if (!PrepareToSend(line, 0)) return false;
    line.answering = false;
    return true;
}

bool PrepareToSend(Line& line, uint8_t answerRings) {
    return SetAnswerRings(line, answerRings) && SelectDirection(line, Code::TransmitBuffer);
}

bool PrepareToPoll(Line& line) { return SetAnswerRings(line, 0) && SelectDirection(line, Code::ReceiveBuffer); }

bool KeepNumber(Line& line) {
    const ConfigImage& config = line.driver.config;
    const std::string number = std::string(config.dialPrefix.view()).append(line.header.phoneNumber.view());
    return Tell(line, {CommandBlock(Code::KeepDialMode, BytesOf(config.dialMode)),
                       CommandBlock(Code::KeepDialString, TextBytes(number))});
}

bool PlaceCall(Line& line) {
    const std::optional<BoardStatus> status = ReadBoardStatus(line);
    if (!status) return false;
    if (status->inCall()) return line.RecordFailure(CasErrorCode::BoardRefused);
    // The dial draws no response, so a command that does shows that the board has taken it.
    return IoctlWrite(line, CommandBlock(Code::Dial)) && Ask(line, Code::TransportVersion);
}

}  // namespace driver::satisfaxtion
