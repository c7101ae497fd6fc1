#pragma once

#include <functional>

#include "mailconv/layout/line_writer.h"

namespace mailconv {

/// Lays out a run's font code and its characters, within a marker such as "(SuperScript: ...)" when it needs one.
void LayTextRun(LineWriter& lines, const TextRun& run);

/// The same, where `takeNewLine` goes from one line to the next. A new line that the very end of the run requests is
/// left pending. Returns whether the run ends in blanks that were dropped for it.
bool LayTextRun(LineWriter& lines, const TextRun& run, const std::function<void()>& takeNewLine);

/// The word that `text` starts with. Empty when it starts with a blank, a tab or a line break.
std::string_view FirstWord(std::string_view text);

}  // namespace mailconv
