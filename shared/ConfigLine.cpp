/*
 * Sorts one line of text into a folder header, an entry or anything else, and fills the name and
 * value fields. Parse clears the old result and skips leading blanks and control codes, then tries
 * the header form before the entry form.
 */
#include "shared/ConfigLine.h"

#include <cstring>

#include "shared/TextCut.h"

namespace {

bool IsControlOrBlank(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  // Zero is left out so that the skipping loop in Parse stops at the end of the string.
  return code != 0 && code <= 32;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void ConfigLine::Parse(const char* line, bool insideFolder) {
  kind = kOther;
  name[0] = value[0] = '\0';
  if (!line) return;
  while (IsControlOrBlank(*line)) ++line;
  if (ParseFolder(line)) {
    kind = kFolder;
  } else if (insideFolder && ParseEntry(line)) {
    kind = kEntry;
  }
}

bool ConfigLine::ParseFolder(const char* text) {
  if (text[0] != '[') return false;
  const char* close = std::strchr(text + 1, ']');
  if (!close) return false;
  CopyCut(name, sizeof name, text + 1, static_cast<size_t>(close - text - 1));
  return true;
}

bool ConfigLine::ParseEntry(const char* text) {
  if (text[0] == '/' && text[1] == '/') return false;
  const char* equals = std::strchr(text, '=');
  if (!equals) return false;
  const char* keyEnd = equals;
  while (keyEnd > text && IsBlank(keyEnd[-1])) --keyEnd;
  // A line with nothing before the '=' names no key; it is kept as it is.
  if (keyEnd == text) return false;
  CopyCut(name, sizeof name, text, static_cast<size_t>(keyEnd - text));

  const char* from = equals + 1;
  const char* to = from + std::strlen(from);
  while (from < to && IsControlOrBlank(*from)) ++from;
  while (to > from && IsControlOrBlank(to[-1])) --to;
  // One quote goes from each end, after the outer blanks, so blanks inside the quotes stay. A lone
  // quote is taken by the first test, leaving an empty value.
  if (from < to && *from == '"') ++from;
  if (to > from && to[-1] == '"') --to;
  CopyCut(value, sizeof value, from, static_cast<size_t>(to - from));
  return true;
}
