/*
 * Exposes the driver registry and the two pipe searches. Each search builds its text in a local
 * string, and a shared helper copies it out after success, so a failure or exhausted memory leaves
 * the caller's buffer untouched.
 */
#include <cstring>
#include <string>

#include "imaging/autopipe/negotiation.h"
#include "imaging/autopipe/registry.h"
#include "imaging/autopipe/search.h"
#include "imaging/glenrow.h"
#include "imaging/guarded.h"

using namespace imaging;

namespace {

template <typename Search>
int16_t SearchInto(char* pipeText, Search search) {
    return Guarded(kit::kNoMemory, [&] {
        std::string text;
        const int16_t result = search(text);
        // A result of 0 is a success too and copies an empty string. The buffer must have room for
        // the terminating null as well.
        if (result >= 0) std::memcpy(pipeText, text.c_str(), text.size() + 1);
        return result;
    });
}

}  // namespace

int16_t AUTOPIPEINIT() { return BuildRegistry(); }

int16_t AUTOPIPEDONE() {
    FreeRegistry();
    return 0;
}

int16_t AUTOPIPEMAKE(const TAGLIST* start, const TAGLIST* wanted, char* pipeText) {
    return SearchInto(pipeText,
                      [&](std::string& text) { return FINDPIPE(TagsOf(start), TagsOf(wanted), text, kLongestPipe); });
}

int16_t AUTOPIPEISIS(PIXDRVHANDLESTRUC* source, const TAGLIST* wanted, char* pipeText) {
    return SearchInto(pipeText, [&](std::string& text) { return NegotiatePipe(*source, TagsOf(wanted), text); });
}
