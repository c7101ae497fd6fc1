#pragma once

#include "mailconv/layout/line_writer.h"
#include "mailconv/records/keyword_field.h"

namespace mailconv {

/// The columns that the field's box needs, both its sides included.
int FieldWidth(const KeywordField& field);

/// Draws the field, which has choices, as a box with a line for each. The bottom line stays open for what follows.
void LayKeywordField(LineWriter& lines, const KeywordField& field);

}  // namespace mailconv
