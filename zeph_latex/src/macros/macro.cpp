#include "zeph_latex/macros/macro.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "zeph_latex/front/lexer.h"
#include "zeph_latex/macros/builtins.h"

namespace zeph::latex {

TokenMacro::TokenMacro(int numArgs, TokenList tokens, std::optional<TokenList> optionalDefault,
                       std::optional<std::vector<TokenList>> delimiters)
    : MacroDefinition(Kind::token),
      tokens_(std::move(tokens)),
      numArgs_(numArgs),
      optionalDefault_(std::move(optionalDefault)),
      delimiters_(std::move(delimiters)) {}

std::shared_ptr<TokenMacro> TokenMacro::parse(std::u16string source, std::optional<int> numArgs,
                                              std::optional<TokenList> optionalDefault,
                                              std::optional<std::vector<TokenList>> delimiters) {
  std::shared_ptr<TokenMacro> m(new TokenMacro());
  m->numArgs_ = numArgs ? *numArgs : highestParameter(source);
  m->source_ = std::move(source);
  m->optionalDefault_ = std::move(optionalDefault);
  m->delimiters_ = std::move(delimiters);
  return m;
}

int TokenMacro::highestParameter(std::u16string_view text) {
  int best = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'#' && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      best = std::max(best, text[i + 1] - u'0');
    }
  }
  return best;
}

const TokenList& TokenMacro::body() const {
  if (!tokens_) {
    Lexer lexer(source_ ? *source_ : std::u16string());
    tokens_ = lexer.tokenize();
  }
  return *tokens_;
}

namespace {

// Owns every fixed map, so that no other map can later take a fixed map's address. Tables are
// set up on any thread: the maps and the merged cache are shared under one lock.
struct FixedMaps {
  std::mutex lock;
  std::unordered_map<const MacroMap*, MacroMapPtr> maps;
};
FixedMaps& fixedMaps() {
  static FixedMaps fixed;
  return fixed;
}

using Triple = std::tuple<const MacroMap*, const MacroMap*, const MacroMap*>;
// Holds the maps alive so that the identity keys stay valid.
struct MergedEntry {
  MacroMapPtr extensions, base, fallbacks;
  MacroMap merged;
  std::vector<std::uint64_t> filter;
};
// Guarded by fixedMaps().lock. A table shares its entry, so dropping one from the cache never
// pulls the maps from under a table still reading them.
std::map<Triple, std::shared_ptr<const MergedEntry>>& mergedCache() {
  static std::map<Triple, std::shared_ptr<const MergedEntry>> cache;
  return cache;
}

const MacroMapPtr& emptyMap() {
  static const MacroMapPtr empty = std::make_shared<const MacroMap>();
  return empty;
}

}  // namespace

MacroMapPtr MacroTable::fixedMacros(MacroMapPtr map) {
  if (map) {
    std::lock_guard<std::mutex> hold(fixedMaps().lock);
    fixedMaps().maps.emplace(map.get(), map);
  }
  return map;
}

std::size_t MacroTable::mergedCacheSize() {
  std::lock_guard<std::mutex> hold(fixedMaps().lock);
  return mergedCache().size();
}

MacroTable::MacroTable(MacroMapPtr base) : MacroTable(std::move(base), nullptr, nullptr) {}

MacroTable::MacroTable(MacroMapPtr base, MacroMapPtr extensions, MacroMapPtr fallbacks)
    : base_(std::move(base)),
      extensions_(extensions ? std::move(extensions) : emptyMap()),
      fallbacks_(fallbacks ? std::move(fallbacks) : emptyMap()) {
  // One parse after another on a thread reuse the slot buffer instead of allocating it anew.
  std::vector<SaveMap>& spare = spareGroups();
  if (spare.capacity() != 0) {
    groups_.swap(spare);
  } else {
    groups_.reserve(4);  // a parse opens a few nested groups at once; one allocation for them
  }
}

MacroTable::~MacroTable() {
  std::vector<SaveMap>& spare = spareGroups();
  // A deeply nested formula's buffer goes back to the allocator.
  if (spare.capacity() == 0 && groups_.capacity() <= 32) {
    groups_.clear();
    spare.swap(groups_);
  }
}

