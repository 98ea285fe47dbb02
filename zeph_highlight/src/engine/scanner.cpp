// The scanner: one pass over the text with a stack of frames, one per open region.
#include <algorithm>
#include <unordered_map>

#include "engine/compiler.h"
#include "engine/regex_util.h"
#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"

namespace zeph::highlight {

// ---- scope table, tokens, result ----

int ScopeTable::nameId(const std::string& name) {
  auto it = nameIds_.find(name);
  if (it != nameIds_.end()) return it->second;
  int id = static_cast<int>(names_.size());
  names_.push_back(name);
  nameIds_.emplace(name, id);
  return id;
}

// Returns the same id for the same parent and name, so equal scope paths compare as equal
// integers. The key packs both: parent 2 and name 3 give 131075. Keys stay distinct as long as
// name ids are below 65536.
int ScopeTable::push(int parent, const std::string& name) {
  int n = nameId(name);
  int64_t key = static_cast<int64_t>(parent) * 65536 + n;
  auto it = index_.find(key);
  if (it != index_.end()) return it->second;
  int id = static_cast<int>(parents_.size());
  parents_.push_back(parent);
  nameOf_.push_back(n);
  index_.emplace(key, id);
  return id;
}

const std::string& ScopeTable::nameOfScope(int scope) const {
  static const std::string kNone;
  int n = nameOf_[scope];
  return n < 0 ? kNone : names_[n];
}

std::vector<std::string> ScopeTable::chain(int scope) const {
  std::vector<std::string> out;
  // The walk stops at scope 0, which adds no name, and runs from the inside out, hence the
  // reversal.
  for (int s = scope; s > 0; s = parents_[s]) out.push_back(nameOfScope(s));
  std::reverse(out.begin(), out.end());
  return out;
}

// Tokens are stored as end offsets, each starting where the one before it ends, so calls must move
// forward and leave no gap. An end at or before last_ is ignored. A repeated scope extends the
// last token: ends 3 and 5 in one scope leave a single token ending at 5.
void TokenBuffer::emit(int end, int scope) {
  if (last_ >= end) return;
  if (count_ > 0 && scopes_[count_ - 1] == scope) {
    ends_[count_ - 1] = end;
  } else {
    // The arrays may be longer than the tokens in them; count_ tells how many entries are valid.
    if (count_ == static_cast<int>(ends_.size())) {
      size_t grown = std::max<size_t>(16, ends_.size() * 2);
      ends_.resize(grown);
      scopes_.resize(grown);
    }
    ends_[count_] = end;
    scopes_[count_] = scope;
    ++count_;
  }
  last_ = end;
}

std::vector<int32_t> computeLineStarts(std::u16string_view text) {
  std::vector<int32_t> out{0};
  for (size_t j = 0; j < text.size(); ++j) {
    if (text[j] == 10) out.push_back(static_cast<int32_t>(j + 1));
  }
  return out;
}

const std::vector<int32_t>& HighlightResult::lineStarts() const {
  if (lineStarts_.empty()) lineStarts_ = computeLineStarts(text_);
  return lineStarts_;
}

int HighlightResult::lineEnd(int line) const {
  const auto& starts = lineStarts();
  int end = line + 1 < static_cast<int>(starts.size()) ? starts[line + 1] - 1
                                                       : static_cast<int>(text_.size());
  if (end > starts[line] && text_[end - 1] == 13) --end;
  return end;
}

void HighlightResult::forEachSegment(int line,
                                     const std::function<void(int, int, int)>& visit) const {
  int a = lineStart(line);
  int b = lineEnd(line);
  if (a >= b) return;
  // Binary search for the first token that ends after the line's start. Tokens are then clipped to
  // the line: with ends 3 and 9, a line from 4 to 7 gets one segment, 4 to 7.
  int lo = 0;
  int hi = count_;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (ends_[mid] > a) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  for (int i = lo; i < count_; ++i) {
    int start = i == 0 ? 0 : ends_[i - 1];
    if (start >= b) break;
    visit(std::max(start, a), std::min(b, static_cast<int>(ends_[i])), scopeIds_[i]);
  }
}

// ---- scanner ----

namespace {

// At this depth a region's begin match is coloured with the current scope and no frame is opened,
// which bounds the stack.
constexpr int kMaxDepth = 512;
// The 33rd empty match in a row at one position forces a step of one code unit, so regions that
// open and close on empty matches cannot loop forever.
constexpr int kMaxEmptyMatches = 32;

struct ScanFrame {
  ScanFrame(CompiledState* s, int sc, ScanFrame* p, int d, int n)
      : state(s), scope(sc), parent(p), depth(d), serial(n) {
    // Inherited from the parent at construction, so finding the owner later needs no walk up the
    // stack.
    owner = state->embedded ? this : (parent ? parent->owner : nullptr);
  }
  CompiledState* state;
  int scope;
  ScanFrame* parent;
  int depth;
  int serial;
  ScanFrame* owner;  // the innermost frame, this one included, whose state is embedded
  ScanFrame* embedOwner() const { return owner; }
};

class Scanner {
 public:
  Scanner(std::u16string_view text, const LanguageRegistry& registry, TokenBuffer& tokens,
          ScopeTable& scopes)
      : text_(text), registry_(registry), tokens_(tokens), scopes_(scopes) {}

