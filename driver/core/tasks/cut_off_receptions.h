#pragma once

namespace driver {

struct Driver;

/// Before the queues are rebuilt at installation: completes each reception that a stop of the driver cut off, the way
/// the end of its call would have, as a failed call that keeps what arrived. A reception whose .LOG the stop kept
/// from being written gets it. The rebuild then enters them into the receive and log queues.
void CompleteCutOffReceptions(Driver& driver);

}  // namespace driver
