// The commath and interval packages, and commath's claim on \abs, \norm and \eval.
#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;

// Size code of an optional argument: none for 0, empty for automatic, else the command.
std::optional<S> commathSize(const MacroArgument* a, long long fallback) {
  // The fallback covers a missing argument, one that is no integer, and a number outside -1 to 4.
  // With fallback -1, "2" gives \Big, while "7" falls back to -1 and gives the empty string,
  // meaning automatic. After the range check the default case can only be 4.
  long long code = fallback;
  if (a) {
    if (auto v = parseInteger(trim(text(*a)))) code = *v;
  }
  if (code < -1 || code > 4) code = fallback;
  switch (code) {
    case -1:
      return S();
    case 0:
      return std::nullopt;
    case 1:
      return S(u"\\big");
    case 2:
      return S(u"\\Big");
    case 3:
      return S(u"\\bigg");
    default:
      return S(u"\\Bigg");
  }
}

// Wraps the second argument in delimiters inside \mathinner. With "1" and parentheses the result
// is \mathinner{\bigl({x}\bigr)}; the automatic size uses \left and \right; size 0 leaves the
// delimiters bare and also omits the \! that `bang` asks for.
MacroPtr commathSized(S open, S close, bool bang = false) {
  return xparse(u"o m", [=](const Args& a) {
    auto size = commathSize(a.opt(0), -1);
    if (!size) return Pieces{u"\\mathinner{" + open + u"{", a[1], u"}" + close + u"}"};
    S l = size->empty() ? S(u"\\left") : *size + u"l";
    S r = size->empty() ? S(u"\\right") : *size + u"r";
    return Pieces{u"\\mathinner{" + S(bang ? u"\\!" : u"") + l + open + u"{", a[1],
                  u"}" + r + close + u"}"};
  });
}

// There is one bar and no left partner, so the automatic size cannot use \right and takes \Biggr
// instead. Size 0 leaves a plain \rvert.
MacroPtr commathEval() {
  return xparse(u"o m", [](const Args& a) {
    auto size = commathSize(a.opt(0), -1);
    S bar = !size ? S() : size->empty() ? S(u"\\Biggr") : *size + u"r";
    return Pieces{S(u"\\mathinner{{"), a[1], u"}" + bar + u"\\rvert}"};
  });
}

// The optional order is printed twice, after the upper symbol and after the variable: order 2 with
// f and x gives \frac{\mathrm{d}^{2}f}{\mathrm{d}x^{2}}. When a style is given, an outer group
// keeps it from reaching what follows.
MacroPtr commathDerivative(S d, S style = S()) {
  return xparse(u"o m m", [=](const Args& a) {
    Pieces r;
    if (!style.empty()) r.push_back(u"{" + style);
    r.push_back(u"\\frac{" + d);
    if (const MacroArgument* o = a.opt(0)) add(r, {S(u"^{"), *o, S(u"}")});
    add(r, {a[1], u"}{" + d, a[2]});
    if (const MacroArgument* o = a.opt(0)) add(r, {S(u"^{"), *o, S(u"}")});
    r.push_back(S(u"}"));
    if (!style.empty()) r.push_back(S(u"}"));
    return r;
  });
}

// The arguments come in pairs: the function and its total order, then two variables with their own
// orders. An empty order prints no superscript, so f, 2, x, empty, y, empty gives \partial^{2} f
// over \partial x\partial y.
MacroPtr commathMixed(S frac, bool inner = false) {
  return xparse(u"m m m m m m", [=](const Args& a) {
    auto sup = [](const MacroArgument& x) {
      return x.tokens.empty() ? Pieces{} : Pieces{S(u"^{"), x, S(u"}")};
    };
    Pieces r;
    if (inner) r.push_back(S(u"\\mathinner{"));
    r.push_back(frac + u"{\\partial");
    add(r, sup(a[1]));
    add(r, {S(u" "), a[0], S(u"}{\\partial "), a[2]});
    add(r, sup(a[3]));
    add(r, {S(u"\\partial "), a[4]});
    add(r, sup(a[5]));
    r.push_back(S(u"}"));
    if (inner) r.push_back(S(u"}"));
    return r;
  });
}

