// A piece of work fails half-way, and its block frees what it had made.

#include <cstdio>

#include "assets/brimble.h"

struct Page : BaseAsset {
    ~Page() override { std::puts("page freed"); }
};

int main() {
    const Skein session;  // Only a task with a session gets exceptions.
    AssetBlock block;
    const int16_t code = win::Catch(block.QCATCHBUF(), [&] {
        new (&block) Page;
        GLOBALMEMFREE(GLOBALMEMALLOC(70000));  // Too large.
    });
    std::printf("exception %d\n", code);
}
