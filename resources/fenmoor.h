#pragma once

/// Fenmoor holds the image server's strings: the names of its profiles, forms, fields and files. They are listed, with
/// their ids, in strings.txt.

#include <cstdint>

class LOADSTRING {
public:
    /// Loads the string with that id, or an empty one when there is none. Throws `std::bad_alloc` without memory.
    explicit LOADSTRING(uint16_t id);
    LOADSTRING(const LOADSTRING&) = delete;
    LOADSTRING& operator=(const LOADSTRING&) = delete;
    ~LOADSTRING();

    /// The string, in a buffer of 255 bytes that lives as long as this object.
    char* GET() const;

private:
    char* buffer_;
};

/// The exit procedure. Returns 1.
extern "C" int16_t WEP();