// Whether the bracket group at the next raw token closes before a top-level "|".
bool bracketCloses(MacroExpander& ex) {
  // The caller has already seen that the next token is "[", so it is taken without a test. Every
  // token popped here except the end marker goes back through pushAll, which leaves the input as
  // it was for whichever macro is chosen.
  TokenList seen{ex.popRaw()};
  int depth = 0;
  bool closes = false;
  for (;;) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) {
      // The end was met while looking ahead, so the flag is cleared; the macro that really reads
      // the argument finds the end itself.
      ex.atEnd = false;
      break;
    }
    seen.push_back(t);
    if (isChar(t, u'{')) ++depth;
    if (isChar(t, u'}')) --depth;
    if (depth == 0 && isChar(t, u'|')) break;
    if (depth == 0 && isChar(t, u']')) {
      closes = true;
      break;
    }
  }
  ex.pushAll(seen);
  return closes;
}

// Decides at each call which package's macro runs: "[2]{x}" goes to commath, and a call without a
// bracket, or with a bar before the closing bracket, goes to physics. The peek must come before
// bracketCloses, which pops a token unseen. Both candidates must be FunctionMacro objects, because
// the cast below is unchecked.
MacroPtr commathOrPhysics(const S& name, MacroPtr commath) {
  return std::make_shared<FunctionMacro>([name, commath](MacroExpander& ex, const Token& cmd) {
    ex.skipRawSpaces();
    const MacroPtr& chosen =
        isChar(ex.peekRaw(), u'[') && bracketCloses(ex) ? commath : physicsTable().get(name);
    return static_cast<const FunctionMacro&>(*chosen).callback(ex, cmd);
  });
}

// The space in the name keeps it apart from commands written in the source, as a control word
// consists of letters.
const S& intervalConfigName() {
  static const S n = u"\\interval config";
  return n;
}

// The cast yields null both for a missing entry and for another kind of macro, so either case
// reads as no configuration.
S storedConfig(const MacroTable& table) {
  auto* m = dynamic_cast<const TokenMacro*>(table[intervalConfigName()].get());
  return m ? text(m->body()) : S();
}

// The preset holds the options that set one interval command apart from the others. With "open
// left", 0 and 1 give \mathopen{]}0,1\mathclose{]}.
MacroPtr interval(S preset) {
  return std::make_shared<FunctionMacro>([preset](MacroExpander& ex, const Token& cmd) {
    auto opt = ex.readOptionalArgument();
    if (opt && opt->incomplete) return out(cmd, opt->end, {S(u"{")}, &ex);
    MacroArgument lower = ex.readArgument();
    MacroArgument upper;
    // Once the lower bound has run into the end there is nothing left to read, so the upper bound
    // is marked unfinished at the same place.
    if (lower.incomplete) {
      upper.incomplete = true;
      upper.end = lower.end;
    } else {
      upper = ex.readArgument();
    }
    // Later options overwrite earlier ones in the loop, so the order sets the priority: stored
    // configuration, preset, then the call's own options. Doubled commas do no harm because
    // dvClist drops empty pieces.
    S options = storedConfig(ex.table()) + u"," + preset;
    if (opt) options += u"," + text(*opt);
    S lc = u"[", rc = u"]", lo = u"]", ro = u"[", sep = u",", scaling, colour;
    bool openLeft = false, openRight = false;
    for (auto& [k, v] : dvKeyvals(options)) {
      S val = v.value_or(S());
      if (k == u"left open fence") {
        lo = val;
      } else if (k == u"left closed fence") {
        lc = val;
      } else if (k == u"right open fence") {
        ro = val;
      } else if (k == u"right closed fence") {
        rc = val;
      } else if (k == u"separator symbol") {
        sep = val;
      } else if (k == u"open left") {
        openLeft = true;
      } else if (k == u"open right") {
        openRight = true;
      } else if (k == u"open") {
        openLeft = openRight = true;
      } else if (k == u"scaled") {
        // A bare "scaled" means automatic; a value is put as written before both fences.
        scaling = v ? val : S(u"auto");
      } else if (k == u"soft open fences") {
        lo = u"(";
        ro = u")";
      } else if (k == u"colorize") {
        colour = val;
      }
    }
    // The fences are picked after the loop, so an option that changes a fence works whether it
    // stands before or after the one that opens that side.
    S left = openLeft ? lo : lc, right = openRight ? ro : rc;
    Pieces r;
    if (!colour.empty()) r.push_back(u"{" + colour + u" ");
    // The automatic form opens a \mathclose group here that the matching branch after the bounds
    // closes; both tests must stay alike or the braces no longer balance. The empty \mathopen and
    // the \mathclose replace the inner spacing that \left and \right would add.
    r.push_back(scaling == u"auto" ? u"\\mathopen{}\\mathclose{\\left" + left + u" "
                                   : u"\\mathopen{" + scaling + left + u"}");
    add(r, {lower, sep, upper});
    r.push_back(scaling == u"auto" ? u"\\right" + right + u"}"
                                   : u"\\mathclose{" + scaling + right + u"}");
    if (!colour.empty()) r.push_back(S(u"}"));
    return out(cmd, std::max(cmd.span.end, upper.end), r, &ex);
  });
}

