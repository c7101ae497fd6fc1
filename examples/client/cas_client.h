#pragma once

#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "formats/cas_calls.h"
#include "formats/config_image.h"
#include "platform/cas/cas.h"

namespace examples {

using formats::CasFunction;
using formats::QueueType;

/// Calls the driver. The function's result is in AX, which `Result` reads.
inline CasRegisters Call(CasFunction function, CasRegisters registers = {}, formats::ByteSpan buffer = {}) {
    registers.ax = formats::CasCallWord(formats::kDefaultMultiplexId, function);
    if (CasCall(&registers, buffer.data(), buffer.size()) != 0) throw std::runtime_error("no fax driver is installed");
    return registers;
}

/// Negative for a failure.
inline int Result(const CasRegisters& registers) { return static_cast<int16_t>(registers.ax); }

/// The registers that name an entry of a queue and one of its files. File 0 is the control file.
inline CasRegisters Entry(QueueType queue, uint16_t slot, uint16_t file = 0) {
    return {.bx = slot, .cx = file, .dx = static_cast<uint16_t>(queue)};
}

/// The header of the entry's control file, if the queue has that entry.
inline std::optional<formats::ControlHeader> HeaderOf(QueueType queue, uint16_t slot) {
    const CasRegisters opened = Call(CasFunction::OpenQueueFile, Entry(queue, slot));
    if (Result(opened) < 0) return std::nullopt;
    formats::ControlHeader header;
    const bool whole = read(opened.bx, &header, sizeof header) == sizeof header;
    close(opened.bx);
    return whole ? std::optional(header) : std::nullopt;
}

inline int StatusOf(const formats::ControlHeader& header) { return static_cast<int>(header.status.value()); }

/// CAS tells nobody of a change, so applications ask again after a while.
inline void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace examples
