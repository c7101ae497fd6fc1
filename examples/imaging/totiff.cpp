// Makes an image file, such as a received fax, into one TIFF file with all its pages. Morven can send that file too.
#include "examples/imaging/in_session.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: totiff IN OUT.TIF\n", stderr);
        return EXIT_FAILURE;
    }
    int16_t pages = 0;
    return examples::InSession(
        argv[1], [&] { return CONVERTFILE(argv[1], argv[2], imaging::kTiff, imaging::kTiffT4, &pages, 1); });
}
