// Names, file associations and editing facts of the built-in grammars, in registration order.
#include "languages/catalog.h"

#include <cstring>

namespace zeph::highlight::lang {

namespace {

// Source lines typical of each language.
const char* const kBash[] = {R"re(^\s*(?:if|while|until)\s+\[\[?\s)re",
                             R"re(^\s*(?:fi|done|esac)\s*$)re",
                             R"re(^#!\s*/(?:usr/)?bin/(?:env\s+)?(?:ba|z|k|da)?sh\b)re",
                             R"re(^\s*(?:export|local|readonly)\s+\w+=)re",
                             R"re(^\s*\w+\(\)\s*\{\s*$)re",
                             nullptr};
// A list ends with nullptr because a catalog entry stores just a pointer to it, with no length;
// new patterns go before that terminator. The last pattern here covers %1, %~1 and %PATH%.
const char* const kBatch[] = {
    R"re(^\s*@echo\s+off\s*$)re", R"re(^\s*rem\s)re",   R"re(^\s*set\s+(?:/[ap]\s+)?\w+=)re",
    R"re(^\s*goto\s+:?\w+)re",    R"re(%~?\d|%\w+%)re", nullptr};
// The second pattern wants a built-in type, optional stars, a name and a parenthesis, as in
// "static char *next(". The \b keeps fprintf( from counting as printf(.
const char* const kC[] = {
    R"re(^\s*#\s*include\s*[<\"])re",
    R"re(^\s*(?:static\s+)?(?:int|void|char|unsigned|long|double|float)\s+\**\w+\s*\()re",
    R"re(\bprintf\s*\()re", nullptr};
// "(def" must be followed by a blank, so "(defn- valid?" counts for the defn pattern alone.
const char* const kClojure[] = {R"re(^\s*\(ns\s+[\w.-]+)re", R"re(^\s*\(defn-?\s+[\w*+!?<>=-]+)re",
                                R"re(^\s*\(def\s+)re", R"re(\(let\s+\[)re", nullptr};
// Blanks are allowed before the parenthesis, so "project (demo)" matches as well as
// "project(demo)".
const char* const kCmake[] = {R"re(^\s*cmake_minimum_required\s*\()re", R"re(^\s*project\s*\()re",
                              R"re(^\s*add_(?:executable|library)\s*\()re",
                              R"re(^\s*target_link_libraries\s*\()re", nullptr};
// Only headers without a C counterpart in name are listed: <vector> matches here, <stdio.h> does
// not. Any #include line also matches the broader pattern in kC, so the other patterns have to
// tell the two apart.
const char* const kCpp[] = {
    R"re(^\s*#\s*include\s*<(?:iostream|vector|string|memory|map)>)re",
    R"re(\bstd::\w+)re",
    R"re(^\s*(?:class|struct)\s+\w+\s*(?::\s*(?:public|private)\s+\w+)?\s*\{?\s*$)re",
    R"re(^\s*template\s*<)re",
    R"re(^\s*namespace\s+\w+\s*\{)re",
    nullptr};
// The attribute pattern accepts [Serializable] or [Route("x")] alone on a line. A plain INI
// section such as [main] fits it too, so it is weak evidence by itself.
const char* const kCsharp[] = {
    R"re(^\s*using\s+System(?:\.\w+)*;)re",
    R"re(^\s*namespace\s+[\w.]+\s*[{;]?\s*$)re",
    R"re(^\s*(?:public|private|internal)\s+(?:static\s+)?(?:partial\s+)?class\s+\w+)re",
    R"re(\bConsole\.Write(?:Line)?\s*\()re",
    R"re(^\s*\[\w+(?:\(.*\))?\]\s*$)re",
    nullptr};
// The selector pattern wants the brace at the line end. kLess and kScss repeat it word for word,
// and an nginx line "server {" satisfies it as well.
const char* const kCss[] = {R"re(^\s*[.#]?[\w-]+\s*\{\s*$)re", R"re(^\s*[\w-]+\s*:\s*[^;]+;\s*$)re",
                            R"re(^\s*@media\s)re", nullptr};
// No leading blanks are allowed, since column one carries the meaning in a diff. A bare YAML ---
// does not match, because a space and some text must follow. The counts are optional: both "@@ -1
// +1 @@" and "@@ -1,4 +1,5 @@" fit.
const char* const kDiff[] = {R"re(^(?:---|\+\+\+) \S)re",
                             R"re(^@@ -\d+(?:,\d+)? \+\d+(?:,\d+)? @@)re", nullptr};
// "FROM users" in an SQL query matches the first pattern too; the other instructions and the
// syntax line separate the two languages.
const char* const kDockerfile[] = {
    R"re(^\s*FROM\s+\S+)re", R"re(^\s*(?:RUN|COPY|ADD|WORKDIR|ENV|EXPOSE|CMD|ENTRYPOINT)\s)re",
    R"re(^\s*#\s*syntax=)re", nullptr};
// A bare "end" line is shared with Lua, Ruby and Julia, and |> with F# and R, so defmodule and
// "def run do" carry most of the distinction.
const char* const kElixir[] = {R"re(^\s*defmodule\s+[A-Z][\w.]*\s+do\s*$)re",
                               R"re(^\s*defp?\s+\w+[!?]?(?:\(.*\))?\s+do\s*$)re",
                               R"re(\|>\s*\w)re",
                               R"re(^\s*use\s+[A-Z][\w.]*)re",
                               R"re(^\s*end\s*$)re",
                               nullptr};
// The full stop in "end." keeps this apart from the bare "end" of the other lists.
const char* const kErlang[] = {R"re(^-module\(\w+\)\.)re", R"re(^-export\(\[)re",
                               R"re(^\w+\(.*\)\s*->)re", R"re(^\s*end\.\s*$)re", nullptr};
// "let rec loop" fits both this list and kOcaml. The type pattern is stricter here: the = must be
// the last thing on the line, while kOcaml lets the definition follow it.
const char* const kFsharp[] = {
    R"re(^\s*open\s+[A-Z][\w.]*\s*$)re", R"re(^\s*let\s+(?:rec\s+|inline\s+|mutable\s+)?\w+)re",
    R"re(^\s*module\s+[A-Z][\w.]*)re",   R"re(\|>\s*\w)re",
    R"re(^\s*type\s+\w+\s*=\s*$)re",     nullptr};
// The optional group takes a method receiver, so "func (s *Server) Run(" and "func main(" both
// match. "package main" must end the line, which rules out Java's "package a.b;" but not Kotlin's
// form.
const char* const kGo[] = {R"re(^package\s+\w+\s*$)re",
                           R"re(^func\s+(?:\(\w+\s+\*?\w+\)\s+)?\w+\()re",
                           R"re(^import\s+(?:\(|\"))re", R"re(:=\s)re", nullptr};
// The operation name may be absent: "query {" matches with \w* empty.
const char* const kGraphql[] = {R"re(^\s*(?:query|mutation|subscription)\s+\w*\s*[({])re",
                                R"re(^\s*type\s+\w+\s*(?:implements\s+\w+\s*)?\{)re",
                                R"re(^\s*fragment\s+\w+\s+on\s+\w+)re", R"re(^\s*schema\s*\{)re",
                                nullptr};
// println needs a blank after it, the call style without parentheses; the Kotlin and Julia lists
// look for "println(" instead.
const char* const kGroovy[] = {
    R"re(^\s*def\s+\w+\s*=)re",         R"re(^\s*(?:apply\s+plugin|plugins\s*\{))re",
    R"re(^\s*dependencies\s*\{\s*$)re", R"re(\bprintln\s)re",
    R"re(^\s*pipeline\s*\{\s*$)re",     nullptr};
// Signatures such as "area :: Double" must start in column one, so indented ones do not count.
const char* const kHaskell[] = {
    R"re(^module\s+[A-Z][\w.]*)re", R"re(^import\s+(?:qualified\s+)?[A-Z][\w.]*)re",
    R"re(^\w+\s*::\s*\S)re",        R"re(^\s*where\s*$)re",
    R"re(^data\s+[A-Z]\w*)re",      nullptr};
// Just the first quoted label is checked, so the rest of a line like resource "kind" "name" { is
// free.
const char* const kHcl[] = {
    R"re(^\s*(?:resource|data|module)\s+\"[\w-]+\")re", R"re(^\s*variable\s+\"\w+\"\s*\{)re",
    R"re(^\s*provider\s+\"\w+\"\s*\{)re", R"re(^\s*terraform\s*\{)re", nullptr};
// A blank or > must follow the tag name; without that, <header> would count as <head> and <pre> as
// <p>.
const char* const kHtml[] = {R"re(^\s*<!DOCTYPE\s+html)re", R"re(^\s*<html[\s>])re",
                             R"re(^\s*</?(?:div|head|body|script|p|span)[\s>])re", nullptr};
// A key needs a value on the same line, so "name =" does not match. These shapes are loose and
// also fit TOML, shell and makefile lines.
const char* const kIni[] = {R"re(^\s*\[[^\]]+\]\s*$)re", R"re(^\s*[\w.-]+\s*=\s*\S)re",
                            R"re(^\s*[;#])re", nullptr};
// The closing semicolon on package and import lines separates them from Kotlin. "import static
// java.lang.Math.*;" fits because the regex gives back the last dot for the \.\* part.
const char* const kJava[] = {R"re(^\s*package\s+[\w.]+;)re",
                             R"re(^\s*import\s+(?:static\s+)?[\w.]+(?:\.\*)?;)re",
                             R"re(^\s*public\s+(?:final\s+)?class\s+\w+)re",
                             R"re(\bSystem\.out\.print(?:ln)?\s*\()re",
                             R"re(^\s*@Override\s*$)re",
                             nullptr};
// The arrow has to end the line, with or without an opening brace, so "x => x + 1" is not counted.
const char* const kJavascript[] = {R"re(^\s*(?:const|let|var)\s+\w+\s*=\s*require\()re",
                                   R"re(^\s*import\s+.*\s+from\s+['\"])re",
                                   R"re(^\s*export\s+(?:default\s+)?(?:function|class|const)\b)re",
                                   R"re(\bconsole\.log\s*\()re",
                                   R"re(=>\s*\{?\s*$)re",
                                   nullptr};
// Two patterns suffice for the shape of JSON: a lone opening brace and a quoted key followed by a
// colon.
const char* const kJson[] = {R"re(^\s*\{\s*$)re", R"re(^\s*\"[^\"]+\"\s*:\s*)re", nullptr};
// The React import, "return (" and capitalised tag patterns recur in kTsx. The tag pattern also
// accepts generics: List<String> contains <String>.
const char* const kJsx[] = {R"re(^\s*import\s+React\b)re",
                            R"re(return\s*\(\s*$)re",
                            R"re(<[A-Z]\w*[\s/>])re",
                            R"re(className=)re",
                            R"re(^\s*export\s+default\s+function\s+[A-Z])re",
                            nullptr};
const char* const kJulia[] = {
    R"re(^\s*function\s+\w+[!?]?\()re", R"re(^\s*using\s+[A-Z]\w*)re", R"re(^\s*end\s*$)re",
    R"re(^\s*module\s+[A-Z]\w*)re",     R"re(\bprintln\()re",          nullptr};
// The optional type parameters let "fun <T> first(" match. "val x =" and "val x:" fit the Scala
// list equally.
const char* const kKotlin[] = {R"re(^\s*package\s+[\w.]+\s*$)re",
                               R"re(^\s*fun\s+(?:<[^>]+>\s+)?\w+\s*\()re",
                               R"re(^\s*(?:data\s+|sealed\s+)?class\s+\w+)re",
                               R"re(^\s*val\s+\w+\s*[:=])re",
                               R"re(\bprintln\()re",
                               nullptr};
const char* const kLatex[] = {R"re(^\s*\\documentclass(?:\[[^\]]*\])?\{)re",
                              R"re(^\s*\\usepackage)re", R"re(^\s*\\begin\{\w+\*?\})re",
                              R"re(^\s*\\(?:section|subsection|chapter)\*?\{)re", nullptr};
// The colon after the name admits "@width: 10px;" and rejects "@media screen".
const char* const kLess[] = {R"re(^\s*@[\w-]+\s*:\s*[^;]+;)re",
                             R"re(^\s*\.[\w-]+\s*\(.*\)\s*[;{])re", R"re(^\s*&:\w+)re",
                             R"re(^\s*[.#]?[\w-]+\s*\{\s*$)re", nullptr};
// i?pairs covers both iterators, so "for k, v in pairs(" and "for i, v in ipairs(" match.
const char* const kLua[] = {R"re(^\s*local\s+\w+\s*=)re",
                            R"re(^\s*(?:local\s+)?function\s+[\w.:]+\s*\()re",
                            R"re(^\s*end\s*$)re",
                            R"re(\brequire\s*\(?['\"])re",
                            R"re(^\s*for\s+\w+(?:\s*,\s*\w+)?\s+in\s+i?pairs\()re",
                            nullptr};
// The (?!=) keeps "CC := gcc" from being read as a target; the last pattern takes it as an
// assignment instead. Recipe lines need a real tab in column one, so spaces do not match.
const char* const kMakefile[] = {R"re(^[\w.-]+\s*:(?!=))re", R"re(^\t\S)re",
                                 R"re(^\s*\.PHONY\s*:)re", R"re(^\s*[\w.-]+\s*[:?+]?=\s*)re",
                                 nullptr};
// Headings need a blank after one to six # signs, which a shell or Python comment like "# note"
// also has.
const char* const kMarkdown[] = {R"re(^#{1,6}\s+\S)re", R"re(^```\w*\s*$)re",
                                 R"re(^\s*[-*+]\s+\S)re", R"re(\[[^\]]+\]\([^)]+\))re", nullptr};
const char* const kNasm[] = {R"re(^\s*section\s+\.\w+)re", R"re(^\s*global\s+\w+)re",
                             R"re(^\s*(?:mov|push|pop|call|ret|jmp)\s)re", R"re(^\s*\w+:\s*$)re",
                             nullptr};
const char* const kNginx[] = {R"re(^\s*server\s*\{\s*$)re", R"re(^\s*location\s+\S+\s*\{)re",
                              R"re(^\s*listen\s+\d+)re", R"re(^\s*proxy_pass\s+)re", nullptr};
// The method pattern covers "- (void)run" and "+ (NSString *)name", with the stars optional inside
// the parentheses.
const char* const kObjectivec[] = {R"re(^\s*#import\s*[<\"])re",
                                   R"re(^\s*@interface\s+\w+)re",
                                   R"re(^\s*@implementation\s+\w+)re",
                                   R"re(^\s*[-+]\s*\(\w+\s*\**\))re",
                                   R"re(@\")re",
                                   nullptr};
const char* const kOcaml[] = {
    R"re(^\s*let\s+(?:rec\s+)?\w+)re",  R"re(^\s*open\s+[A-Z]\w*)re",
    R"re(^\s*type\s+\w+\s*=)re",        R"re(^\s*match\s+.*\s+with\s*$)re",
    R"re(^\s*module\s+[A-Z]\w*\s*=)re", nullptr};
// The sigil class accepts "my $x", "my @list" and "my %h". The last pattern covers =~ /, =~ m/ and
// =~ s/.
const char* const kPerl[] = {R"re(^#!.*\bperl\b)re",     R"re(^\s*use\s+(?:strict|warnings);)re",
                             R"re(^\s*my\s+[$@%]\w+)re", R"re(^\s*sub\s+\w+\s*\{)re",
                             R"re(=~\s*[ms]?/)re",       nullptr};
// "$name =" appears in the PowerShell list too and fits Perl, so the opening tag and the method
// pattern matter more.
const char* const kPhp[] = {
    R"re(^\s*<\?php)re", R"re(^\s*namespace\s+[\w\\]+;)re",
    R"re(\$\w+\s*=)re",  R"re(^\s*(?:public|private|protected)\s+function\s+\w+)re",
    R"re(^\s*echo\s)re", nullptr};
// Verb-Noun commands such as Get-Item and operators such as "-eq " are what set this apart from
// PHP, with which it shares the assignment pattern.
const char* const kPowershell[] = {R"re(^\s*param\s*\()re",
                                   R"re(\$\w+\s*=)re",
                                   R"re(\b(?:Get|Set|New|Remove|Write)-\w+)re",
                                   R"re(^\s*function\s+[\w-]+\s*\{?)re",
                                   R"re(-(?:eq|ne|lt|gt|like|match)\s)re",
                                   nullptr};
// The field pattern fits "repeated string tags = 4;" but also a C line such as "int x = 5;". A
// map<...> field does not match, as \w+ stops at the angle bracket.
const char* const kProtobuf[] = {R"re(^\s*syntax\s*=\s*\"proto[23]\"\s*;)re",
                                 R"re(^\s*message\s+\w+\s*\{)re", R"re(^\s*package\s+[\w.]+;)re",
                                 R"re(^\s*(?:repeated\s+|optional\s+)?\w+\s+\w+\s*=\s*\d+;)re",
                                 nullptr};
// Block headers must end with their colon, with "-> int" allowed before it. The import pattern is
// loose: "import java.util.List;" satisfies it too.
const char* const kPython[] = {R"re(^\s*def\s+\w+\s*\(.*\)\s*(?:->\s*[^:]+)?:\s*$)re",
                               R"re(^\s*class\s+\w+(?:\([^)]*\))?:\s*$)re",
                               R"re(^\s*(?:from\s+[\w.]+\s+)?import\s+\w+)re",
                               R"re(^\s*if\s+__name__\s*==\s*['\"]__main__['\"]\s*:)re",
                               R"re(^\s*(?:elif|else|try|except|finally)\b.*:\s*$)re",
                               nullptr};
// A line such as "f <- function(x)" hits both the first and third patterns, so function
// definitions match twice.
const char* const kR[] = {R"re(<-\s*function\s*\()re", R"re(^\s*library\(\w+\))re",
                          R"re(\w+\s*<-\s*)re",        R"re(%>%|\|>)re",
                          R"re(^\s*#'\s*@\w+)re",      nullptr};
// The block pattern accepts "do" or "do |x|" at the line end, which Elixir's "defmodule App do"
// also meets.
const char* const kRuby[] = {R"re(^\s*def\s+(?:self\.)?\w+[!?=]?)re",
                             R"re(^\s*(?:class|module)\s+[A-Z]\w*(?:\s*<\s*[A-Z][\w:]*)?\s*$)re",
                             R"re(^\s*require(?:_relative)?\s+['\"])re",
                             R"re(\bdo\s*(?:\|[^|]*\|)?\s*$)re",
                             R"re(^\s*end\s*$)re",
                             nullptr};
// In "use std::{fmt, io};" the greedy [\w:]+ gives back the :: so the optional brace group can
// match.
const char* const kRust[] = {R"re(^\s*(?:pub\s+)?fn\s+\w+)re",
                             R"re(^\s*use\s+[\w:]+(?:::\{[^}]*\})?;)re",
                             R"re(^\s*(?:pub\s+)?(?:struct|enum|trait)\s+\w+)re",
                             R"re(^\s*impl(?:<[^>]*>)?\s+\w+)re",
                             R"re(\blet\s+mut\s+\w+)re",
                             nullptr};
// A def may be followed by a parenthesis, colon or equals sign, so "def size: Int" counts without
// a parameter list.
const char* const kScala[] = {R"re(^\s*object\s+\w+)re",
                              R"re(^\s*(?:case\s+)?class\s+\w+)re",
                              R"re(^\s*def\s+\w+(?:\[[^\]]*\])?\s*(?:\(|:|=))re",
                              R"re(^\s*import\s+[\w.]+(?:\._|\.\{)?)re",
                              R"re(^\s*val\s+\w+\s*(?::|=))re",
                              nullptr};
// $ variables, the listed @ rules and a leading & mark SCSS; the selector pattern alone says
// nothing, being shared with CSS and Less.
const char* const kScss[] = {R"re(^\s*\$[\w-]+\s*:)re",
                             R"re(^\s*@(?:mixin|include|use|forward)\s)re", R"re(^\s*&[:.\w-])re",
                             R"re(^\s*[.#]?[\w-]+\s*\{\s*$)re", nullptr};
const char* const kSolidity[] = {
    R"re(^\s*pragma\s+solidity\b)re",
    R"re(^\s*contract\s+\w+)re",
    R"re(^\s*function\s+\w+\s*\(.*\)\s*(?:public|external|internal|private))re",
    R"re(^\s*//\s*SPDX-License-Identifier:)re",
    R"re(\bmsg\.sender\b)re",
    nullptr};
const char* const kSql[] = {R"re(^\s*SELECT\s)re",
                            R"re(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s)re",
                            R"re(^\s*CREATE\s+(?:TABLE|VIEW|INDEX)\s)re",
                            R"re(^\s*(?:FROM|WHERE|GROUP\s+BY|ORDER\s+BY)\s)re", nullptr};
// The import names are limited to three Apple frameworks because a bare "import Name" line is
// common to many languages.
const char* const kSwift[] = {R"re(^\s*import\s+(?:Foundation|UIKit|SwiftUI)\s*$)re",
                              R"re(^\s*(?:public\s+|private\s+)?func\s+\w+\s*(?:<[^>]*>)?\()re",
                              R"re(^\s*(?:let|var)\s+\w+\s*:\s*\w+)re",
                              R"re(^\s*guard\s+.*\s+else\s*\{)re",
                              R"re(^\s*(?:struct|class|enum|protocol)\s+\w+)re",
                              nullptr};
// The character class excludes square brackets, so [[bin]] matches only the second pattern and
// [bin] only the first.
const char* const kToml[] = {R"re(^\s*\[[\w.\"-]+\]\s*$)re", R"re(^\s*\[\[[\w.\"-]+\]\]\s*$)re",
                             R"re(^\s*[\w.\"-]+\s*=\s*\S)re", nullptr};
// Props types and ": React." annotations are what this list adds to the markup patterns of kJsx.
const char* const kTsx[] = {R"re(^\s*import\s+React\b)re",
                            R"re(^\s*(?:interface|type)\s+\w+Props\b)re",
                            R"re(return\s*\(\s*$)re",
                            R"re(<[A-Z]\w*[\s/>])re",
                            R"re(:\s*React\.\w+)re",
                            R"re(^\s*export\s+(?:default\s+)?function\s+[A-Z]\w*\s*\()re",
                            nullptr};
const char* const kTypescript[] = {R"re(^\s*(?:export\s+)?interface\s+\w+)re",
                                   R"re(^\s*(?:export\s+)?type\s+\w+\s*=)re",
                                   R"re(:\s*(?:string|number|boolean|void)\b)re",
                                   R"re(^\s*import\s+(?:type\s+)?.*\s+from\s+['\"])re", nullptr};
// Attributes must be double-quoted and the whole tag must close, so a tag split over lines does
// not match. Plain HTML tags do.
const char* const kXml[] = {R"re(^\s*<\?xml\s)re",
                            R"re(^\s*<[\w:-]+(?:\s+[\w:-]+=\"[^\"]*\")*\s*/?>)re", nullptr};
// The second pattern takes a key that opens a nested block, or a block scalar as in "text: |-";
// the last takes a key with its value on the same line.
const char* const kYaml[] = {R"re(^---\s*$)re", R"re(^\s*[\w.-]+:\s*(?:[|>][-+]?)?\s*$)re",
                             R"re(^\s*-\s+\w+:\s)re", R"re(^\s*[\w.-]+:\s+\S)re", nullptr};
// "pub fn main(" also fits kRust, so @import and the quoted test name are the distinctive
// patterns.
const char* const kZig[] = {R"re(^\s*const\s+\w+\s*=\s*@import\()re",
                            R"re(^\s*(?:pub\s+)?fn\s+\w+\s*\()re", R"re(\btry\s+\w)re",
                            R"re(^\s*test\s+\")re", nullptr};

// name, aliases, extensions, file names, case-insensitive, line comment, block comment,
// no brackets, quotes, interpreters, content patterns
const CatalogEntry kCatalog[] = {
    {"bash", "sh shell zsh console", "sh bash zsh", "", false, "#", "", "", false, "\"'`",
     "bash sh zsh dash ksh", kBash},
    {"batch", "bat cmd dos", "bat cmd", "", true, "REM", "", "", false, "\"", "", kBatch},
    {"c", "h", "c h", "", false, "//", "/*", "*/", false, "\"'", "", kC},
    {"clojure", "clj cljs cljc edn", "clj cljs cljc edn", "", false, ";", "", "", false, "\"", "",
     kClojure},
    {"cmake", "cmakelists", "cmake", "CMakeLists.txt", false, "#", "", "", false, "\"", "", kCmake},
    {"cpp", "c++ cxx hpp cc hh", "cpp cc cxx hpp hh hxx ipp ixx", "", false, "//", "/*", "*/",
     false, "\"'", "", kCpp},
    {"csharp", "cs c#", "cs csx", "", false, "//", "/*", "*/", false, "\"'", "", kCsharp},
    {"css", "", "css", "", true, "", "/*", "*/", false, "\"'", "", kCss},
    {"dart", "", "dart", "", false, "//", "/*", "*/", false, "\"'", "", nullptr},
    {"diff", "patch", "diff patch", "", false, "", "", "", true, "", "", kDiff},
    {"dockerfile", "docker containerfile", "dockerfile", "Dockerfile Containerfile", true, "#", "",
     "", false, "\"'", "", kDockerfile},
    {"elixir", "ex exs", "ex exs heex", "mix.lock", false, "#", "", "", false, "\"'", "elixir",
     kElixir},
    {"erlang", "erl", "erl hrl escript", "rebar.config", false, "%", "", "", false, "\"'", "",
     kErlang},
    {"fsharp", "fs f#", "fs fsi fsx", "", false, "//", "(*", "*)", false, "\"", "", kFsharp},
    {"generic", "", "", "", false, "//", "/*", "*/", false, "\"'", "", nullptr},
    {"go", "golang", "go", "", false, "//", "/*", "*/", false, "\"'`", "", kGo},
    {"graphql", "gql", "graphql gql graphqls", "", false, "#", "", "", false, "\"", "", kGraphql},
    {"groovy", "gradle", "groovy gradle gvy gy gsh", "Jenkinsfile", false, "//", "/*", "*/", false,
     "\"'", "groovy", kGroovy},
    {"haskell", "hs", "hs lhs", "", false, "--", "{-", "-}", false, "\"", "", kHaskell},
    {"hcl", "terraform tf opentofu", "tf tfvars hcl", "", false, "#", "/*", "*/", false, "\"", "",
     kHcl},
    {"html", "htm xhtml vue svelte", "html htm xhtml vue svelte", "", true, "", "<!--", "-->",
     false, "\"'", "", kHtml},
    {"ini", "properties conf cfg editorconfig gitconfig", "ini cfg conf properties editorconfig",
     ".editorconfig .gitconfig gradle.properties", false, ";", "", "", false, "\"'", "", kIni},
    {"java", "jsp", "java", "", false, "//", "/*", "*/", false, "\"'", "", kJava},
    {"javascript", "js mjs cjs", "js mjs cjs", "", false, "//", "/*", "*/", false, "\"'`",
     "node deno bun", kJavascript},
    {"json", "jsonc", "json jsonc", "", false, "", "", "", false, "\"", "", kJson},
    {"jsx", "react", "jsx", "", false, "//", "/*", "*/", false, "\"'`", "", kJsx},
    {"julia", "jl", "jl", "", false, "#", "#=", "=#", false, "\"'", "julia", kJulia},
    {"kotlin", "kt kts", "kt kts", "", false, "//", "/*", "*/", false, "\"'", "kotlin", kKotlin},
    {"latex", "tex", "tex sty cls ltx bib", "", false, "%", "", "", false, "", "", kLatex},
    {"less", "", "less", "", true, "//", "/*", "*/", false, "\"'", "", kLess},
    {"lua", "luau", "lua luau rockspec", "", false, "--", "--[[", "]]", false, "\"'", "lua luajit",
     kLua},
    {"makefile", "make mk mak", "mk mak", "Makefile GNUmakefile makefile", false, "#", "", "",
     false, "\"'", "", kMakefile},
    {"markdown", "md mkdown mkd", "md markdown mkd", "", false, "", "<!--", "-->", false, "`", "",
     kMarkdown},
    {"nasm", "asm x86asm assembly", "asm nasm s", "", true, ";", "", "", false, "\"'`", "", kNasm},
    {"nginx", "nginxconf", "", "nginx.conf", false, "#", "", "", false, "\"'", "", kNginx},
    {"objectivec", "objc objective-c obj-c objectivecpp objc++", "m mm", "", false, "//", "/*",
     "*/", false, "\"'", "", kObjectivec},
    {"ocaml", "ml", "ml mli", "", false, "", "(*", "*)", false, "\"", "", kOcaml},
    {"perl", "pl pm", "pl pm t psgi", "", false, "#", "", "", false, "\"'`", "perl", kPerl},
    {"php", "php8 phtml", "php phtml php8 php7", "", false, "//", "/*", "*/", false, "\"'", "php",
     kPhp},
    {"plaintext", "text txt plain", "txt", "", false, "", "", "", true, "", "", nullptr},
    {"powershell", "ps1 pwsh ps posh", "ps1 psm1 psd1", "", true, "#", "<#", "#>", false, "\"'",
     "pwsh powershell", kPowershell},
    {"protobuf", "proto", "proto", "", false, "//", "/*", "*/", false, "\"'", "", kProtobuf},
    {"python", "py py3 gyp", "py pyw pyi", "", false, "#", "", "", false, "\"'", "python python3",
     kPython},
    {"r", "rscript splus", "r rprofile", ".Rprofile", false, "#", "", "", false, "\"'`", "Rscript",
     kR},
    {"ruby", "rb jruby podfile gemfile", "rb rake gemspec podspec ru rbw thor",
     "Gemfile Rakefile Podfile Fastfile Brewfile Appfile Matchfile Pluginfile Vagrantfile "
     "Guardfile Dangerfile Berksfile Capfile",
     false, "#", "", "", false, "\"'`", "ruby jruby rake", kRuby},
    {"rust", "rs", "rs", "", false, "//", "/*", "*/", false, "\"", "", kRust},
    {"scala", "sc", "scala sc sbt", "", false, "//", "/*", "*/", false, "\"'", "", kScala},
    {"scss", "sass", "scss", "", true, "//", "/*", "*/", false, "\"'", "", kScss},
    {"solidity", "sol", "sol", "", false, "//", "/*", "*/", false, "\"'", "", kSolidity},
    {"sql", "postgresql postgres mysql sqlite plsql tsql", "sql", "", true, "--", "/*", "*/", false,
     "\"'", "", kSql},
    {"swift", "", "swift", "", false, "//", "/*", "*/", false, "\"", "swift", kSwift},
    {"toml", "", "toml", "Cargo.lock Pipfile poetry.lock", false, "#", "", "", false, "\"'", "",
     kToml},
    {"tsx", "", "tsx", "", false, "//", "/*", "*/", false, "\"'`", "", kTsx},
    {"typescript", "ts mts cts", "ts mts cts", "", false, "//", "/*", "*/", false, "\"'`",
     "ts-node tsx", kTypescript},
    {"xml", "svg plist xsd xsl rss atom", "xml svg plist xsd xsl xslt rss", "", false, "", "<!--",
     "-->", false, "\"'", "", kXml},
    {"yaml", "yml", "yaml yml", "", false, "#", "", "", false, "\"'", "", kYaml},
    {"zig", "", "zig zon", "", false, "//", "", "", false, "\"'", "", kZig},
};

}  // namespace

// Rows are scanned in order and compared by exact, case-sensitive primary name: "bash" finds its
// row, while the alias "sh" gives nullptr. The name must not be null, since strcmp reads it. The
// result points into the static table, so callers do not free it and may keep it.
const CatalogEntry* catalogEntry(const char* name) {
  for (const auto& e : kCatalog) {
    // Binding e by reference is what makes &e the address of the table row; a by-value loop
    // variable would leave the caller with a dangling pointer.
    if (std::strcmp(e.name, name) == 0) return &e;
  }
  // Callers have to test for this before using the result.
  return nullptr;
}

// The count comes from the array itself, so adding a row needs no second edit. The division works
// only here, where kCatalog is still an array and not a pointer; the cast turns the unsigned size
// into the int that index loops use.
int catalogSize() {
  return static_cast<int>(sizeof(kCatalog) / sizeof(kCatalog[0]));
}

// The index is used as given, so i must run from 0 to catalogSize() - 1. Positions follow the
// order of the rows, so inserting a row shifts those after it; look entries up by name where a
// stable key is needed. Some rows, such as dart and plaintext, hold nullptr instead of a pattern
// list, so test that pointer before walking the list.
const CatalogEntry& catalogAt(int i) {
  return kCatalog[i];
}

}  // namespace zeph::highlight::lang
