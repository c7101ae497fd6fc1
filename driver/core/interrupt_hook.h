#pragma once

#include <cstdint>
#include <utility>

#include "platform/dos/dos.h"

namespace driver {

/// A handler for one interrupt, with the vector that it displaced.
class InterruptHook {
public:
    InterruptHook(dos::Dos& dos, uint8_t number, pc::InterruptHandler handler)
        : dos_(dos), number_(number), handler_(std::move(handler)) {}
    InterruptHook(const InterruptHook&) = delete;
    InterruptHook& operator=(const InterruptHook&) = delete;

    void Hook() {
        previous_ = dos_.GetVector(number_);
        dos_.SetVector(number_, &handler_);
    }
    void Unhook() { dos_.SetVector(number_, previous_); }
    bool OwnsVector() { return dos_.GetVector(number_) == &handler_; }

    void CallPrevious(pc::Registers& registers) { dos_.pc.cpu.CallAsInterrupt(previous_, registers); }

private:
    dos::Dos& dos_;
    uint8_t number_;
    pc::InterruptHandler handler_;
    pc::Vector previous_ = nullptr;
};

}  // namespace driver