  // Each turn finds the next match for the top frame, lets the end of an enclosing embedded region
  // override it, colours the gap before the match with the frame's scope and then acts on the kind
  // of alternative. Text left when nothing matches takes the scope of the frame still open.
  int scan(CompiledState& root) {
    frames_.clear();
    embedEnds_.clear();
    frames_.push_back(std::make_unique<ScanFrame>(&root, 0, nullptr, 0, serial_++));
    ScanFrame* frame = frames_.back().get();
    int n = static_cast<int>(text_.size());
    int pos = 0;
    int count = 0;
    int lastEmpty = -1;
    while (pos < n) {
      bool found = find(*frame->state, pos);
      ScanFrame* closes = nullptr;
      if (ScanFrame* owner = frame->embedOwner()) {
        const std::optional<RegExpMatch>& e = embedEnd(*owner, pos);
        if (e) {
          int c = e->start();
          // The embedded region's end at c wins when nothing else matched, when a deeper frame's
          // match starts at or after c, when a match runs across c, or when a non-empty match
          // starts at c. With c = 10, a match from 7 to 12 is cut, while one from 4 to 8 is
          // handled first as usual.
          bool takeOver = !found || (frame != owner && match_->start() >= c) ||
                          (match_->start() < c && match_->end() > c) ||
                          (match_->start() == c && match_->end() > match_->start());
          if (takeOver) {
            // The cut match still colours its part before c, with the token's own scope if it is a
            // token.
            if (found && match_->start() < c) {
              tokens_.emit(match_->start(), frame->scope);
              int s = frame->scope;
              if (alternative_->kind == AlternativeKind::token &&
                  !alternative_->token->scope.empty()) {
                s = scopes_.push(s, alternative_->token->scope);
              }
              tokens_.emit(c, s);
            }
            // Copied, since the cached value stays in embedEnds_. The end pattern ran on its own,
            // so its groups count from 0.
            match_ = *e;
            alternative_ = owner->state->alternatives.front().get();
            groupBase_ = 0;
            found = true;
            closes = owner;
          }
        }
      }
      if (!found) break;
      int d = match_->start();
      int e = match_->end();
      pos = e;
      bool fire = false;
      if (d == e) {
        if (d == lastEmpty) {
          if (++count > kMaxEmptyMatches) fire = true;
        } else {
          lastEmpty = d;
          count = 1;
        }
        // An empty token or keyword match changes neither position nor stack, so it steps on at
        // once. Empty region begins and ends are let through because they change the stack.
        if (alternative_->kind == AlternativeKind::token ||
            alternative_->kind == AlternativeKind::keyword) {
          fire = true;
        }
      }
      tokens_.emit(d, frame->scope);
      if (fire) {
        pos = d + 1;
        tokens_.emit(pos, frame->scope);
        count = 0;
        continue;
      }
      Alternative& alt = *alternative_;
      switch (alt.kind) {
        case AlternativeKind::keyword:
          keyword(*alt.keywords, frame->scope);
          break;
        case AlternativeKind::region: {
          const RegionRule& r = *alt.region;
          if (frame->depth >= kMaxDepth) {
            tokens_.emit(e, frame->scope);
            break;
          }
          // s covers the region's content; b nests the delimiter's scope inside s. An empty scope
          // name adds no level.
          int s = r.scope.empty() ? frame->scope : scopes_.push(frame->scope, r.scope);
          int b = r.beginScope.empty() ? s : scopes_.push(s, r.beginScope);
          emitCaptured(*match_, groupBase_, b, r.beginCaptures, alt.captureOrder);
          // Needs the begin match, so it runs before the next find() replaces match_.
          CompiledState& inner = enter(*frame->state, alt, *match_, groupBase_);
          frames_.push_back(
              std::make_unique<ScanFrame>(&inner, s, frame, frame->depth + 1, serial_++));
          frame = frames_.back().get();
          break;
        }
        case AlternativeKind::token: {
          const TokenRule& t = *alt.token;
          int s = t.scope.empty() ? frame->scope : scopes_.push(frame->scope, t.scope);
          emitCaptured(*match_, groupBase_, s, t.captures, alt.captureOrder);
          break;
        }
        case AlternativeKind::end: {
          // When an embedded end took over, closes is its owner, and all frames above it are
          // dropped along with it, such as a string left open. The root has no parent and stays.
          ScanFrame* f = closes ? closes : frame;
          const RegionRule& r = *alt.region;
          int s = r.endScope.empty() ? f->scope : scopes_.push(f->scope, r.endScope);
          emitCaptured(*match_, groupBase_, s, r.endCaptures, alt.captureOrder);
          frame = f->parent ? f->parent : f;
          while (frames_.back().get() != frame) frames_.pop_back();
          break;
        }
      }
      // A keyword fallback may match further than the keyword pattern did. If the word ends at 8
      // and the fallback at 11, scanning resumes at 11.
      pos = std::max(pos, tokens_.last());
    }
    tokens_.emit(n, frame->scope);
    return n;
  }

