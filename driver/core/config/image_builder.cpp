/*
 * Builds the binary configuration image from INI values. The system fields have fixed places,
 * while each line gets a block whose layout and length depend on the device type. Blocks lie back
 * to back, so all lines of one image must use the same type for their offsets to agree.
 */
#include "driver/core/config/image_builder.h"

#include <optional>

namespace driver {
namespace {

constexpr uint8_t kLinePresent = 0x01;
// A comma delay of 4 is still short, and 5 is long.
constexpr uint16_t kLongestShortCommaDelay = 4;

// The argument's type sets its width in the block. A plain number keeps only its low byte, so 300
// is stored as 44, while a little-endian word keeps both.
void Put(Bytes& block, uint16_t value) { block.push_back(LowByte(value)); }
void Put(Bytes& block, const Le<uint16_t>& word) { Append(block, BytesOf(word)); }
void Put(Bytes& block, const StationId& text) { Append(block, BytesOf(text)); }

// A block's size is its stride. A plain number takes one byte.
std::optional<Bytes> BuildBlock(const IniValues& v) {
    // Held as a little-endian word so that it takes two bytes. The plain value would lose its high
    // byte.
    const Le<uint16_t> ioaddr = v.ioaddr;
    StationId sid;
    sid = v.sid;
    // Each block starts with the same three bytes: options with the present bit, transmit and
    // receive. The other fields follow in the order given, which is the layout itself, so swapping
    // two arguments changes the format.
    const auto block = [&](int options, const auto&... fields) {
        Bytes bytes{static_cast<uint8_t>(kLinePresent | options), LowByte(v.transmit), LowByte(v.receive)};
        (Put(bytes, fields), ...);
        return bytes;
    };
    const int noDetection = v.busydetect == 0 && v.dialtonedetect == 0 ? 1 : 0;

    switch (static_cast<DeviceType>(v.devicetype)) {
        case DeviceType::Fujitsu: return block(0, ioaddr, v.irq, v.hostrate, v.modemrate, sid);
        case DeviceType::Hayes: return block(0, ioaddr, v.modemrate, sid);
        case DeviceType::Class2:
            return block(v.abr << 7, ioaddr, v.irq, v.hostrate, v.modemrate, 1, v.flowcontrol, 0, v.scanlinebytemin,
                         v.reversebitorder, sid);
        case DeviceType::Intel:
            // With route 1, no detection and a line length setting of 2, the first byte is 0x80 +
            // 0x40 + 0x20 + 0x01 = 0xE1.
            return block(v.route << 7 | noDetection << 6 | (v.linelengthcomp & 3) << 4, ioaddr, v.modemrate, sid);
        case DeviceType::Biscom:
            return block(0, v.modemrate, sid, ioaddr, v.irq, v.channelnum, v.route, v.dtmfwait, v.dtmftone);
        case DeviceType::Gamma: return block(0, v.modemrate, sid, v.chassisnum, v.boardnum, v.networkdrive);
        case DeviceType::Ccp: return block(0, v.modemrate, sid, ioaddr, v.dmachannel);
        case DeviceType::Canon:
            return block(0, v.modemrate, sid, ioaddr, v.irq, v.hostrate, v.hostparity, v.hoststopbits);
        case DeviceType::Class1: return block(0, v.modemrate, sid, ioaddr, v.irq, v.hostrate, 1, v.flowcontrol);
        case DeviceType::Brooktrout:
            return block(0, v.modemrate, sid, ioaddr, v.irq, v.dmachannel, v.countrycode, v.route, v.diddigitcount,
                         v.didstartcode, 0);
        // This type is known but has no line data. The empty block counts as success, unlike the
        // missing one for an unknown type.
        case DeviceType::Docit: return Bytes{};
        case DeviceType::Dce:
            return block(0, v.modemrate, sid, ioaddr, v.irq, v.hostrate, 1, v.flowcontrol, v.linelengthcomp);
        case DeviceType::Dialogic: return block(0, v.modemrate, sid);
        default: return std::nullopt;
    }
}

}  // namespace

bool WriteLineConfigBlock(ConfigImage& image, size_t line, const IniValues& values) {
    const std::optional<Bytes> block = BuildBlock(values);
    if (block) std::copy(block->begin(), block->end(), image.lineBlocks.begin() + line * block->size());
    return block.has_value();
}

void WriteSystemFields(ConfigImage& image, const IniValues& values) {
    // Version and device type are what ReadCfg compares when an image is loaded from a file.
    image.versionMajor = kConfigVersionMajor;
    image.versionMinor = kConfigVersionMinor;
    image.queuePath = values.queuepath;
    image.multiplexId = LowByte(values.muxport);
    image.dialMode = static_cast<DialMode>(values.dialmode);
    image.retry = LowByte(values.retry);
    image.dialPrefix = values.dialprefix;
    image.answerRings = LowByte(values.answerrings);
    image.speakerMode = static_cast<SpeakerMode>(values.speakermode);
    // The whole set is replaced, so a flag not listed here, such as dosClock, returns to its
    // default. The header value is inverted: 0 sets noHeader.
    image.flags = {.fillPage = values.fillpage != 0,
                   .noHeader = values.header == 0,
                   .toFromHeader = values.headerformat != 0,
                   .longCommaDelay = values.commadelay > kLongestShortCommaDelay,
                   .subAddress = values.subaddress != 0};
    image.dateFormat = LowByte(values.dateformat);
    image.timeFormat = LowByte(values.timeformat);
    image.deviceType = static_cast<DeviceType>(values.devicetype);
    image.deviceSubtype = LowByte(values.devicesubtype);
    image.dialTimeout = values.dialtimeout;
    image.retryDelay = values.retrydelay;
    image.queueSize = values.queuesize;
}

}  // namespace driver
