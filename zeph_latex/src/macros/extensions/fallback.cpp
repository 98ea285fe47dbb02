// Last-resort definitions: package commands used without their package, and small conveniences.
#include <algorithm>

#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;

// Builds a macro that defines another macro and prints nothing itself: the first control token in
// the name argument becomes a parameterless macro whose body is wrapped in \bm{...}. With
// optionalFirst an optional argument is read and dropped first. For example \bmdefine{\va}{a}
// makes \va expand to \bm{a}.
MacroPtr boldMathCommand(bool optionalFirst) {
  return std::make_shared<FunctionMacro>([optionalFirst](MacroExpander& ex, const Token&) {
    if (optionalFirst) ex.readOptionalArgument();
    MacroArgument name = ex.readArgument();
    MacroArgument body = ex.readArgument();
    const Token* target = nullptr;
    for (const Token& t : name.tokens)
      if (t.isControl()) {
        target = &t;
        break;
      }
    // All arguments have been consumed by now, so giving up here leaves none of them behind in the
    // output. A name without a control token, or a body that is cut off, defines nothing.
    if (!target || body.incomplete) return TokenList{};
    TokenList tokens = lexText(u"\\bm{");
    // The body's tokens are copied as they were read; only the wrapper around them is lexed from
    // text.
    tokens.insert(tokens.end(), body.tokens.begin(), body.tokens.end());
    for (const Token& t : lexText(u"}")) tokens.push_back(t);
    ex.table().set(target->text, std::make_shared<TokenMacro>(0, std::move(tokens)));
    return TokenList{};
  });
}

// \vv{AB} gives \overrightarrow{AB}, and \vv*{AB}{i} gives \overrightarrow{AB}_{\mkern-1mu i}. The
// second argument is read only for a starred call whose first argument is complete, so the
// unstarred form never swallows the group that follows it.
MacroPtr vv() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    bool starred = star(ex);
    MacroArgument first = ex.readArgument();
    int end = first.end;
    if (!starred || first.incomplete)
      return out(cmd, end, {S(u"\\overrightarrow{"), first, S(u"}")}, &ex);
    MacroArgument second = ex.readArgument();
    end = std::max(end, second.end);
    return out(cmd, end, {S(u"\\overrightarrow{"), first, S(u"}_{\\mkern-1mu "), second, S(u"}")},
               &ex);
  });
}

}  // namespace

