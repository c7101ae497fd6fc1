// Converts any bytes as a mail body. Whatever comes of it, no block stays held and only listed files stay behind.

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "mailconv/mosswick.h"
#include "platform/brackle/brackle.h"
#include "tests/support/scratch.h"

namespace {

void Require(bool holds, const char* rule) {
    if (holds) return;
    std::cerr << "Broken: " << rule << '\n';
    std::abort();
}

void CheckTextItem(std::string_view text) {
    Require(text.starts_with("^B70\r\n") && text.ends_with("\r\n"), "a text item is made of whole lines");
    Require(text.size() <= 20480, "a text item keeps to its size");
    int column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A caret opens a code unless a second caret follows; such a pair counts as one column.
        // The line end demanded above keeps this look at the next character inside the text.
        const bool isCode = text[i] == '^' && text[++i] != '^';
        if (isCode) {
            // A code is four characters long and takes no column: in ^B70 the index stands on B
            // here, moves on to 0, and the loop continues behind it.
            i += 2;
        } else {
            column = text[i] == '\r' || text[i] == '\n' ? 0 : column + 1;
        }
        Require(column <= 80, "a line has at most 80 columns");
    }
}

void RemoveListedFiles(const support::ScratchDirectory& directory) {
    std::istringstream list(directory.ReadText("~VIMOUT.HLT"));
    // The stream has its own copy of the text, so the list can go first and is not counted as a
    // leftover later.
    directory.Remove("~VIMOUT.HLT");
    for (std::string line; std::getline(list, line);) {
        Require(line.starts_with(directory.path()), "the list names only files in the work directory");
        // Skips the path and one separator: with a path of 6 characters the name starts at index
        // 7.
        const std::string name = line.substr(0, line.find(';')).substr(directory.path().size() + 1);
        Require(directory.Has(name), "each listed file exists and is listed once");
        if (line.compare(line.find(';'), 3, ";1;") == 0) CheckTextItem(directory.ReadText(name));
        // Removing the file at once makes a second mention of it fail the check above.
        directory.Remove(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::ScratchDirectory directory;
    const std::string path = directory.Write("BODY.CD", formats::ByteView(data, size));
    const NoteBody body{.path = path.c_str()};
    char listPath[MOSSWICK_LIST_PATH_SIZE];

    const int32_t result = CDCONVNOTEBODY("Subject", &body, listPath);
    Require(result == MOSSWICK_OK || result == MOSSWICK_CONVERSION_ERROR, "the result is 0 or 1");
    Require(brackle::HeldBlocks().empty(), "no block stays held");
    // After a conversion error no list is read, so the directory must then be empty without any
    // help from here.
    if (result == MOSSWICK_OK) RemoveListedFiles(directory);
    directory.Remove("BODY.CD");
    Require(directory.List().empty(), "no file stays that is not listed");
    return 0;
}
