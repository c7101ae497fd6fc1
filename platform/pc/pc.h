#pragma once

#include "formats/date_time.h"
#include "platform/pc/bios.h"
#include "platform/pc/clock.h"
#include "platform/pc/dma_controller.h"
#include "platform/pc/expanded_memory.h"
#include "platform/pc/interrupt_controller.h"
#include "platform/pc/interval_timer.h"
#include "platform/pc/memory.h"
#include "platform/pc/port_bus.h"
#include "platform/pc/processor.h"
#include "platform/pc/serial_port.h"

namespace pc {

struct Equipment {
    formats::DateTime switchedOnAt;
    bool microChannel = false;
    uint16_t emsPages = 0;
};

/// A PC without its cards. Programs use `cpu`, `memory` and `bios`; cards use `clock`, `ports`, `irqs` and `dma`.
struct Pc {
    Pc(Clock& sharedClock, const Equipment& equipment)
        : clock(sharedClock), bios(cpu, equipment.microChannel), ems(cpu, memory, equipment.emsPages) {
        bios.SetNow(equipment.switchedOnAt);
    }

    Clock& clock;
    Memory memory;
    PortBus ports;
    InterruptController irqs{ports};
    DmaController dma{ports, memory};
    Processor cpu{clock, ports, irqs};
    IntervalTimer timer{clock, ports, irqs};
    SerialPort com2{clock, ports};
    Bios bios;
    ExpandedMemory ems;
};

}  // namespace pc