std::vector<MacroTable::SaveMap>& MacroTable::spareGroups() {
  thread_local std::vector<SaveMap> spare;
  return spare;
}

void MacroTable::setExtensions(MacroMapPtr m) {
  extensions_ = m ? std::move(m) : emptyMap();
  mergedComputed_ = false;
  merged_ = nullptr;
  mergedFilter_ = nullptr;
  forget();
}

void MacroTable::setFallbacks(MacroMapPtr m) {
  fallbacks_ = m ? std::move(m) : emptyMap();
  mergedComputed_ = false;
  merged_ = nullptr;
  mergedFilter_ = nullptr;
  forget();
}

const MacroMap* MacroTable::mergedBase() const {
  if (mergedComputed_) return merged_;
  mergedComputed_ = true;
  merged_ = nullptr;
  mergedFilter_ = nullptr;
  if (base_ != builtinMacros()) return nullptr;
  // Nearly every table on a thread is set up with the layers of the one before: no lock, no
  // cache search. The entry holds its maps, so equal addresses are the same maps.
  thread_local std::shared_ptr<const MergedEntry> last;
  if (!last || last->extensions != extensions_ || last->fallbacks != fallbacks_) {
    FixedMaps& fixed = fixedMaps();
    std::lock_guard<std::mutex> hold(fixed.lock);
    auto isFixed = [&](const MacroMapPtr& m) {
      return m->empty() || fixed.maps.count(m.get()) > 0;
    };
    if (!isFixed(extensions_) || !isFixed(fallbacks_)) return nullptr;
    auto& cache = mergedCache();
    Triple key{extensions_.get(), base_.get(), fallbacks_.get()};
    auto it = cache.find(key);
    if (it == cache.end()) {
      if (cache.size() >= 16) cache.clear();
      auto entry = std::make_shared<MergedEntry>();
      entry->extensions = extensions_;
      entry->base = base_;
      entry->fallbacks = fallbacks_;
      entry->merged = *fallbacks_;
      for (const auto& [k, v] : *base_) entry->merged[k] = v;
      for (const auto& [k, v] : *extensions_) entry->merged[k] = v;
      entry->filter.assign(kMergedFilterBits / 64, 0);
      for (const auto& [k, v] : entry->merged) {
        const std::uint32_t b = filterBit(k) % kMergedFilterBits;
        entry->filter[b / 64] |= std::uint64_t(1) << (b % 64);
      }
      it = cache.emplace(key, std::move(entry)).first;
    }
    last = it->second;
  }
  mergedShare_ = last;
  merged_ = &last->merged;
  mergedFilter_ = &last->filter;
  return merged_;
}

MacroPtr MacroTable::inherited(const std::u16string& name) const {
  if (const MacroMap* m = mergedBase()) {
    auto it = m->find(name);
    return it == m->end() ? nullptr : it->second;
  }
  for (const MacroMap* m : {extensions_.get(), base_.get(), fallbacks_.get()}) {
    auto it = m->find(name);
    if (it != m->end()) return it->second;
  }
  return nullptr;
}

const MacroDefinition* MacroTable::findSlow(std::u16string_view name) const {
  if ((mergedComputed_ ? merged_ : mergedBase()) && mergedFilter_) {
    // Most names met in a formula are commands of the parser, not macros.
    const std::uint32_t b = filterBit(name);
    const std::uint32_t m = b % kMergedFilterBits;
    const std::uint32_t u = b % (64 * kUserFilterWords);
    if (!((*mergedFilter_)[m / 64] >> (m % 64) & 1) && !(userFilter_[u / 64] >> (u % 64) & 1))
      return nullptr;
  }
  if (memoValid_ && memoName_ == name) return memoResult_.get();
  memoName_ = name;
  auto it = user_.find(memoName_);
  memoResult_ = it != user_.end() ? it->second : inherited(memoName_);
  memoValid_ = true;
  return memoResult_.get();
}

MacroPtr MacroTable::operator[](std::u16string_view name) const {
  if (!find(name)) return nullptr;  // the filter answers without the memo
  return memoResult_;
}

