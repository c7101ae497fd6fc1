#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/boards/satisfaxtion/rack.h"
#include "tests/driver/support/fax_pc.h"

namespace support {

struct KildarSetup {
    /// Line n is line `firstNumber` + n of the exchange. Its station id is "KILDAR " and that number.
    int firstNumber = 0;
    /// INI lines that follow, and so override, the rig's: answer on the first ring, one attempt, no page header.
    std::string system;
    /// The same for each line, which otherwise sends and receives at 9600. A key holds for the later lines too.
    std::vector<std::string> lines = {""};
    pc::Equipment equipment{.switchedOnAt = kAfternoon};
};

/// A PC with SatisFAXtion boards from port 300h on, their firmware files and KILDAR.INI.
class KildarPc : public FaxPc {
public:
    KildarPc(pc::Clock& clock, boards::Exchange& exchange, const KildarSetup& setup = {});
    /// The same drive in a PC that has been switched on anew. The other one must be gone.
    KildarPc(pc::Clock& clock, boards::Exchange& exchange, const KildarSetup& setup,
             std::shared_ptr<ScratchDirectory> usedDrive);

    /// Runs the driver's program. Returns its exit code.
    int Install(std::string_view commandLine = "/L");

    boards::satisfaxtion::Board& Board(size_t line = 0) const { return rack.BoardOf(line); }

    boards::satisfaxtion::Rack rack;

private:
    formats::ConfigImage Configure(const KildarSetup& setup);
};

}  // namespace support
