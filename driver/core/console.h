#pragma once

#include "driver/core/text_writer.h"
#include "platform/dos/dos.h"

namespace driver {

/// Writes through DOS, so it is for installation only.
class Console final : public TextWriter {
public:
    explicit Console(dos::Dos& dos) : dos_(dos) {}

    void PutChar(char character) override { dos_.WriteConsole({&character, 1}); }

private:
    dos::Dos& dos_;
};

}  // namespace driver