std::string MacroTable::defKey(const std::u16string& name) {
  // Definition keys: UTF-16 code units as bytes pairs; never start with NUL for real names
  // because every name has at least one non-NUL first unit.
  std::string k;
  k.reserve(name.size() * 2 + 1);
  k.push_back('d');
  for (char16_t c : name) {
    k.push_back(static_cast<char>(c >> 8));
    k.push_back(static_cast<char>(c & 0xFF));
  }
  return k;
}

void MacroTable::set(const std::u16string& name, MacroPtr definition, bool global) {
  const std::string key = defKey(name);
  if (global) {
    for (std::size_t i = 0; i < depth_; ++i) {
      SaveMap& g = groups_[i];
      if (!g.has(key)) continue;
      for (auto& [k, s] : g.entries) {
        if (k == key) {
          s.definition = definition;
          s.hadUser = true;
        }
      }
    }
  } else if (depth_ > 0 && !groups_[depth_ - 1].has(key)) {
    Saved s;
    auto it = user_.find(name);
    s.hadUser = it != user_.end();
    s.definition = s.hadUser ? it->second : inherited(name);
    groups_[depth_ - 1].add(key, std::move(s));
  }
  markUserName(name);
  auto [it, inserted] = user_.insert_or_assign(name, std::move(definition));
  if (inserted) userOrder_.push_back(name);
  forget();
}

const std::any* MacroTable::state(const std::string& key) const {
  auto it = state_.find(key);
  return it == state_.end() ? nullptr : &it->second;
}

void MacroTable::setState(const std::string& key, std::any value, bool global) {
  const std::string skey = std::string(1, '\0') + key;
  if (global) {
    for (std::size_t i = 0; i < depth_; ++i) {
      SaveMap& g = groups_[i];
      if (!g.has(skey)) continue;
      for (auto& [k, s] : g.entries) {
        if (k == skey) s.value = value;
      }
    }
  } else if (depth_ > 0 && !groups_[depth_ - 1].has(skey)) {
    Saved s;
    s.isState = true;
    auto it = state_.find(key);
    if (it != state_.end()) s.value = it->second;
    groups_[depth_ - 1].add(skey, std::move(s));
  }
  state_.insert_or_assign(key, std::move(value));
}

void MacroTable::addGroupSlot() {
  groups_.emplace_back();
}

void MacroTable::restoreGroup() {
  SaveMap& top = groups_[--depth_];
  SaveMap g = std::move(top);
  top.entries.clear();  // the slot is reused by the next group
  top.keys.reset();
  if (g.entries.empty()) return;
  for (auto& [k, s] : g.entries) {
    if (s.isState) {
      std::string key = k.substr(1);
      if (s.value) {
        state_.insert_or_assign(key, std::move(*s.value));
      } else {
        state_.erase(key);
      }
    } else {
      std::u16string name;
      for (std::size_t i = 1; i + 1 < k.size(); i += 2) {
        name.push_back(static_cast<char16_t>((static_cast<unsigned char>(k[i]) << 8) |
                                             static_cast<unsigned char>(k[i + 1])));
      }
      if (!s.hadUser) {
        // The name falls back to its inherited meaning; no user entry stays behind, so a
        // built-in redefined only inside a group does not count as user-defined afterwards.
        if (user_.erase(name)) {
          userOrder_.erase(std::find(userOrder_.begin(), userOrder_.end(), name));
        }
        continue;
      }
      markUserName(name);
      auto [it, inserted] = user_.insert_or_assign(name, std::move(s.definition));
      if (inserted) userOrder_.push_back(name);
    }
  }
  forget();
}

bool MacroTable::hasOwn(const std::u16string& name) const {
  auto it = user_.find(name);
  if (it != user_.end()) return it->second != nullptr;
  return extensions_->count(name) > 0 || base_->count(name) > 0;
}

bool MacroTable::hasUserDefinition(const std::u16string& name) const {
  auto it = user_.find(name);
  return it != user_.end() && it->second != nullptr;
}

std::vector<std::u16string> MacroTable::definedNames() const {
  std::vector<std::u16string> out;
  for (const auto& n : userOrder_) {
    if (hasUserDefinition(n)) out.push_back(n);
  }
  return out;
}

}  // namespace zeph::latex
