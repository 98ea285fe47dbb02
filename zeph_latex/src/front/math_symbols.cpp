/*
 * Finds the atom type of a character and the symbol behind a command name. mathSymbols() merges
 * three generated tables on first use into a SymbolTable, which keeps insertion order.
 * atomForCharacter() answers ASCII from a small array once that is filled; other lookups try the
 * fixed character classes, then a map built from the symbol table, and end at ord.
 */
#include "zeph_latex/front/math_symbols.h"

#include <array>
#include <atomic>

namespace zeph::latex {
namespace {

// Has to be declared before the include below, whose tables are read as rows of this type.
struct SymbolRow {
  const char16_t* name;
  const char16_t* text;
  AtomType atom;
  bool variant;
};

#include "generated/math_symbol_tables.inc"

SymbolTable buildMathSymbols() {
  SymbolTable table;
  for (const SymbolRow& r : kTableA) table.set(r.name, {r.text, r.atom, r.variant});
  const std::size_t fromA = table.size();  // entries below this index came from table A
  // Table A wins over the others; C wins over B (in B's place).
  for (const auto* rows : {&kTableB[0], &kTableC[0]}) {
    // A pointer no longer knows its array's length, so the address tells which size applies.
    const std::size_t n = rows == &kTableB[0] ? std::size(kTableB) : std::size(kTableC);
    for (std::size_t i = 0; i < n; ++i) {
      const SymbolRow& r = rows[i];
      // An unknown name yields table.size(), which is never below fromA, so it passes. With 3
      // entries from A, index 1 is protected; a name from B at index 3 can still be overwritten by
      // C.
      if (table.indexOf(r.name) < fromA) continue;
      table.set(r.name, {r.text, r.atom, r.variant});
    }
  }
  return table;
}

struct CharClass {
  char16_t c;
  AtomType atom;
};

// Searched before the map from the symbol table, so these types win for single units.
constexpr CharClass kCharacterClasses[] = {
    {u'+', AtomType::bin},     {u'-', AtomType::bin},     {u'*', AtomType::bin},
    {u'=', AtomType::rel},     {u'<', AtomType::rel},     {u'>', AtomType::rel},
    {u':', AtomType::rel},     {u'(', AtomType::open},    {u'[', AtomType::open},
    {u')', AtomType::close},   {u']', AtomType::close},   {u'!', AtomType::close},
    {u'?', AtomType::close},   {u',', AtomType::punct},   {u';', AtomType::punct},
    {u'.', AtomType::ord},     {u'/', AtomType::ord},     {u'|', AtomType::ord},
    {u'@', AtomType::ord},     {u'\'', AtomType::ord},    {u'"', AtomType::ord},
    {u'`', AtomType::ord},     {0x060C, AtomType::punct}, {0x061B, AtomType::punct},
    {0x061F, AtomType::close}, {0x066B, AtomType::ord},   {0x066C, AtomType::ord},
};

std::unordered_map<std::u16string_view, AtomType> buildUnicodeAtoms() {
  std::unordered_map<std::u16string_view, AtomType> map;
  for (const auto& [name, info] : mathSymbols().entries())
    map.emplace(info.text, info.atom);  // first one wins
  const std::pair<std::u16string_view, AtomType> overrides[] = {
      {u"\u2212", AtomType::bin}, {u"\u2223", AtomType::rel}, {u"\u2225", AtomType::rel},
      {u"|", AtomType::ord},      {u"\u22C5", AtomType::bin}, {u"\u00B7", AtomType::bin},
      {u"\u27C2", AtomType::rel}, {u"\u22A7", AtomType::rel}, {u"\u2020", AtomType::bin},
      {u"\u2021", AtomType::bin}, {u"\u2A1D", AtomType::op},  {u"\u22B2", AtomType::rel},
      {u"\u22B3", AtomType::rel}, {u"\u22B4", AtomType::rel}, {u"\u22B5", AtomType::rel},
      {u"\u25B7", AtomType::bin}, {u"\u25C1", AtomType::bin},
  };
  // Assignment replaces what the symbol table supplied, where emplace above kept the first entry.
  for (const auto& [text, atom] : overrides) map[text] = atom;
  return map;
}

}  // namespace

const SymbolInfo* SymbolTable::find(std::u16string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::size_t SymbolTable::indexOf(std::u16string_view name) const {
  auto it = index_.find(name);
  // The size serves as "not found", since it is no valid index.
  return it == index_.end() ? entries_.size() : it->second;
}

void SymbolTable::set(std::u16string_view name, SymbolInfo info) {
  // The size is read before the append, so it is the index of the new entry. A known name keeps
  // its place and only its info changes.
  auto [it, inserted] = index_.emplace(name, entries_.size());
  if (inserted) {
    entries_.emplace_back(name, info);
  } else {
    entries_[it->second].second = info;
  }
}

const SymbolTable& mathSymbols() {
  static const SymbolTable table = buildMathSymbols();
  return table;
}

namespace {

[[gnu::noinline]] AtomType lookUpAtom(std::u16string_view character) {
  if (character.size() == 1)
    for (const CharClass& c : kCharacterClasses)
      if (c.c == character[0]) return c.atom;
  static const auto unicodeAtoms = buildUnicodeAtoms();
  auto it = unicodeAtoms.find(character);
  return it == unicodeAtoms.end() ? AtomType::ord : it->second;
}

// Answers for ASCII characters, filled on first use; ready once asciiReady is set.
std::array<AtomType, 128> asciiAtoms;
// The release store pairs with the acquire load in atomForCharacter(): a thread that sees true
// also sees the filled array.
std::atomic<bool> asciiReady{false};

[[gnu::noinline]] AtomType atomFirstTime(std::u16string_view character) {
  static const bool filled = [] {
    // Calls lookUpAtom() directly; going through atomForCharacter() would re-enter this static's
    // initialisation.
    for (char16_t c = 0; c < 128; ++c) asciiAtoms[c] = lookUpAtom(std::u16string_view(&c, 1));
    asciiReady.store(true, std::memory_order_release);
    return true;
  }();
  (void)filled;
  return lookUpAtom(character);
}

}  // namespace

AtomType atomForCharacter(std::u16string_view character) {
  // The parser asks for every character and most are ASCII: a table read that needs no frame.
  if (character.size() == 1 && character[0] < 128 && asciiReady.load(std::memory_order_acquire))
      [[likely]]
    return asciiAtoms[character[0]];
  return atomFirstTime(character);
}

}  // namespace zeph::latex