 private:
  // Runs one alternative by itself at exactly p, so its groups count from 0. The match fields
  // change only on success.
  bool tryAt(Alternative& a, int p) {
    FastPattern* fast = fastMatchersEnabled ? a.fast() : nullptr;
    std::optional<RegExpMatch> m = fast ? fast->matchAt(text_, p) : a.alone().matchAt(text_, p);
    if (!m) return false;
    match_ = std::move(m);
    alternative_ = &a;
    groupBase_ = 0;
    return true;
  }

  // Finds the leftmost match at or after pos and leaves it in match_, alternative_ and groupBase_.
  // Without a dispatch table one combined expression is searched, and groupBase_ shifts an
  // alternative's group k to groupBase_ + k. With a table, each position tries just the
  // alternatives listed for its code unit, and the first in list order to match wins.
  bool find(CompiledState& state, int pos) {
    int n = static_cast<int>(text_.size());
    if (!state.dispatch) {
      if (!state.regExp) return false;
      auto m = state.regExp->search(text_, pos);
      if (!m) return false;
      match_ = std::move(m);
      alternative_ = &state.matched(*match_, text_);
      groupBase_ = alternative_->group;
      return true;
    }
    const Dispatch& d = *state.dispatch;
    for (int p = pos; p < n; ++p) {
      // The start of the text counts as following a line feed, which makes position 0 a line
      // start.
      int prev = p == 0 ? 10 : text_[p - 1];
      bool lineStart = prev == 10 || prev == 13 || prev == 0x2028 || prev == 0x2029;
      for (Alternative* a : d.at(text_[p], lineStart)) {
        if (tryAt(*a, p)) return true;
      }
    }
    // Position n has no code unit to look up, so alternatives that can match there have their own
    // list.
    for (Alternative* a : d.atEnd) {
      auto m = a->alone().matchAt(text_, n);
      if (m) {
        match_ = std::move(m);
        alternative_ = a;
        groupBase_ = 0;
        return true;
      }
    }
    return false;
  }

  // Caches the next end of an embedded region for its frame. A search from 10 that found 40
  // answers positions 10 to 40; from 41 it is run again. A failed search holds for all later
  // positions, which avoids rereading the rest of the text for each token.
  const std::optional<RegExpMatch>& embedEnd(ScanFrame& owner, int pos) {
    auto it = embedEnds_.find(owner.serial);
    if (it != embedEnds_.end() && pos >= it->second.first &&
        (!it->second.second || it->second.second->start() >= pos)) {
      return it->second.second;
    }
    auto m = owner.state->alternatives.front()->alone().search(text_, pos);
    auto& slot = embedEnds_[owner.serial];
    slot = {pos, std::move(m)};
    return slot.second;
  }

