// kildar [SWITCHES]: installs the fax line driver for SatisFAXtion boards, or unloads it with /U.
#include "driver/programs/resident_program.h"
#include "driver/satisfaxtion/back_end.h"
#include "platform/boards/satisfaxtion/rack.h"

int main(int argc, char** argv) {
    const auto fitBoards = [](pc::Pc& pc, boards::Exchange& exchange, const formats::ConfigImage& config) {
        return std::make_shared<boards::satisfaxtion::Rack>(pc, exchange, config);
    };
    return programs::RunResidentProgram(driver::satisfaxtion::TheBackEnd(), fitBoards, argc, argv);
}
