// morven [SWITCHES]: installs the fax line driver for Brooktrout boards, or unloads it with /U.
#include "driver/brooktrout/back_end.h"
#include "driver/programs/resident_program.h"
#include "platform/boards/brooktrout/rack.h"

int main(int argc, char** argv) {
    const auto fitBoards = [](pc::Pc& pc, boards::Exchange& exchange, const formats::ConfigImage& config) {
        return std::make_shared<boards::brooktrout::Rack>(pc, exchange, config);
    };
    return programs::RunResidentProgram(driver::brooktrout::TheBackEnd(), fitBoards, argc, argv);
}
