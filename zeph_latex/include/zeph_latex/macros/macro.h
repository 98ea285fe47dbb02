#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zeph_latex/front/token.h"

namespace zeph::latex {

class MacroExpander;
using TokenList = std::vector<Token>;

// Base of the three definition kinds; definitions are shared and compared by identity.
class MacroDefinition {
 public:
  // Which of the three kinds, so that expansion need not ask the type system each time.
  enum class Kind : unsigned char { other, token, function, let };
  MacroDefinition() = default;
  explicit MacroDefinition(Kind k) : kind(k) {}
  virtual ~MacroDefinition() = default;
  Kind kind = Kind::other;
};
using MacroPtr = std::shared_ptr<const MacroDefinition>;

// A macro given as TeX text with a parameter pattern, expanded by substitution.
class TokenMacro : public MacroDefinition {
 public:
  TokenMacro(int numArgs, TokenList tokens, std::optional<TokenList> optionalDefault = std::nullopt,
             std::optional<std::vector<TokenList>> delimiters = std::nullopt);
  // Body lexed lazily from `source`.
  static std::shared_ptr<TokenMacro> parse(std::u16string source, std::optional<int> numArgs = {},
                                           std::optional<TokenList> optionalDefault = {},
                                           std::optional<std::vector<TokenList>> delimiters = {});
  static int highestParameter(std::u16string_view text);

  const TokenList& body() const;
  const std::optional<std::u16string>& source() const { return source_; }
  int numArgs() const { return numArgs_; }
  const std::optional<TokenList>& optionalDefault() const { return optionalDefault_; }
  const std::optional<std::vector<TokenList>>& delimiters() const { return delimiters_; }

 private:
  TokenMacro() : MacroDefinition(Kind::token) {}
  std::optional<std::u16string> source_;
  mutable std::optional<TokenList> tokens_;  // filled from source_ on first use
  int numArgs_ = 0;
  std::optional<TokenList> optionalDefault_;
  std::optional<std::vector<TokenList>> delimiters_;
};

// A macro carried out by a routine that reads its own arguments and returns its replacement.
class FunctionMacro : public MacroDefinition {
 public:
  using Callback = std::function<TokenList(MacroExpander&, const Token&)>;
  explicit FunctionMacro(Callback cb) : MacroDefinition(Kind::function), callback(std::move(cb)) {}
  Callback callback;
};

// The meaning \let gives a name whose target has no definition of its own.
class LetMacro : public MacroDefinition {
 public:
  explicit LetMacro(Token t) : MacroDefinition(Kind::let), token(std::move(t)) {}
  Token token;
};

struct MacroArgument {
  TokenList tokens;
  int end = 0;
  bool incomplete = false;
};

using MacroMap = std::unordered_map<std::u16string, MacroPtr>;
using MacroMapPtr = std::shared_ptr<const MacroMap>;

// The definitions in force during one parse: user definitions scoped in groups over three
// shared, read-only maps; plus named state values scoped the same way.
class MacroTable {
 public:
  explicit MacroTable(MacroMapPtr base);
  // With the extension and fallback layers given at once, as a parse sets its table up.
  MacroTable(MacroMapPtr base, MacroMapPtr extensions, MacroMapPtr fallbacks);
  ~MacroTable();
  MacroTable(const MacroTable&) = default;
  MacroTable(MacroTable&&) = default;
  MacroTable& operator=(const MacroTable&) = default;
  MacroTable& operator=(MacroTable&&) = default;

  void setExtensions(MacroMapPtr m);
  void setFallbacks(MacroMapPtr m);
  const MacroMapPtr& base() const { return base_; }

  MacroPtr operator[](std::u16string_view name) const;
  // The same lookup without taking a share of the definition.
  const MacroDefinition* find(std::u16string_view name) const {
    // Most names met in a formula are commands of the parser, not macros: once the merged
    // maps are known, their filter answers those inline, without hashing the name.
    if (mergedComputed_ && mergedFilter_) {
      const std::uint32_t b = filterBit(name);
      const std::uint32_t m = b % kMergedFilterBits;
      const std::uint32_t u = b % (64 * kUserFilterWords);
      if (!((*mergedFilter_)[m / 64] >> (m % 64) & 1) && !(userFilter_[u / 64] >> (u % 64) & 1))
        return nullptr;
    }
    return findSlow(name);
  }
  // Changes whenever a meaning may have changed.
  std::uint64_t version() const { return version_; }
  void set(const std::u16string& name, MacroPtr definition, bool global = false);

