#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/text.h"

namespace driver {

/// Text and numbers to wherever `PutChar` sends them: the console, a log line or the trace port.
class TextWriter {
public:
    virtual void PutChar(char character) = 0;

    void PutString(std::string_view text) {
        for (const char character : text) PutChar(character);
    }
    void NewLine() { PutString("\r\n"); }

    void PutHexDigit(uint8_t value) { PutString(formats::Hex(value, 1)); }
    void PutHexByte(uint8_t value) { PutString(formats::HexByte(value)); }
    void PutHexWord(uint16_t value) { PutString(formats::HexWord(value)); }
    void PutHexPair(uint16_t high, uint16_t low) { PutString(formats::HexWord(high) + formats::HexWord(low)); }
    /// With a minus sign when the value is of a signed type and negative.
    void PutDecimal(int64_t value) { PutString(std::to_string(value)); }
    void PutLong(int32_t value) { PutDecimal(value); }

    /// Each value in turn: texts as they are, numbers and flags in decimal.
    void Put(const auto&... values) { (PutValue(values), ...); }
    void PutLine(const auto&... values) {
        Put(values...);
        NewLine();
    }

protected:
    ~TextWriter() = default;

private:
    void PutValue(std::string_view text) { PutString(text); }
    void PutValue(char character) { PutChar(character); }
    void PutValue(std::integral auto number) { PutDecimal(number); }
};

}  // namespace driver