  // Chooses the state for a region's content. The prepared inner state serves when neither the end
  // pattern nor the grammar depends on the matched text; otherwise stateFor gets both.
  CompiledState& enter(CompiledState& state, Alternative& alt, const RegExpMatch& m,
                       int groupBase) {
    const RegionRule& r = *alt.region;
    std::optional<std::u16string> end;
    if (r.endUsesBegin) {
      end = substituteBeginRefs(toU16(r.end), [&](int k) -> std::optional<std::u16string_view> {
        int g = groupBase + k;
        if (g > m.groupCount()) return std::nullopt;
        return m.group(g);
      });
    }
    const Grammar* g = r.grammar.get();
    // The trimmed text of this group names the grammar. If it is empty or not resolved, the
    // region's own grammar stays in use.
    if (r.languageGroup) {
      int gi = groupBase + *r.languageGroup;
      if (gi <= m.groupCount()) {
        if (auto t = m.group(gi)) {
          std::string name = toU8(*t);
          size_t a = name.find_first_not_of(" \t\r\n\f\v");
          size_t b = name.find_last_not_of(" \t\r\n\f\v");
          name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
          if (!name.empty()) {
            if (GrammarPtr found = registry_.resolve(name)) {
              g = found.get();
              // g is a raw pointer, so the owning pointer is kept for as long as the scanner
              // lives.
              keepAlive_.push_back(found);
            }
          }
        }
      }
    }
    if (!end && g == r.grammar.get()) return state.grammar->inner(alt);
    return state.grammar->stateFor(r, g, end);
  }

  // Scopes groups at their recorded positions: searching for a group's text would colour an
  // earlier occurrence of the same text instead.
  void emitCaptured(const RegExpMatch& m, int groupBase, int scope, const CaptureMap& captures,
                    const std::vector<int>& order) {
    if (captures.empty()) {
      tokens_.emit(m.end(), scope);
      return;
    }
    int cursor = m.start();
    for (int k : order) {
      int g = groupBase + k;
      if (g > m.groupCount()) continue;
      int a = m.groupStart(g);
      int b = m.groupEnd(g);
      if (a < 0 || b <= a) continue;
      // Skips a group that overlaps one already coloured or reaches past the match, as a group in
      // a lookahead can. In a match from 0 to 10, groups at 2 to 5 and 3 to 4 colour just the
      // first.
      if (a < cursor || b > m.end()) continue;
      tokens_.emit(a, scope);
      tokens_.emit(b, scopes_.push(scope, captures.at(k)));
      cursor = b;
    }
    tokens_.emit(m.end(), scope);
  }

  // A listed word takes its list's scope. Otherwise the first fallback with a non-empty match at
  // the same start decides, and failing that the word keeps the frame's scope.
  void keyword(CompiledKeywords& keywords, int scope) {
    int start = match_->start();
    int end = match_->end();
    if (const std::string* s = keywords.scopeOf(text_, start, end)) {
      tokens_.emit(end, scopes_.push(scope, *s));
      return;
    }
    for (CompiledFallback& f : keywords.fallback()) {
      std::optional<RegExpMatch> m = (fastMatchersEnabled && f.fast)
                                         ? f.fast->matchAt(text_, start)
                                         : f.regExp->matchAt(text_, start);
      if (!m || m->end() == m->start()) continue;
      int s = f.rule->scope.empty() ? scope : scopes_.push(scope, f.rule->scope);
      emitCaptured(*m, 0, s, f.rule->captures, f.captureOrder);
      return;
    }
    tokens_.emit(end, scope);
  }

  std::u16string_view text_;
  const LanguageRegistry& registry_;
  TokenBuffer& tokens_;
  ScopeTable& scopes_;
  std::vector<std::unique_ptr<ScanFrame>> frames_;
  // Keyed by frame serial, not address, because a new frame may reuse the memory of a popped one.
  std::unordered_map<int, std::pair<int, std::optional<RegExpMatch>>> embedEnds_;
  std::vector<GrammarPtr> keepAlive_;
  int serial_ = 0;
  std::optional<RegExpMatch> match_;
  Alternative* alternative_ = nullptr;
  int groupBase_ = 0;
};

}  // namespace

HighlightResult Highlighter::highlight(std::u16string text, const Grammar& grammar) const {
  CompiledGrammar& g = CompiledGrammar::of(grammar);
  ScopeTable scopes;
  TokenBuffer tokens(std::max<int>(16, static_cast<int>(text.size()) / 6));
  // The scanner holds a view of text, so text is moved into the result only after the scan.
  Scanner scanner(text, registry_, tokens, scopes);
  scanner.scan(g.root());
  int count = tokens.count();
  return HighlightResult(std::move(text), std::move(scopes), count, std::move(tokens.ends()),
                         std::move(tokens.scopes()));
}

}  // namespace zeph::highlight
