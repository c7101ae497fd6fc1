#include <cstdio>
#include <span>

#include "tests/support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Feeds a fuzz target the files that are named, and passes over libFuzzer's options.
int main(int argc, char** argv) {
    int replayed = 0;
    for (const char* argument : std::span(argv + 1, argc - 1)) {
        if (argument[0] == '-') continue;
        std::puts(argument);
        const formats::Bytes input = support::ReadHostFile(argument);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++replayed;
    }
    return replayed > 0 ? 0 : 1;
}
