#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/text.h"

/// Routines for terminated strings. A text that is read ends at its first NUL or at the end of its view. A text that is
/// written is cut so that it and its terminator fit the target, which must not be empty.
namespace mailconv {

using formats::ToLower;
using formats::ToUpper;

size_t TextLength(std::string_view text);

/// These return the target.
char* CopyText(std::span<char> target, std::string_view text);
char* CopyTextMax(std::span<char> target, std::string_view text, size_t count);
char* AppendText(std::span<char> target, std::string_view text);
/// Appends until the target holds `total` characters.
char* AppendTextMax(std::span<char> target, std::string_view text, size_t total);
/// Copies as much as fits, with no terminator. The two may overlap.
void MoveBytes(std::span<char> target, std::span<const char> source);

/// The difference of the first bytes that differ; else 1 when `a` is longer, -1 when `b` is, 0 when they are equal.
int CompareText(std::string_view a, std::string_view b);
int CompareTextMax(std::string_view a, std::string_view b, size_t count);
int CompareNoCase(std::string_view a, std::string_view b);
int CompareNoCaseMax(std::string_view a, std::string_view b, size_t count);

/// The first occurrence, or null.
const char* FindChar(std::string_view text, char wanted);
const char* FindText(std::string_view text, std::string_view wanted);
/// The first character that is not `skipped`, or the end of the text.
const char* SkipChar(std::string_view text, char skipped);

/// Removes blanks and control characters at both ends and makes one blank of each inner run. Returns the new length.
size_t CollapseBlanks(std::span<char> text);

/// Returns the end of the digits.
char* UnsignedToText(uint16_t value, std::span<char> target);
/// Reads white space, a sign and decimal digits. `end`, when given, gets the first character not read.
int32_t TextToLong(std::string_view text, const char** end = nullptr);

/// The token at `cursor`, which moves past it and its delimiter; null at the end of the text. With `cut`, a terminator
/// is written at the token's end.
char* NextToken(char*& cursor, std::string_view delimiters, size_t& length, bool cut);
char* CutNextToken(char*& cursor, std::string_view delimiters);
char* MeasureNextToken(char*& cursor, std::string_view delimiters, size_t& length);

}  // namespace mailconv
