#include "driver/brooktrout/line.h"

#include "driver/brooktrout/t4_encoder.h"
#include "driver/core/tasks/states.h"

namespace driver::brooktrout {
namespace {

// Options in the configuration's present byte.
constexpr uint8_t kProgrammedIo = 0x80;
constexpr uint8_t kPauseDial = 0x40;
constexpr uint8_t kPcm = 0x20;
constexpr uint8_t kSecondPcmMode = 0x10;

void CodeScanline(Bytes& out, const Scanline& scanline) {
    std::array<uint8_t, kRoomForAnyT4Line> coded;
    const size_t size = EncodeT4Lines(coded, {.lsbFirst = true, .alignedEol = true}, 0, {&scanline, 1});
    Append(out, ByteView(coded).first(size));
}

constexpr ConverterDialect kDialect{.codeScanline = CodeScanline, .textRestartsLineCount = true};

}  // namespace

Line::Line(Driver& owner, BoardData& shared, uint8_t number)
    : LineRecord(owner, number),
      cpu(owner.cpu),
      boards(shared),
      ring(owner.dos.pc, owner.layout.lineData() + number * kResidentSize),
      converter(*this, kDialect) {}

void Line::Configure(const BrooktroutLineConfig& config) {
    ActivateLine(*this, config.head, config.stationId, config.modemRate);
    ioBase = config.ioAddress;
    irq = config.irq;
    dmaChannel = config.dmaChannel;
    route = static_cast<Route>(config.route);
    countryCode = config.countryCode;
    didDigitCount = config.didDigitCount;
    didStartCode = config.didStartCode;

    const uint8_t options = config.head.present;
    programmedIo = (options & kProgrammedIo) != 0 || !boards.family.hasDma;
    pauseDial = (options & kPauseDial) != 0;
    if ((options & kPcm) != 0) pcmMode = (options & kSecondPcmMode) != 0 ? PcmMode::Second : PcmMode::First;
}

}  // namespace driver::brooktrout
