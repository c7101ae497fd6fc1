#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/autopipe/taglist.h"

namespace imaging {

struct TagValue {
    uint16_t tag;
    int32_t value;
};

/// A TAGLIST that owns its entries. Where a tag occurs twice, the first counts.
using Tags = std::vector<TagValue>;

Tags TagsOf(const TAGLIST* list);

std::optional<int32_t> FINDTAG(const Tags& list, uint16_t tag);

/// 0 when the list names none.
int32_t COMPRESSIONOF(const Tags& list);

enum class Comparison { Loose, Strict };

/// Whether `b` contradicts none of the entries of `a`. In a loose comparison TAGANY contradicts nothing.
bool TAGLISTSMATCH(const Tags& a, const Tags& b, Comparison comparison);

/// Whether the lists hold the same entries, those of a tag in the same order. Unlike a strict TAGLISTSMATCH, this
/// looks at every entry of a tag that a list names twice.
bool SameEntries(const Tags& a, const Tags& b);

/// Whether some tag has more than one entry.
bool NamesATagTwice(const Tags& list);

/// What a driver makes of `list`: its `output`, and then the tags that pass through it.
Tags APPLYPIPEDRIVER(const Tags& list, const Tags& output);

}  // namespace imaging