// Appends to the stored text instead of replacing it, so earlier settings last until a later one
// overrides them. The text is kept as a macro body, which storedConfig turns back into text.
MacroPtr intervalConfig() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token&) {
    MacroArgument a = ex.readArgument();
    S t = storedConfig(ex.table()) + u"," + text(a);
    ex.table().set(intervalConfigName(), std::make_shared<TokenMacro>(0, lexText(t)));
    return TokenList{};
  });
}

}  // namespace

// Holds the three commands that commath shares with physics. Each entry carries the commath form
// and looks up the physics form under the same name when it is called.
const PackageTable& overPhysicsFallbacks() {
  static const PackageTable table = [] {
    PackageTable t;
    t.add(u"\\abs", commathOrPhysics(u"\\abs", commathSized(u"\\lvert", u"\\rvert", true)));
    t.add(u"\\norm", commathOrPhysics(u"\\norm", commathSized(u"\\lVert", u"\\rVert", true)));
    t.add(u"\\eval", commathOrPhysics(u"\\eval", commathEval()));
    return t;
  }();
  return table;
}

void addCommath(PackageTable& t) {
  // The empty \mathop brings operator spacing on the left, and \! takes back the thin space it
  // would leave before the letter.
  t.add(u"\\dif", fixedBody(u"\\mathop{}\\!\\mathrm{d}"));
  t.add(u"\\Dif", fixedBody(u"\\mathop{}\\!\\mathrm{D}"));
  t.add(u"\\od", commathDerivative(u"\\mathrm{d}"));
  t.add(u"\\pd", commathDerivative(u"\\partial "));
  t.add(u"\\dod", commathDerivative(u"\\mathrm{d}", u"\\displaystyle"));
  t.add(u"\\dpd", commathDerivative(u"\\partial ", u"\\displaystyle"));
  t.add(u"\\tod", commathDerivative(u"\\mathrm{d}", u"\\textstyle"));
  t.add(u"\\tpd", commathDerivative(u"\\partial ", u"\\textstyle"));
  t.add(u"\\del", commathSized(u"(", u")"));
  t.add(u"\\sbr", commathSized(u"[", u"]"));
  t.add(u"\\cbr", commathSized(u"\\{", u"\\}"));
  t.add(u"\\envert", commathSized(u"\\lvert", u"\\rvert", true));
  t.add(u"\\enVert", commathSized(u"\\lVert", u"\\rVert", true));
  t.add(u"\\intoo", commathSized(u"(", u")"));
  t.add(u"\\intcc", commathSized(u"[", u"]"));
  t.add(u"\\intco", commathSized(u"[", u")"));
  t.add(u"\\intoc", commathSized(u"(", u"]"));
  // With no argument to enclose, an automatic size has nothing to measure, so -1 and 0 both print
  // a plain bar; 1 gives \bigr\rvert.
  t.add(u"\\sVert", xparse(u"O{0}", [](const Args& a) {
          auto size = commathSize(&a[0], 0);
          S bar = size && !size->empty() ? *size + u"r" : S();
          return Pieces{u"\\mathinner{" + bar + u"\\rvert}"};
        }));
  t.add(u"\\md", commathMixed(u"\\frac"));
  t.add(u"\\tmd", commathMixed(u"\\tfrac", true));
  t.add(u"\\dmd", commathMixed(u"\\dfrac", true));
}

// The four interval commands differ only in their preset; the trailing comma in a preset separates
// it from the options of the call.
void addInterval(PackageTable& t) {
  t.add(u"\\interval", interval(u""));
  t.add(u"\\ointerval", interval(u"open,"));
  t.add(u"\\linterval", interval(u"open left,"));
  t.add(u"\\rinterval", interval(u"open right,"));
  t.add(u"\\intervalconfig", intervalConfig());
}

}  // namespace zeph::latex::pkg
