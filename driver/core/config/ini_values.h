#pragma once

#include <cstdint>
#include <string>

#include "driver/core/vocabulary.h"

namespace driver {

/// A slot for each keyword, named as the keyword is. All sections share them and nothing resets them, so a line
/// inherits what the sections before it set.
struct IniValues {
    using Number = uint16_t IniValues::*;
    using Text = std::string IniValues::*;

    std::string dialprefix, queuepath, initstring;
    uint16_t dialmode = static_cast<uint8_t>(DialMode::Tone);
    uint16_t muxport = kDefaultMultiplexId;
    uint16_t queuesize = 100;
    uint16_t dateformat{}, dialtimeout{}, fillpage{}, headerformat{}, retry{}, retrydelay{}, timeformat{}, header{};
    uint16_t commadelay{}, subaddress{}, devicetype{}, answerrings{}, speakermode{}, devicesubtype{};

    std::string sid;
    uint16_t receive{}, transmit{}, linelengthcomp{}, busydetect{}, dialtonedetect{}, flowcontrol{}, hostrate{};
    uint16_t ioaddr{}, irq{}, modemrate{}, poll{}, dmachannel{}, scanlinebytemin{}, xon{}, reversebitorder{};
    uint16_t channelnum{}, dtmfwait{}, dtmftone{}, chassisnum{}, boardnum{}, networkdrive{}, hostparity{};
    uint16_t hoststopbits{}, countrycode{}, route{}, diddigitcount{}, didstartcode{}, abr{};
};

}  // namespace driver
