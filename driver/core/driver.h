#pragma once

#include <array>
#include <memory>
#include <optional>

#include "driver/core/clock.h"
#include "driver/core/config/settings.h"
#include "driver/core/console.h"
#include "driver/core/dos_error.h"
#include "driver/core/hardware_interface.h"
#include "driver/core/interrupt_hook.h"
#include "driver/core/line_record.h"
#include "driver/core/page/text_renderer.h"
#include "driver/core/queue/queue.h"
#include "driver/core/scheduler.h"
#include "driver/core/transaction_log.h"
#include "platform/dos/dos.h"

namespace driver {

/// Where the driver lies in the PC's memory: its code, its data, and at the end of those the line data.
struct MemoryLayout {
    dos::Psp psp;

    uint16_t codeSegment() const { return psp + 0x0010; }
    uint16_t dataSegment() const { return codeSegment() + 0x0600; }
    /// A physical address. From here on a back end keeps what a DMA controller must reach.
    uint32_t lineData() const { return pc::AddressOf(dataSegment()) + 0x5000; }
};

/// The resident driver's data.
struct Driver {
    Driver(dos::Dos& system, dos::Psp psp, const BackEnd& backEnd);
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    dos::Dos& dos;
    pc::Processor& cpu = dos.pc.cpu;
    const MemoryLayout layout;
    const HardwareProfile profile;

    ConfigImage config;
    Settings settings;
    bool microChannel = false;

    Console console{dos};
    Clock clock{dos, config};
    TransactionLog log{dos, config, clock};
    TextRenderer renderer{dos, config};
    Queue queue{dos, config};

    const std::unique_ptr<HardwareInterface> ownedHardware;
    HardwareInterface& hardware = *ownedHardware;
    LineTable lines;
    Scheduler scheduler{dos, layout.psp, config, settings, lines, hardware, log};

    std::optional<InterruptHook> casHook;
    std::array<QueueSearchState, kQueueCount> searches{};  ///< One for each queue, which `FindNext` continues.
    std::optional<uint32_t> lastFindSeconds;
    bool unloaded = false;
};

inline Driver::Driver(dos::Dos& system, dos::Psp psp, const BackEnd& backEnd)
    : dos(system), layout{psp}, profile(backEnd.profile), ownedHardware(backEnd.make(*this)) {}

}  // namespace driver