std::vector<std::pair<std::u16string, MacroPtr>> fallbackTable() {
  PackageTable t;
  for (const auto& n : packageMacros().names) t.add(n, packageMacros().map.at(n));
  for (const auto& n : physicsTable().names) {
    // These seven names are not taken over from physicsTable(); they get an entry here only if one
    // of the other sources adds one.
    static const std::u16string_view kept[] = {u"\\div", u"\\Re",  u"\\Im",    u"\\qty",
                                               u"\\bra", u"\\ket", u"\\braket"};
    if (std::find(std::begin(kept), std::end(kept), n) != std::end(kept)) continue;
    t.add(n, physicsTable().map.at(n));
  }
  for (const auto& n : overPhysicsFallbacks().names) t.add(n, overPhysicsFallbacks().map.at(n));
  for (const auto& n : derivativeMacros().names) t.add(n, derivativeMacros().map.at(n));

    // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
    // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // Names come without a backslash, so it is added here: the pair Span, span turns into \Span with
  // the body \operatorname{span}.
  for (auto [name, op] : fallbackOperatorNames())
    t.add(u"\\" + S(name), fixedBody(u"\\operatorname{" + S(op) + u"}"));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  // Derives the argument count from the text: a body that mentions a parameter takes one argument,
  // otherwise none. \floor uses #1 and so takes one, \percent takes none. A body that needs #2
  // can't be added through this helper.
  auto body = [&](const S& name, const S& b) {
    t.add(name, fixedBody(b, TokenMacro::highestParameter(b) > 0 ? 1 : 0));
  };
  body(u"\\E", u"\\operatorname{E}");
  body(u"\\floor", u"{\\left\\lfloor #1\\right\\rfloor}");
  body(u"\\percent", u"\\%");
  // Argument slots follow the signature: a[1] is the numerator, a[2] the optional separator and
  // a[3] the denominator. \sfrac{1}{2} gives \mathord{{}^{1}\mkern-2mu/\mkern-1mu{}_{2}}; a given
  // separator replaces the slash, in braces of its own.
  t.add(u"\\sfrac", xparse(u"o m o m", [](const Args& a) {
          Pieces r{S(u"\\mathord{{}^{"), a[1], S(u"}\\mkern-2mu")};
          if (const MacroArgument* sep = a.opt(2)) {
            add(r, {S(u"{"), *sep, S(u"}")});
          } else {
            r.push_back(S(u"/"));
          }
          add(r, {S(u"\\mkern-1mu{}_{"), a[3], S(u"}}")});
          return r;
        }));
  t.add(u"\\nicefrac", xparse(u"o m m", [](const Args& a) {
          // The option is a command applied to numerator and denominator separately: with
          // [\mathbf] the part 1 becomes \mathbf{1}. Without it the part is used bare.
          auto part = [&](const MacroArgument& x) {
            if (const MacroArgument* f = a.opt(0)) return Pieces{*f, S(u"{"), x, S(u"}")};
            return Pieces{x};
          };
          Pieces r{S(u"\\mathord{{}^{")};
          add(r, part(a[1]));
          r.push_back(S(u"}\\mkern-2mu/\\mkern-1mu{}_{"));
          add(r, part(a[2]));
          r.push_back(S(u"}}"));
          return r;
        }));
  t.add(u"\\vv", vv());
  body(u"\\wideparen", u"\\overparen{#1}");
  body(u"\\overarc", u"\\overparen{#1}");
  body(u"\\celsius", u"\\degree\\mathrm{C}");
  body(u"\\perthousand", u"\\text{\u2030}");
  body(u"\\micro", u"\\mathrm{\\mu}");
  body(u"\\ohm", u"\\Omega");
  body(u"\\qed", u"\\quad\\square");
  body(u"\\qedsymbol", u"\\square");

  static const char16_t* capitals[] = {
      u"Alpha", u"Beta",  u"Gamma",  u"Delta",   u"Epsilon", u"Zeta", u"Eta",     u"Theta",
      u"Iota",  u"Kappa", u"Lambda", u"Mu",      u"Nu",      u"Xi",   u"Omicron", u"Pi",
      u"Rho",   u"Sigma", u"Tau",    u"Upsilon", u"Phi",     u"Chi",  u"Psi",     u"Omega"};
  // The list must stay in code point order, because c advances by one per name. Rho lands on
  // 0x3A1; the next value, 0x3A2, is no letter in Unicode and is skipped, so Sigma gets 0x3A3 and
  // Omega 0x3A9.
  char16_t c = 0x391;
  for (auto n : capitals) {
    if (c == 0x3A2) ++c;
    body(u"\\mup" + S(n), u"\\mathrm{" + S(1, c++) + u"}");
  }
  // Code points are spelled out because the variants lie outside the consecutive run: varphi is
  // 0x3C6 but phi is 0x3D5, and varepsilon is 0x3B5 but epsilon is 0x3F5.
  static const std::pair<const char16_t*, char16_t> lower[] = {
      {u"alpha", 0x3B1},      {u"beta", 0x3B2},     {u"gamma", 0x3B3},    {u"delta", 0x3B4},
      {u"varepsilon", 0x3B5}, {u"zeta", 0x3B6},     {u"eta", 0x3B7},      {u"theta", 0x3B8},
      {u"iota", 0x3B9},       {u"kappa", 0x3BA},    {u"lambda", 0x3BB},   {u"mu", 0x3BC},
      {u"nu", 0x3BD},         {u"xi", 0x3BE},       {u"omicron", 0x3BF},  {u"pi", 0x3C0},
      {u"rho", 0x3C1},        {u"varsigma", 0x3C2}, {u"sigma", 0x3C3},    {u"tau", 0x3C4},
      {u"upsilon", 0x3C5},    {u"varphi", 0x3C6},   {u"chi", 0x3C7},      {u"psi", 0x3C8},
      {u"omega", 0x3C9},      {u"vartheta", 0x3D1}, {u"phi", 0x3D5},      {u"varpi", 0x3D6},
      {u"Digamma", 0x3DC},    {u"digamma", 0x3DD},  {u"varkappa", 0x3F0}, {u"varrho", 0x3F1},
      {u"varTheta", 0x3F4},   {u"epsilon", 0x3F5}};
  for (auto [n, ch] : lower) {
    S name(n);
    S prefix = name == u"Digamma" || name == u"digamma" ? u"\\up" : u"\\mup";
    body(prefix + name, u"\\mathrm{" + S(1, ch) + u"}");
  }
  for (auto n :
       {u"alpha", u"beta",     u"gamma", u"delta",  u"epsilon", u"varepsilon", u"zeta", u"eta",
        u"theta", u"vartheta", u"iota",  u"kappa",  u"lambda",  u"mu",         u"nu",   u"xi",
        u"pi",    u"varpi",    u"rho",   u"varrho", u"sigma",   u"varsigma",   u"tau",  u"upsilon",
        u"phi",   u"varphi",   u"chi",   u"psi",    u"omega"})
    body(u"\\up" + S(n), u"\\mathrm{\\" + S(n) + u"}");
  for (auto n : {u"Gamma", u"Delta", u"Theta", u"Lambda", u"Xi", u"Pi", u"Sigma", u"Upsilon",
                 u"Phi", u"Psi", u"Omega"}) {
    S lowerFirst(n);
    // The shift from upper to lower case relies on each name starting with A to Z. Gamma yields
    // \Upgamma with the body \mathrm{\Gamma}.
    lowerFirst[0] = static_cast<char16_t>(lowerFirst[0] - u'A' + u'a');
    body(u"\\Up" + lowerFirst, u"\\mathrm{\\" + S(n) + u"}");
  }
  for (auto n : {u"\\mathbbm", u"\\mathds", u"\\mathbbmss", u"\\mathbbmtt"})
    body(n, u"\\mathbb{#1}");
  t.add(u"\\bmdefine", boldMathCommand(false));
  t.add(u"\\DeclareBoldMathCommand", boldMathCommand(true));

  // The result follows the order of t.names, not that of the map; at() requires each listed name
  // to have a map entry.
  std::vector<std::pair<std::u16string, MacroPtr>> v;
  for (const auto& n : t.names) v.emplace_back(n, t.map.at(n));
  return v;
}

// Pairs of command name (no backslash) and operator body. The two can differ: \Corr prints \rho.
// The list is a function-local static, so the returned reference stays valid.
const std::vector<std::pair<const char16_t*, const char16_t*>>& fallbackOperatorNames() {
  static const std::vector<std::pair<const char16_t*, const char16_t*>> names = {
      {u"sgn", u"sgn"},         {u"lcm", u"lcm"},         {u"Var", u"Var"},
      {u"Cov", u"Cov"},         {u"adj", u"adj"},         {u"Aut", u"Aut"},
      {u"End", u"End"},         {u"id", u"id"},           {u"im", u"im"},
      {u"arsinh", u"arsinh"},   {u"arcosh", u"arcosh"},   {u"artanh", u"artanh"},
      {u"sign", u"sign"},       {u"diag", u"diag"},       {u"supp", u"supp"},
      {u"Hom", u"Hom"},         {u"Span", u"span"},       {u"arcsinh", u"arcsinh"},
      {u"arccosh", u"arccosh"}, {u"arctanh", u"arctanh"}, {u"Corr", u"\\rho"}};
  return names;
}

}  // namespace zeph::latex::pkg
