/*
 * Carries INT 2Fh calls from a C application to the driver on the configured drive. The helpers
 * build a call word, go through `CasCall` and read the answer from AX. No state is kept between
 * calls.
 */
#include "platform/cas/cas.h"

#include <new>

#include "formats/cas_calls.h"
#include "formats/config_image.h"
#include "platform/drive/host_drive.h"
#include "platform/multiplex/call.h"

namespace {

using formats::CasFunction;

constexpr int kNoDriver = -1;

CasRegisters RegistersFor(uint16_t multiplexId, CasFunction function) {
    return {.ax = formats::CasCallWord(formats::LowByte(multiplexId), function)};
}

}  // namespace

int CasCall(CasRegisters* registers, void* buffer, size_t size) try {
    if (registers == nullptr) return kNoDriver;
    pc::Registers call{registers->ax, registers->bx, registers->cx, registers->dx, registers->si, registers->di};
    if (buffer != nullptr) call.buffer = {static_cast<uint8_t*>(buffer), size};
    // The caller's registers are written only after an answer, so a result of -1 leaves them as
    // they were.
    if (!multiplex::Call(drive::ConfiguredRoot(), call)) return kNoDriver;
    *registers = {call.ax, call.bx, call.cx, call.dx, call.si, call.di};
    return 0;
} catch (const std::bad_alloc&) {
    // No exception may reach a C caller, so running out of memory is reported as no driver.
    return kNoDriver;
}

int16_t CasInstalled(uint16_t multiplexId) {
    CasRegisters registers = RegistersFor(multiplexId, CasFunction::GetInstalledState);
    return CasCall(&registers, nullptr, 0) == 0 && formats::LowByte(registers.ax) == formats::kCasInstalled;
}

int16_t CasGetExternalData(uint16_t multiplexId, void* block) {
    CasRegisters registers = RegistersFor(multiplexId, CasFunction::GetExternalData);
    if (CasCall(&registers, block, sizeof(formats::ExternalDataBlock)) != 0) return kNoDriver;
    // AX is read as signed: 0xFDF6 becomes -522.
    return static_cast<int16_t>(registers.ax);
}

// Each call has a connection of its own, so nothing is left to let go of.
void CasRelease() {}
