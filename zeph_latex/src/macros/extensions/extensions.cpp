/*
 * Answers which macros a set of extensions adds, and looks up fallback macros, command names and
 * defined colours. A request for macros first tries the last answer given on the same thread, then
 * a cache shared under a mutex, and only then merges the package tables. The shared caches are
 * never emptied, so an answer is built once per combination of options and handed out as the same
 * shared map afterwards.
 */
#include "zeph_latex/macros/extensions.h"

#include <map>
#include <memory>
#include <mutex>

#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

// Extensions are listed in a fixed order, and the physics flags follow the semicolon, so equal
// options give equal keys. With no extensions and only the first flag set the key is
// ";true,false,false".
std::string cacheKey(const std::set<LatexExtension>& extensions, const PhysicsOptions& physics) {
  std::string key;
  for (LatexExtension e :
       {LatexExtension::mhchem, LatexExtension::siunitx, LatexExtension::physics}) {
    if (!extensions.count(e)) continue;
    if (!key.empty()) key += ',';
    key += extensionName(e);
  }
  key += ';';
  for (bool b : {physics.first, physics.second, physics.third}) {
    if (key.back() != ';') key += ',';
    key += b ? "true" : "false";
  }
  return key;
}

// Declared here because extensionMacros calls it before its definition.
MacroMapPtr extensionMacrosUncached(const std::set<LatexExtension>& extensions,
                                    const PhysicsOptions& physics);

// Has no lock of its own: call it only while holding the mutex in extensionMacrosUncached. Slots
// are not erased, so the returned reference stays valid. If building a table throws, the slot
// stays empty and the next call tries again.
const pkg::PackageTable& physicsFor(const PhysicsOptions& options) {
  static std::map<PhysicsOptions, std::unique_ptr<pkg::PackageTable>> cache;
  auto& slot = cache[options];
  if (!slot) slot = std::make_unique<pkg::PackageTable>(pkg::physicsCommands());
  return *slot;
}

}  // namespace

std::string extensionCacheKey(const std::set<LatexExtension>& extensions,
                              const PhysicsOptions& physics) {
  return cacheKey(extensions, physics);
}

MacroMapPtr extensionMacros(const std::set<LatexExtension>& extensions,
                            const PhysicsOptions& physics) {
  // Nearly every parse asks with the same options as the one before on its thread. The set
  // is compared as bits: walking two sets costs more than the rest of the answer.
  unsigned bits = static_cast<unsigned>(physics.hash()) << 8;
  // Up to two members, the usual sets, are the first and the last: read without a walk.
  if (extensions.size() <= 2) {
    // With one member, begin and rbegin are the same element and set the same bit twice.
    if (!extensions.empty())
      bits |= (1u << static_cast<unsigned>(*extensions.begin())) |
              (1u << static_cast<unsigned>(*extensions.rbegin()));
  } else {
    for (LatexExtension e : extensions) bits |= 1u << static_cast<unsigned>(e);
  }
  struct Last {
    unsigned bits = 0;
    MacroMapPtr macros;
  };
  thread_local Last last;
  // The null check matters on a thread's first call, when the stored bits are 0 without any answer
  // behind them.
  if (last.macros && last.bits == bits) return last.macros;
  MacroMapPtr found = extensionMacrosUncached(extensions, physics);
  last = Last{bits, found};
  return found;
}

namespace {

MacroMapPtr extensionMacrosUncached(const std::set<LatexExtension>& extensions,
                                    const PhysicsOptions& physics) {
  // Parses on other threads may ask at the same time.
  static std::mutex lock;
  // Held while the map is built, so a second thread with the same options waits and then finds the
  // finished entry. It also guards the cache in physicsFor.
  std::lock_guard<std::mutex> hold(lock);
  static std::map<std::string, MacroMapPtr> cache;
  std::string key = cacheKey(extensions, physics);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto merged = std::make_shared<MacroMap>();
  // Later tables overwrite earlier ones on a shared name, so the order of the calls below decides:
  // physics wins over siunitx, and siunitx over mhchem. Each listed name must be in the table's
  // map, as at() throws otherwise.
  auto copy = [&](const pkg::PackageTable& t) {
    for (const auto& n : t.names) (*merged)[n] = t.map.at(n);
  };
  if (extensions.count(LatexExtension::mhchem)) copy(pkg::mhchemTable());
  if (extensions.count(LatexExtension::siunitx)) copy(pkg::siunitxTable());
  if (extensions.count(LatexExtension::physics)) copy(physicsFor(physics));
  MacroMapPtr fixed = MacroTable::fixedMacros(merged);
  cache.emplace(std::move(key), fixed);
  return fixed;
}

}  // namespace

const std::vector<std::pair<std::u16string, MacroPtr>>& fallbackMacros() {
  static const std::vector<std::pair<std::u16string, MacroPtr>> table = pkg::fallbackTable();
  return table;
}

// Names run in table order, and one found in two tables appears twice.
const std::vector<std::u16string>& allExtensionCommands() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> v;
    for (const pkg::PackageTable* t :
         {&pkg::mhchemTable(), &pkg::siunitxTable(), &pkg::physicsTable()})
      v.insert(v.end(), t->names.begin(), t->names.end());
    return v;
  }();
  return names;
}

// Gives no colour if the name has no token macro or its body is not exactly eight hex digits, the
// most that fit in 32 bits.
std::optional<LatexColor> definedColor(const MacroTable& table, std::u16string_view name) {
  std::u16string key = u"\\color@" + trim(name);
  MacroPtr def = table[key];
  auto* tm = dynamic_cast<const TokenMacro*>(def.get());
  if (!tm) return std::nullopt;
  std::u16string hex = trimmedText(tm->body());
  if (hex.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char16_t c : hex) {
    int d = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  // Stored as RRGGBBAA.
  return LatexColor(((v & 0xFF) << 24) | (v >> 8));
}

}  // namespace zeph::latex
