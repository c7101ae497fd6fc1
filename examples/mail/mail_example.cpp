// mail_example BODY [SUBJECT]: converts a mail body and prints the list of its items.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "mailconv/mosswick.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mail_example BODY [SUBJECT]\n";
        return 2;
    }
    // For a body in a directory that is named with "/", the paths that come back are joined with "/" too.
    const std::string path = std::filesystem::path(".") / argv[1];
    const NoteBody body{.path = path.c_str()};
    char listPath[MOSSWICK_LIST_PATH_SIZE];
    if (const int32_t result = CDCONVNOTEBODY(argc > 2 ? argv[2] : nullptr, &body, listPath); result != MOSSWICK_OK) {
        std::cerr << "The conversion failed with result " << result << ".\n";
        return 1;
    }
    std::cout << std::ifstream(listPath).rdbuf();
}
