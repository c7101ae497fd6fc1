#pragma once

#include <memory>
#include <vector>

#include "platform/boards/brooktrout/rack.h"
#include "tests/driver/support/fax_pc.h"

namespace support {

/// What goes into MORVEN.CFG, which can say more than an INI file.
struct MorvenSetup {
    /// Boards of four lines from port 300h on, all on IRQ 5 and DMA channel 1. The lines send and receive at 9600 and
    /// answer on the first ring. A task gets one attempt, and a page no header. Line n is line `first` + n of the
    /// exchange, and its station id is "MORVEN " and that number.
    explicit MorvenSetup(size_t lineCount = 2, int first = 0);

    formats::ConfigImage Image() const;

    int firstNumber;
    formats::ConfigImage system;  ///< Without its line blocks.
    std::vector<formats::BrooktroutLineConfig> lines;
    pc::Equipment equipment{.switchedOnAt = kAfternoon};
};

/// A PC with Brooktrout boards, MORVEN.CFG, and the firmware file C:\FAX\TR114.PEX.
class MorvenPc : public FaxPc {
public:
    MorvenPc(pc::Clock& clock, boards::Exchange& exchange, const MorvenSetup& setup = MorvenSetup());
    /// The same drive in a PC that has been switched on anew. The other one must be gone.
    MorvenPc(pc::Clock& clock, boards::Exchange& exchange, const MorvenSetup& setup,
             std::shared_ptr<ScratchDirectory> usedDrive);

    /// Runs the driver's program. Returns its exit code.
    int Install(std::string_view commandLine = "/L");

    boards::brooktrout::HostPort& Port(size_t line) { return rack.channel(line).port(); }

    boards::brooktrout::Rack rack;

private:
    formats::ConfigImage Configure(const MorvenSetup& setup);
};

}  // namespace support