  const std::any* state(const std::string& key) const;
  void setState(const std::string& key, std::any value, bool global = false);
  bool hasState() const { return !state_.empty(); }

  // Inline for the common case: a brace pair that defines nothing.
  void beginGroup() {
    if (depth_ == groups_.size()) addGroupSlot();
    ++depth_;
  }
  void endGroup() {
    if (depth_ == 0) return;
    if (groups_[depth_ - 1].entries.empty()) {
      --depth_;
      return;
    }
    restoreGroup();
  }
  std::size_t depth() const { return depth_; }

  bool hasOwn(const std::u16string& name) const;
  bool hasUserDefinition(const std::u16string& name) const;
  std::vector<std::u16string> definedNames() const;

  // Declares a map that never changes again, so that merged lookups may cache it.
  static MacroMapPtr fixedMacros(MacroMapPtr map);
  // Number of cached merged maps (for tests of the cache bound).
  static std::size_t mergedCacheSize();

 private:
  struct Saved {
    bool isState = false;
    bool hadUser = false;           // the name had a user entry when it was saved
    MacroPtr definition;            // for definitions (null allowed)
    std::optional<std::any> value;  // for state; none is the absent sentinel
  };
  struct SaveMap {
    SaveMap() {}  // not value-initialised: zeroing the unused set's storage first is waste
    std::vector<std::pair<std::string, Saved>> entries;  // insertion order
    // Made on the first entry: most groups save nothing, and an empty set still costs its
    // construction and clearing on every brace.
    std::optional<std::unordered_set<std::string>> keys;
    bool has(const std::string& key) const { return keys && keys->count(key); }
    void add(std::string key, Saved s) {
      if (!keys) keys.emplace();
      keys->insert(key);
      entries.emplace_back(std::move(key), std::move(s));
    }
  };
  MacroPtr inherited(const std::u16string& name) const;
  const MacroMap* mergedBase() const;
  const MacroDefinition* findSlow(std::u16string_view name) const;
  void addGroupSlot();
  // This thread's group slots left by the last table, kept for the next one.
  static std::vector<SaveMap>& spareGroups();
  void restoreGroup();  // ends the innermost group, which saved something
  // Bit of `name` in the filters below; distinct names may share a bit.
  static std::uint32_t filterBit(std::u16string_view name) {
    std::uint32_t h = static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u;
    if (!name.empty()) {
      const std::size_t n = name.size();
      h ^= name[n - 1] * 0x85EBCA77u;
      h ^= name[n > 1 ? 1 : 0] * 0xC2B2AE3Du;
      h ^= name[n / 2] * 0x27D4EB2Fu;
    }
    return h ^ (h >> 15);
  }
  static constexpr std::uint32_t kMergedFilterBits = 1 << 15;
  void markUserName(const std::u16string& name) {
    const std::uint32_t b = filterBit(name) % (64 * kUserFilterWords);
    userFilter_[b / 64] |= std::uint64_t(1) << (b % 64);
  }
  static constexpr std::size_t kUserFilterWords = 16;
  void forget() const {
    memoValid_ = false;
    ++version_;
  }
  static std::string defKey(const std::u16string& name);

  MacroMapPtr base_;
  MacroMapPtr extensions_;
  MacroMapPtr fallbacks_;
  std::unordered_map<std::u16string, MacroPtr> user_;
  std::vector<std::u16string> userOrder_;
  // The open groups are the first depth_ entries; the slots above stay empty and are reused,
  // so a brace pair that defines nothing neither builds nor destroys a save map.
  std::vector<SaveMap> groups_;
  std::size_t depth_ = 0;
  std::unordered_map<std::string, std::any> state_;
  mutable const MacroMap* merged_ = nullptr;
  mutable std::shared_ptr<const void> mergedShare_;  // keeps merged_ alive
  // Bits of every name of the merged maps (with merged_) and of every name ever given a user
  // entry: a name whose bit is clear in both has no definition, found without hashing it.
  mutable const std::vector<std::uint64_t>* mergedFilter_ = nullptr;
  std::uint64_t userFilter_[kUserFilterWords] = {};
  mutable bool mergedComputed_ = false;
  mutable bool memoValid_ = false;
  mutable std::uint64_t version_ = 0;
  mutable std::u16string memoName_;
  mutable MacroPtr memoResult_;
};

}  // namespace zeph::latex
