/*
 * Builds a binary configuration for a set of Brooktrout lines, writes it to the simulated drive as
 * MORVEN.CFG with a firmware file, and gives the same image to the rack. Boards and driver thus
 * start from identical settings.
 */
#include "tests/driver/morven_rig/morven_pc.h"

#include "driver/brooktrout/back_end.h"

namespace support {

using namespace formats;

MorvenSetup::MorvenSetup(size_t lineCount, int first) : firstNumber(first), lines(lineCount) {
    system.versionMajor = kConfigVersionMajor;
    system.versionMinor = kConfigVersionMinor;
    system.queuePath = "C:\\FAX\\";
    system.multiplexId = kDefaultMultiplexId;
    system.dialMode = DialMode::Tone;
    system.retry = 1;
    system.answerRings = 1;
    system.flags.noHeader = true;
    system.deviceType = DeviceType::Brooktrout;
    system.deviceSubtype = 2;
    system.queueSize = 100;
    for (size_t number = 0; number < lines.size(); ++number) {
        BrooktroutLineConfig& line = lines[number];
        line.head = {.present = 1, .transmit = 1, .receive = 1};
        line.modemRate = 3;
        line.stationId = "MORVEN " + std::to_string(first + number);
        // Ports lie four apart while the IRQ and DMA channel are shared. With first = 20, the line
        // at index 2 is "MORVEN 22" at port 308h.
        line.ioAddress = static_cast<uint16_t>(0x300 + 4 * number);
        line.irq = 5;
        line.dmaChannel = 1;
    }
}

ConfigImage MorvenSetup::Image() const {
    Bytes blocks;
    for (const BrooktroutLineConfig& line : lines) Append(blocks, BytesOf(line));
    ConfigImage image = system;
    // The line records are laid end to end and read back as the image's own block type, which
    // leaves the system part untouched.
    image.lineBlocks = RecordAt<decltype(image.lineBlocks)>(blocks);
    return image;
}

MorvenPc::MorvenPc(pc::Clock& clock, boards::Exchange& exchange, const MorvenSetup& setup)
    : FaxPc(clock, setup.equipment), rack(pc, exchange, Configure(setup), setup.firstNumber) {}

MorvenPc::MorvenPc(pc::Clock& clock, boards::Exchange& exchange, const MorvenSetup& setup,
                   std::shared_ptr<ScratchDirectory> usedDrive)
    : FaxPc(clock, setup.equipment, std::move(usedDrive)), rack(pc, exchange, Configure(setup), setup.firstNumber) {}

int MorvenPc::Install(std::string_view commandLine) {
    // The rack is told of the start only while the program runs, so the flag must be cleared
    // before any ticks that follow.
    rack.SetDriverStarting(true);
    const int code = Run(driver::brooktrout::TheBackEnd(), commandLine);
    rack.SetDriverStarting(false);
    return code;
}

ConfigImage MorvenPc::Configure(const MorvenSetup& setup) {
    const ConfigImage image = setup.Image();
    drive.Write("MORVEN.CFG", BytesOf(image));
    drive.Write("FAX/TR114.PEX", std::string(700, 'F'));
    return image;
}

}  // namespace support
