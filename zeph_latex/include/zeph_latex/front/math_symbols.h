#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zeph_latex/front/node_enums.h"

namespace zeph::latex {

struct SymbolInfo {
  std::u16string_view text;  // what the symbol draws (one character, a few rows two code points)
  AtomType atom = AtomType::ord;
  bool variant = false;  // a variant form of a character that another row also draws
  bool operator==(const SymbolInfo&) const = default;
};

// The math symbol table: command name (backslash included) to what it draws, in insertion order.
class SymbolTable {
 public:
  const SymbolInfo* find(std::u16string_view name) const;
  bool contains(std::u16string_view name) const { return find(name) != nullptr; }
  // Insertion position of a name; size() when absent.
  std::size_t indexOf(std::u16string_view name) const;
  std::size_t size() const { return entries_.size(); }
  // Entries in insertion order.
  const std::vector<std::pair<std::u16string_view, SymbolInfo>>& entries() const {
    return entries_;
  }

  // Used while building; names and texts are constants of static storage.
  void set(std::u16string_view name, SymbolInfo info);

 private:
  std::vector<std::pair<std::u16string_view, SymbolInfo>> entries_;
  std::unordered_map<std::u16string_view, std::size_t> index_;
};

// Built once on first use; read-only afterwards.
const SymbolTable& mathSymbols();

// Atom class of one character typed in math mode; ord for unknown characters.
AtomType atomForCharacter(std::u16string_view character);

}  // namespace zeph::latex
