#include "imaging/autopipe/search.h"

#include <algorithm>
#include <list>

#include "imaging/autopipe/registry.h"
#include "platform/kit/core/tags.h"

namespace imaging {
namespace {

struct PIPENODE {
    const PIPENODE* parent;
    const PIPEDRIVER* driver;  // Whose output this is.
    Tags tags;
    int16_t depth;
};

// Run lists are one step from raster, T.4 and T.6 data, so they count as any of these.
bool COMPRESSIONMATCH(uint16_t a, uint16_t b) {
    using namespace kit::compression;
    const auto leadsTo = [](uint16_t from, uint16_t to) {
        return from == kRunLists && (to == kNone || to == kT4 || to == kT6);
    };
    return a == b || leadsTo(a, b) || leadsTo(b, a);
}

int16_t BUILDPIPESTRING(std::string& text, const PIPENODE& node) {
    if (node.parent == nullptr) {
        text.clear();
        return 0;
    }
    const int16_t before = BUILDPIPESTRING(text, *node.parent);
    text.append(text.empty() ? "" : "|").append(node.driver->name);
    return static_cast<int16_t>(before + 1);
}

// Breadth first, except that data of the wanted compression jump the queue. So the chain is not always the shortest.
int16_t Search(const Tags& start, const Tags& wanted, std::string& text, int16_t limit) {
    const int32_t wantedCompression = COMPRESSIONOF(wanted);
    std::list<PIPENODE> queue{{nullptr, nullptr, start, 0}};
    for (auto node = queue.begin(); node != queue.end(); ++node) {
        if (node->depth >= limit) continue;
        for (const PIPEDRIVER& driver : Registry()) {
            if (!TAGLISTSMATCH(node->tags, driver.input, Comparison::Loose)) continue;
            Tags derived = APPLYPIPEDRIVER(node->tags, driver.output);
            // A list that names a tag twice never matches itself strictly, since only a tag's first entry is looked
            // up. Any other list that holds the same entries as one seen matches it strictly.
            const bool namesATagTwice = NamesATagTwice(derived);
            const auto covers = [&](const PIPENODE& seen) {
                return TAGLISTSMATCH(seen.tags, derived, Comparison::Strict) ||
                       (namesATagTwice && SameEntries(seen.tags, derived));
            };
            if (std::any_of(queue.begin(), queue.end(), covers)) continue;

            const auto place =
                COMPRESSIONMATCH(wantedCompression, COMPRESSIONOF(derived)) ? std::next(node) : queue.end();
            const PIPENODE& made =
                *queue.insert(place, {&*node, &driver, std::move(derived), static_cast<int16_t>(node->depth + 1)});
            if (TAGLISTSMATCH(made.tags, wanted, Comparison::Loose)) return BUILDPIPESTRING(text, made);
        }
    }
    return kit::kNoPipe;
}

}  // namespace

int16_t FINDPIPE(const Tags& start, const Tags& wanted, std::string& text, int16_t limit) {
    if (TAGLISTSMATCH(start, wanted, Comparison::Loose)) {
        text.clear();
        return 0;
    }
    if (const int16_t failure = BuildRegistry()) return failure;
    try {
        return Search(start, wanted, text, limit);
    } catch (const std::bad_alloc&) {
        return kit::kNoMemory;
    }
}

}  // namespace imaging
