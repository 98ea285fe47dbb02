#pragma once
// Process-wide caches of parse results and prepared formulas, least recently used out.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "zeph_latex/front/parse_options.h"
#include "zeph_latex/layout/options.h"
#include "zeph_latex_view/text_fonts.h"

namespace zeph::latex {

class ParseResult;
class PreparedFormula;
class PangoTextShaper;
class MathPainter;
class MathFont;

template <class K, class V, class H>
class LruMap {
 public:
  explicit LruMap(std::size_t limit) : limit_(limit) {}
  V get(const K& key, const std::function<V()>& compute) {
    if (auto it = map_.find(key); it != map_.end()) {
      order_.splice(order_.end(), order_, it->second);
      return it->second->second;
    }
    V v = compute();
    order_.emplace_back(key, v);
    map_[key] = std::prev(order_.end());
    while (map_.size() > limit_) {
      map_.erase(order_.front().first);
      order_.pop_front();
    }
    return v;
  }
  bool contains(const K& key) const { return map_.count(key) != 0; }
  std::size_t size() const { return map_.size(); }
  void clear() {
    map_.clear();
    order_.clear();
  }

 private:
  std::size_t limit_;
  std::list<std::pair<K, V>> order_;
  std::unordered_map<K, typename std::list<std::pair<K, V>>::iterator, H> map_;
};

class MathCache {
 public:
  static constexpr std::size_t kLimit = 256;
  static std::shared_ptr<const ParseResult> parse(const std::u16string& source,
                                                  const ParseOptions& options);
  struct LayoutKey {
    const ParseResult* result;
    LayoutOptions options;
    MathTextFonts fonts;
    const MathFont* mathFont;
    bool operator==(const LayoutKey& o) const {
      return result == o.result && options == o.options && fonts == o.fonts &&
             mathFont == o.mathFont;
    }
  };
  // Set in `mathFont`, Latin Modern Math when null.
  static std::shared_ptr<PreparedFormula> prepared(const std::shared_ptr<const ParseResult>& result,
                                                   const LayoutOptions& options,
                                                   const MathTextFonts& fonts,
                                                   const MathFont* mathFont = nullptr);
  static void clear();
  static std::size_t parseCount();  // parses done since start, for tests

  static PangoTextShaper& shaperFor(const MathTextFonts& fonts);
  static MathPainter& painterFor(const MathTextFonts& fonts);
};

}  // namespace zeph::latex
