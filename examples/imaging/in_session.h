#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>

#include "imaging/glenrow.h"

namespace examples {

/// Runs a conversion of `input` in an image session, and prints the text of a failure. Returns the exit code.
template <typename Conversion>
int InSession(const char* input, Conversion convert) {
    const bool done = IMAGESTARTUP() == 0 && convert() == 0;
    std::array<char, imaging::kMessageBytes> message{};
    if (!done) std::fprintf(stderr, "%s: %s\n", input, GETIMAGEERRORMESSAGE(message.data()));
    IMAGECLEANUP();
    return done ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace examples
