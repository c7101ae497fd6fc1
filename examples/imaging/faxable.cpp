// Makes a TIFF, PCX, DCX or BMP file into a fax-ready DCX file of letter-size pages.
#include "examples/imaging/in_session.h"

int main(int argc, char** argv) {
    constexpr uint16_t kLetterWidth = 85, kLetterLength = 110;
    if (argc != 3) {
        std::fputs("usage: faxable IN OUT.DCX\n", stderr);
        return EXIT_FAILURE;
    }
    return examples::InSession(argv[1],
                               [&] { return CREATEFAXABLEDCX(argv[1], argv[2], 0, 0, kLetterWidth, kLetterLength); });
}
