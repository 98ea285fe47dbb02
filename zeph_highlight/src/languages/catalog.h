// The fixed facts of each built-in grammar besides its rules.
#pragma once

namespace zeph::highlight::lang {

struct CatalogEntry {
  const char* name;
  const char* aliases;  // separated by spaces, as are the three lists below
  const char* extensions;
  const char* fileNames;
  bool caseInsensitive;
  const char* lineComment;  // empty for none
  const char* blockBegin;   // empty for none
  const char* blockEnd;
  bool noBrackets;
  const char* quotes;
  const char* interpreters;
  const char* const* contentPatterns;  // null-terminated, or null
};

const CatalogEntry* catalogEntry(const char* name);
int catalogSize();
const CatalogEntry& catalogAt(int i);

}  // namespace zeph::highlight::lang
