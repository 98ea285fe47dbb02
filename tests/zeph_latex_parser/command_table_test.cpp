/*
 * Ties the parser's command table to a list of sample formulas, so that a command cannot be added
 * without an example that parses. One test parses every row and compares tree and codes; another
 * walks the table and searches the row sources for each name. Both depend on kRows: the search
 * proves only that a name occurs, the parse proves what it yields. The remaining tests fix the
 * table's size and order, its exact lookup, and how commands behave in text and in math. A new
 * command therefore needs a row, new totals and perhaps new positions.
 */
#include <gtest/gtest.h>

#include <set>

#include "parse_helpers.h"
#include "parser/latex_parser.h"

namespace zeph::latex::testing {
namespace {

// Each command of the table appears in at least one of these rows.
const Case kRows[] =
    {
        {R"~(\frac12\dfrac12\tfrac12)~",
         R"~((frac num:(sym text="1" atom="ord") den:(sym text="2" atom="ord")) (frac style="display" num:(sym text="1" atom="ord") den:(sym text="2" atom="ord")) (frac style="text" num:(sym text="1" atom="ord") den:(sym text="2" atom="ord")))~",
         ""},
        {R"~(\cfrac[l]{a}{b})~",
         R"~((frac style="display" continued align="l" num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
         ""},
        {R"~(\binom ab\dbinom ab\tbinom ab)~",
         R"~((frac nobar left="(" right=")" num:(sym text="a" atom="ord") den:(sym text="b" atom="ord")) (frac nobar left="(" right=")" style="display" num:(sym text="a" atom="ord") den:(sym text="b" atom="ord")) (frac nobar left="(" right=")" style="text" num:(sym text="a" atom="ord") den:(sym text="b" atom="ord")))~",
         ""},
        {R"~(\genfrac(]{1pt}{2}{a}{b})~",
         R"~((frac bar=1pt left="(" right="]" style="script" num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
         ""},
        {R"~(\sqrt[3]{x}\root 3\of x)~",
         R"~((sqrt index:(row (sym text="3" atom="ord")) body:(row braced (sym text="x" atom="ord"))) (sqrt index:(row braced (sym text="3" atom="ord")) body:(sym text="x" atom="ord")))~",
         ""},
        {R"~(\operatorname{f}\operatornamewithlimits{g}\mathop{x})~",
         R"~((op cmd="\\operatorname" (row braced (sym text="f" atom="ord"))) (op defaultLimits cmd="\\operatornamewithlimits" (row braced (sym text="g" atom="ord"))) (op symbol defaultLimits cmd="\\mathop" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\mathord{x}\mathbin{x}\mathrel{x}\mathopen{x}\mathclose{x}\mathpunct{x}\mathinner{x})~",
         R"~((class atom="ord" (row braced (sym text="x" atom="ord"))) (class atom="bin" (row braced (sym text="x" atom="ord"))) (class atom="rel" (row braced (sym text="x" atom="ord"))) (class atom="open" (row braced (sym text="x" atom="ord"))) (class atom="close" (row braced (sym text="x" atom="ord"))) (class atom="punct" (row braced (sym text="x" atom="ord"))) (class atom="inner" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\limits)~", R"~((error code="limitsWithoutOperator" raw="\\limits"))~",
         "limitsWithoutOperator"},
        {R"~(\nolimits\displaylimits)~",
         R"~((error code="limitsWithoutOperator" raw="\\nolimits"))~",
         "limitsWithoutOperator limitsWithoutOperator"},
        {R"~(\not<\left(x\right))~",
         R"~((sym text="≮" atom="rel" cmd="\\not<") (leftright left="(" right=")" (row (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\big(\bigl(\bigr)\bigm|\Big(\Bigl(\Bigr)\Bigm|)~",
         R"~((delimsize delim="(" size=1 atom="ord") (delimsize delim="(" size=1 atom="open") (delimsize delim=")" size=1 atom="close") (delimsize delim="∣" size=1 atom="rel") (delimsize delim="(" size=2 atom="ord") (delimsize delim="(" size=2 atom="open") (delimsize delim=")" size=2 atom="close") (delimsize delim="∣" size=2 atom="rel"))~",
         ""},
        {R"~(\bigg(\biggl(\biggr)\biggm|\Bigg(\Biggl(\Biggr)\Biggm|)~",
         R"~((delimsize delim="(" size=3 atom="ord") (delimsize delim="(" size=3 atom="open") (delimsize delim=")" size=3 atom="close") (delimsize delim="∣" size=3 atom="rel") (delimsize delim="(" size=4 atom="ord") (delimsize delim="(" size=4 atom="open") (delimsize delim=")" size=4 atom="close") (delimsize delim="∣" size=4 atom="rel"))~",
         ""},
        {R"~(\overline{x}\underline{x}\overset{a}{b}\underset{a}{b}\stackrel{a}{b})~",
         R"~((overline (row braced (sym text="x" atom="ord"))) (underline (row braced (sym text="x" atom="ord"))) (overunder over:(row braced (sym text="a" atom="ord")) base:(row braced (sym text="b" atom="ord"))) (overunder base:(row braced (sym text="b" atom="ord")) under:(row braced (sym text="a" atom="ord"))) (overunder atom="rel" over:(row braced (sym text="a" atom="ord")) base:(row braced (sym text="b" atom="ord"))))~",
         ""},
        {R"~(\substack{a\\b}\sideset{_a}{^b}\sum\prescript{a}{b}{X})~",
         R"~((array env="\\substack" kind="substack" style="script" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))) (scripts presub:(sym text="a" atom="ord") base:(op symbol defaultLimits limits="limits" cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")) sup:(sym text="b" atom="ord")) (scripts presub:(row braced (sym text="b" atom="ord")) presup:(row braced (sym text="a" atom="ord")) base:(row braced (sym text="X" atom="ord"))))~",
         ""},
        {R"~(\boxed{x}\fbox{x}\colorbox{red}{x}\fcolorbox{red}{blue}{x})~",
         R"~((enclose notation="box" cmd="\\boxed" pad=0pt rule=0pt (style style="display" (row braced (sym text="x" atom="ord")))) (enclose notation="box" cmd="\\fbox" pad=0pt rule=0pt (textgroup (row braced (text text="x")))) (enclose notation="" bg=#ff0000 cmd="\\colorbox" pad=0pt rule=0pt (textgroup (row braced (text text="x")))) (enclose notation="box" bg=#0000ff border=#ff0000 cmd="\\fcolorbox" pad=0pt rule=0pt (textgroup (row braced (text text="x")))))~",
         ""},
        {R"~(\cancel{x}\bcancel{x}\xcancel{x}\sout{x}\cancelto{0}{x})~",
         R"~((enclose notation="updiagonalstrike" cmd="\\cancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="downdiagonalstrike" cmd="\\bcancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="downdiagonalstrike,updiagonalstrike" cmd="\\xcancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="horizontalstrike" cmd="\\sout" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="updiagonalarrow" cmd="\\cancelto" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(row braced (sym text="0" atom="ord"))))~",
         ""},
        {R"~(\skew{2}{\hat}{A}\multirow{2}{*}{x}\cramped{x}\smashoperator{\sum})~",
         R"~((accent accent="^" cmd="\\hat" skew=2.0 (row braced (sym text="A" atom="ord"))) (multirow count=2 (textgroup (row braced (text text="x")))) (style cramped (row braced (sym text="x" atom="ord"))) (row (op symbol defaultLimits cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum"))))~",
         ""},
        {R"~(\leftroot{1}\uproot{2}\slashed{x}\centernot{x}\notaccent{x})~",
         R"~((space width=1mu cmd="\\leftroot") (space width=2mu cmd="\\uproot") (enclose notation="slash" cmd="\\slashed" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="slash" cmd="\\centernot" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="slash" cmd="\\notaccent" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\angl{x}\phase{x}\longdiv{x}\textcircled{a}\enclose{circle}{x})~",
         R"~((enclose notation="actuarial" cmd="\\angl" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="phasorangle" cmd="\\phase" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="longdiv" cmd="\\longdiv" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="circle" cmd="\\textcircled" pad=0pt rule=0pt (textgroup (row braced (text text="a")))) (enclose notation="circle" cmd="\\enclose" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\bbox[red]{x}\centerOver{=}{/}\phantom{x}\hphantom{x}\vphantom{x}\smash[t]{x})~",
         R"~((enclose notation="" bg=#ff0000 cmd="\\bbox" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (class atom="rel" (enclose notation="overprint" cmd="\\centerOver" pad=0pt rule=0pt (row braced (sym text="=" atom="rel")) to:(row braced (sym text="/" atom="ord")))) (phantom width height (row braced (sym text="x" atom="ord"))) (phantom width (row braced (sym text="x" atom="ord"))) (phantom height (row braced (sym text="x" atom="ord"))) (smash height (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\llap{x}\rlap{x}\clap{x}\mathllap{x}\mathrlap{x}\mathclap{x})~",
         R"~((lap side="left" (textgroup (row braced (text text="x")))) (lap side="right" (textgroup (row braced (text text="x")))) (lap side="center" (textgroup (row braced (text text="x")))) (lap side="left" (row braced (sym text="x" atom="ord"))) (lap side="right" (row braced (sym text="x" atom="ord"))) (lap side="center" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\reflectbox{x}\mathreflectbox{x}\raisebox{1pt}{x}\raise1pt{x}\lower1pt{x}\vcenter{x}\rule{1pt}{2pt})~",
         R"~((reflect command="\\reflectbox" (textgroup (row braced (text text="x")))) (reflect command="\\mathreflectbox" (row braced (sym text="x" atom="ord"))) (raise shift=1pt (textgroup (row braced (text text="x")))) (raise shift=1pt (row braced (sym text="x" atom="ord"))) (raise shift=-1pt (row braced (sym text="x" atom="ord"))) (vcenter (row braced (sym text="x" atom="ord"))) (rule width=1pt height=2pt shift=0pt))~",
         ""},
        {R"~(\text{a}\textrm{a}\textsf{a}\texttt{a}\textnormal{a}\textbf{a}\textmd{a}\textit{a})~",
         R"~((textgroup cmd="\\text" (row braced (text text="a"))) (font font="textrm" (row (textgroup cmd="\\textrm" (row braced (text text="a"))))) (font font="textsf" (row (textgroup cmd="\\textsf" (row braced (text text="a"))))) (font font="texttt" (row (textgroup cmd="\\texttt" (row braced (text text="a"))))) (font font="textnormal" (row (textgroup cmd="\\textnormal" (row braced (text text="a"))))) (font font="textbf" (row (textgroup cmd="\\textbf" (row braced (text text="a"))))) (font font="textmd" (row (textgroup cmd="\\textmd" (row braced (text text="a"))))) (font font="textit" (row (textgroup cmd="\\textit" (row braced (text text="a"))))))~",
         ""},
        {R"~(\textsl{a}\textup{a}\textsc{a}\emph{a}\mbox{a}\intertext{a}\shortintertext{a}\hbox{a})~",
         R"~((font font="textsl" (row (textgroup cmd="\\textsl" (row braced (text text="a"))))) (font font="textup" (row (textgroup cmd="\\textup" (row braced (text text="a"))))) (font font="textsc" (row (textgroup cmd="\\textsc" (row braced (text text="a"))))) (font font="emph" (row (textgroup cmd="\\emph" (row braced (text text="a"))))) (textgroup cmd="\\mbox" (row braced (text text="a"))) (textgroup cmd="\\intertext" (row braced (text text="a"))) (textgroup cmd="\\shortintertext" (row braced (text text="a"))) (textgroup cmd="\\hbox" (row braced (text text="a"))))~",
         ""},
        {R"~(\(x\)\[y\])~",
         R"~((row (sym text="x" atom="ord")) (style style="display" (row (sym text="y" atom="ord"))))~",
         "~displayMathInMath"},
        {R"~(\vbox{a}\vtop{b}\moveleft1pt{x}\moveright1pt{x})~", R"~((array env="\\vbox" kind="array" cols="@{(row)}l@{(row)}" pos="b" (tr (row (textgroup (row (text text="a")))))) (array env="\\vtop" kind="array" cols="@{(row)}l@{(row)}" pos="t" (tr (row (textgroup (row (text text="b")))))) (row (space width=-1pt cmd="\\hspace") (row braced (sym text="x" atom="ord")) (space width=1pt cmd="\\hspace")) (row (space width=1pt cmd="\\hspace") (row braced (sym text="x" atom="ord")) (space width=-1pt cmd="\\hspace")))~",
         ""},
        {R"~(\mathrm{x}\mathit{x}\mathbf{x}\mathsf{x}\mathtt{x}\mathcal{x}\mathscr{x}\mathfrak{x}\mathbb{x}\mathnormal{x}\boldsymbol{x}\pmb{x})~",
         R"~((font font="mathrm" (row braced (sym text="x" atom="ord"))) (font font="mathit" (row braced (sym text="x" atom="ord"))) (font font="mathbf" (row braced (sym text="x" atom="ord"))) (font font="mathsf" (row braced (sym text="x" atom="ord"))) (font font="mathtt" (row braced (sym text="x" atom="ord"))) (font font="mathcal" (row braced (sym text="x" atom="ord"))) (font font="mathscr" (row braced (sym text="x" atom="ord"))) (font font="mathfrak" (row braced (sym text="x" atom="ord"))) (font font="mathbb" (row braced (sym text="x" atom="ord"))) (font font="mathnormal" (row braced (sym text="x" atom="ord"))) (font font="boldsymbol" (row (sym text="x" atom="ord"))) (font font="pmb" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\mathsfit{x}\mathbfit{x}\mathup{x}\mathbfup{x}\mathsfup{x}\mathbfsf{x}\mathbfsfup{x}\mathbfsfit{x}\mathbfcal{x}\mathbfscr{x}\mathbffrak{x}\mathbbit{x})~",
         R"~((font font="mathsfit" (row braced (sym text="x" atom="ord"))) (font font="mathbfit" (row braced (sym text="x" atom="ord"))) (font font="mathup" (row braced (sym text="x" atom="ord"))) (font font="mathbfup" (row braced (sym text="x" atom="ord"))) (font font="mathsfup" (row braced (sym text="x" atom="ord"))) (font font="mathbfsf" (row braced (sym text="x" atom="ord"))) (font font="mathbfsfup" (row braced (sym text="x" atom="ord"))) (font font="mathbfsfit" (row braced (sym text="x" atom="ord"))) (font font="mathbfcal" (row braced (sym text="x" atom="ord"))) (font font="mathbfscr" (row braced (sym text="x" atom="ord"))) (font font="mathbffrak" (row braced (sym text="x" atom="ord"))) (font font="mathbbit" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\symup{x}\symrm{x}\symit{x}\symbf{x}\symbfup{x}\symbfit{x}\symsf{x}\symsfup{x}\symsfit{x}\symbfsf{x}\symbfsfup{x}\symbfsfit{x})~", R"~((font font="symup" (row braced (sym text="x" atom="ord"))) (font font="symrm" (row braced (sym text="x" atom="ord"))) (font font="symit" (row braced (sym text="x" atom="ord"))) (font font="symbf" (row braced (sym text="x" atom="ord"))) (font font="symbfup" (row braced (sym text="x" atom="ord"))) (font font="symbfit" (row braced (sym text="x" atom="ord"))) (font font="symsf" (row braced (sym text="x" atom="ord"))) (font font="symsfup" (row braced (sym text="x" atom="ord"))) (font font="symsfit" (row braced (sym text="x" atom="ord"))) (font font="symbfsf" (row braced (sym text="x" atom="ord"))) (font font="symbfsfup" (row braced (sym text="x" atom="ord"))) (font font="symbfsfit" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\symtt{x}\symbb{x}\symbbit{x}\symcal{x}\symbfcal{x}\symscr{x}\symbfscr{x}\symfrak{x}\symbffrak{x}\symnormal{x}\symliteral{x})~",
         R"~((font font="symtt" (row braced (sym text="x" atom="ord"))) (font font="symbb" (row braced (sym text="x" atom="ord"))) (font font="symbbit" (row braced (sym text="x" atom="ord"))) (font font="symcal" (row braced (sym text="x" atom="ord"))) (font font="symbfcal" (row braced (sym text="x" atom="ord"))) (font font="symscr" (row braced (sym text="x" atom="ord"))) (font font="symbfscr" (row braced (sym text="x" atom="ord"))) (font font="symfrak" (row braced (sym text="x" atom="ord"))) (font font="symbffrak" (row braced (sym text="x" atom="ord"))) (font font="symnormal" (row braced (sym text="x" atom="ord"))) (font font="symliteral" (row braced (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\Bbb{R}\bold{x}\frak{g}\bm{x})~",
         R"~((font font="mathbb" (row braced (sym text="R" atom="ord"))) (font font="mathbf" (row braced (sym text="x" atom="ord"))) (font font="mathfrak" (row braced (sym text="g" atom="ord"))) (font font="boldsymbol" (row (sym text="x" atom="ord"))))~",
         ""},
        {R"~(\textcolor{red}{x}\mathchoice{a}{b}{c}{d})~",
         R"~((color color=#ff0000 (row braced (sym text="x" atom="ord"))) (mathchoice d:(row braced (sym text="a" atom="ord")) t:(row braced (sym text="b" atom="ord")) s:(row braced (sym text="c" atom="ord")) ss:(row braced (sym text="d" atom="ord"))))~",
         ""},
        {R"~(\text{\color{red}x})~",
         R"~((textgroup cmd="\\text" (row braced (color color=#ff0000 (row (text text="x"))))))~",
         ""},
        {R"~(\,\:\>\;\!\negmedspace\negthickspace\quad\qquad\enspace\enskip)~",
         R"~((space width=3mu cmd="\\,") (space width=4mu cmd="\\:") (space width=4mu cmd="\\>") (space width=5mu cmd="\\;") (space width=-3mu cmd="\\!") (space width=-4mu cmd="\\negmedspace") (space width=-5mu cmd="\\negthickspace") (space width=1em cmd="\\quad") (space width=2em cmd="\\qquad") (space width=0.5em cmd="\\enspace") (space width=0.5em cmd="\\enskip"))~",
         ""},
        {R"~(\ \space\nobreakspace\hspace{1pt}\vspace{1pt})~",
         R"~((space kind="interword" cmd="\\ ") (space kind="interword" cmd="\\space") (space kind="nonBreaking" cmd="\\nobreakspace") (space width=1pt cmd="\\hspace") (space width=1pt cmd="\\vspace"))~",
         ""},
        {R"~(\hfill\hfil\dotfill\hrulefill\downbracefill\upbracefill\hss\hfilll\hfilneg\rightarrowfill\leftarrowfill)~",
         R"~((space width=1em cmd="\\hfill") (space width=1em cmd="\\hfil") (space width=1em cmd="\\dotfill") (space width=1em cmd="\\hrulefill") (space width=1em cmd="\\downbracefill") (space width=1em cmd="\\upbracefill") (space width=0em cmd="\\hss") (space width=1em cmd="\\hfilll") (space width=0em cmd="\\hfilneg") (space width=1em cmd="\\rightarrowfill") (space width=1em cmd="\\leftarrowfill"))~",
         ""},
        {R"~(\hskip1pt\kern1pt\mkern1mu\mskip1mu\vskip1pt\vrule\hrule\vline)~",
         R"~((space width=1pt cmd="\\hskip") (space width=1pt cmd="\\kern") (space width=1mu cmd="\\mkern") (space width=1mu cmd="\\mskip") (space width=1pt cmd="\\vspace") (rule width=0.4pt height=1em shift=-0.25em) (rule width=1em height=0.4pt shift=0pt) (rule width=0.4pt height=1.2em shift=-0.36em))~",
         ""},
        {R"~(a\*b\-c\nonscript\relax\/\@ d)~",
         R"~((sym text="a" atom="ord") (break penalty=700 cmd="\\*") (sym text="b" atom="ord") (sym text="c" atom="ord") (sym text="d" atom="ord"))~",
         ""},
        {R"~(a\ b\allowbreak\nobreak\penalty5\linebreak\nolinebreak)~", R"~((sym text="a" atom="ord") (space kind="interword" cmd="\\ ") (sym text="b" atom="ord") (break penalty=0 cmd="\\allowbreak") (break penalty=10000 cmd="\\nobreak") (break penalty=5 cmd="\\penalty") (break penalty=-10000 cmd="\\linebreak") (break penalty=10000 cmd="\\nolinebreak"))~",
         ""},
        {R"~(\text{a\par b})~", R"~((textgroup cmd="\\text" (row braced (text text="a b"))))~", ""},
        {R"~(\begingroup x\endgroup\tag{1})~", R"~((row (sym text="x" atom="ord")))~", ""},
        {R"~(x\eqno(2))~", R"~((sym text="x" atom="ord"))~", ""},
        {R"~(x\leqno(2))~", R"~((sym text="x" atom="ord"))~", ""},
        {R"~(\newtagform{a}{[}{]}\renewtagform{a}{<}{>}\usetagform{a}\label{l}\ref{l}\eqref{l}\notag\nonumber)~",
         R"~((ref name="l") (ref name="l" eq))~", ""},
        {R"~(\href{u}{x}\url{u}\htmlClass{c}{x}\htmlId{i}{x}\htmlStyle{s}{x}\htmlData{d}{x}\class{c}{x}\cssId{i}{x}\style{s}{x})~",
         R"~((row braced (sym text="x" atom="ord")) (textgroup (row (font font="texttt" (row (text text="u"))))) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")) (row braced (sym text="x" atom="ord")))~",
         "~untrusted ~untrusted ~untrusted ~untrusted ~untrusted ~untrusted ~untrusted ~untrusted "
         "~untrusted"},
        {R"~(\includegraphics{a.png})~",
         R"~((error code="untrusted" raw="\\includegraphics{a.png}"))~", "~untrusted"},
        {R"~(\begin{foo}x\end{foo})~",
         R"~((array env="foo" kind="gathered" (tr (row (sym text="x" atom="ord")))))~",
         "unknownEnvironment"},
        {R"~(\noalign{x}\count1=2\dimen1=2pt\skip1=2pt\muskip1=2mu\toks1={a})~",
         R"~((error code="misplacedNoalign" raw="\\noalign"))~", "misplacedNoalign"},
        {R"~(\matrix{a}\pmatrix{a}\bordermatrix{a}\cases{a}\displaylines{a}\eqalignno{a}\leqalignno{a}\oalign{a}\ooalign{a\cr b})~",
         R"~((array env="\\matrix" kind="matrix" (tr (row (sym text="a" atom="ord")))) (array env="\\pmatrix" kind="matrix" left="(" right=")" (tr (row (sym text="a" atom="ord")))) (array env="\\bordermatrix" kind="matrix" (tr (row (sym text="a" atom="ord")))) (array env="\\cases" kind="cases" cols="ll" left="{" (tr (row (sym text="a" atom="ord")))) (array env="\\displaylines" kind="gathered" cols="c" (tr (row (sym text="a" atom="ord")))) (array env="\\eqalignno" kind="aligned" (tr (row (sym text="a" atom="ord")))) (array env="\\leqalignno" kind="aligned" (tr (row (sym text="a" atom="ord")))) (array env="\\oalign" kind="array" cols="@{(row)}l@{(row)}" pos="t" (tr (row (textgroup (row (text text="a")))))) (enclose notation="overprint" cmd="\\ooalign" pad=0pt rule=0pt (row (textgroup (row (text text="a")))) to:(row (textgroup (row (text text="b"))))))~",
         ""},
        {R"~(\hline\hdashline\cline{1-2}\multicolumn{1}{c}{x})~",
         R"~((error code="misplacedRule" raw="\\hline") (error code="misplacedRule" raw="\\hdashline") (error code="misplacedRule" raw="\\cline") (multicolumn count=1 cols="c" (row braced (sym text="x" atom="ord"))))~",
         "misplacedRule misplacedRule misplacedRule"},
        {R"~(\APLnot{x}\APLcirc{x}\APLvert{x}\hdotsfor{2}\cellcolor{red}\rowcolor{red})~",
         R"~((enclose notation="overprint" cmd="\\APLnot" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(sym text="∼" atom="rel")) (enclose notation="overprint" cmd="\\APLcirc" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(sym text="∘" atom="bin")) (enclose notation="overprint" cmd="\\APLvert" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(sym text="|" atom="ord")) (multicolumn count=2 cols="c" (space width=1em cmd="\\hdotsfor")) (cellcolor color=#ff0000) (cellcolor color=#ff0000 row))~",
         ""},
        {R"~(a\ b)~",
         R"~((sym text="a" atom="ord") (space kind="interword" cmd="\\ ") (sym text="b" atom="ord"))~",
         ""},
};

// Rows group related commands, so one parse also shows that they do not disturb their neighbours.
// Arguments appear in both forms: \frac12 takes the single tokens 1 and 2, while a braced argument
// prints as a row marked braced. Several commands share one node and differ only in an attribute,
// as \frac, \dfrac and \tfrac do in their style. Others are stored under another name: \Bbb prints
// as mathbb, and \vskip prints with the command \vspace.
TEST(CommandTable, EveryEntryParsesInARow) {
  // The checks below are EXPECT and not ASSERT, so one bad row does not hide the others. The
  // source is added to each message because the loop gives no other hint of which row failed.
  for (const auto& c : kRows) {
    // Tree and codes are both taken from this one result, so they describe the same run.
    auto r = parse(c.source);
    // The tree is compared as text, so attribute names, their order and the spacing all count, and
    // a change to the dump format breaks many rows at once. Some commands expand into several
    // nodes: \moveleft1pt{x} is a space of -1pt, the box, and a space of 1pt, so the total width
    // is unchanged. Others, such as \label, \tag and the register assignments, leave no node, and
    // only the missing entry in the tree shows that they were consumed.
    EXPECT_EQ(dumpRoot(r), c.tree) << c.source;
    // Codes form one string separated by spaces, with repeats kept: three misplaced rules give the
    // same code three times. This check is needed besides the tree, since \nolimits\displaylimits
    // prints a single error node but must report two codes. The nine link and attribute commands
    // likewise give nine codes while their contents stay in the tree. A leading ~ belongs to the
    // expected string and must match as well.
    EXPECT_EQ(codes(r), c.codes) << c.source;
  }
}

// Guards the table from two sides: the totals catch a command that was dropped, added or entered
// twice, and the search catches one that has no sample row. Both totals of 263 have to change
// together when a command is added.
TEST(CommandTable, SizeAndCoverage) {
  const auto& entries = commandTable().entries;
  EXPECT_EQ(entries.size(), 263u);
  // A set keeps one copy of each name. If a name were entered twice, entries would still count 263
  // but the set only 262, and the lookup could reach just one of the two.
  std::set<std::u16string> names;
  for (const auto& [name, entry] : entries) names.insert(name);
  EXPECT_EQ(names.size(), 263u);
  // The infix commands are kept apart from the table. They are only counted here, and the search
  // below does not ask for rows that use them.
  EXPECT_EQ(infixCommands().size(), 9u);
  for (const auto& [name, entry] : entries) {
    // Reset for each name. Once true it stays true, because the innermost loop tests it before
    // every pass and is then skipped for the remaining rows.
    bool found = false;
    for (const auto& c : kRows) {
      // Table names are UTF-16, so the source is converted before the search. The rows are raw
      // strings, so each command stands there with a single backslash, just as in the names.
      std::u16string s = u16(c.source);
      // Every occurrence has to be tried, not only the first. Looking for \hfil in
      // "\hfill\hfil\dotfill", the hit at 0 ends before another l and is refused; the search goes
      // on from 1, finds the hit at 6, and that one is followed by a backslash.
      for (std::size_t at = s.find(name); at != std::u16string::npos && !found;
           at = s.find(name, at + 1)) {
        // A control word must not continue with another letter.
        std::size_t after = at + name.size();
        // Position 0 is the backslash, so position 1 decides: a letter makes a control word,
        // anything else a control symbol. The size test comes first so that a name of one unit is
        // simply no word.
        bool word = name.size() > 1 &&
                    ((name[1] >= u'a' && name[1] <= u'z') || (name[1] >= u'A' && name[1] <= u'Z'));
        // A name that ends the source has nothing after it. In the row that is just \limits, after
        // is 7 and so is the size, so the character is not read and the hit counts.
        bool letterAfter = after < s.size() && ((s[after] >= u'a' && s[after] <= u'z') ||
                                                (s[after] >= u'A' && s[after] <= u'Z'));
        // The letter rule applies to control words alone. A control symbol such as \, is complete
        // after one character, so a letter right behind it, as in a\*b, does not spoil the match.
        if (!(word && letterAfter)) found = true;
      }
    }
    // Checked once per name after all rows were searched, so a single run lists every command that
    // still lacks a row.
    EXPECT_TRUE(found) << utf8(name);
  }
}

// Positions are part of what is tested here, because the entries keep the order in which they were
// put in. A command inserted before \big moves both middle positions up by one, and these numbers
// must then follow.
TEST(CommandTable, InsertionOrderStartsWithFractionsAndLoopsExpandInPlace) {
  const auto& e = commandTable().entries;
  EXPECT_EQ(e[0].first, u"\\frac");
  // The sized delimiters fill positions 25 to 40. That is 16 places: four sizes, \big to \Bigg,
  // times four forms, plain, l, r and m. Had they been appended after the other entries, \Biggm
  // would not stand at 40.
  EXPECT_EQ(e[25].first, u"\\big");
  EXPECT_EQ(e[40].first, u"\\Biggm");
  // Pins the end of the table, so a command added after \rowcolor needs a change here as well.
  EXPECT_EQ(e.back().first, u"\\rowcolor");
  // Lookups are exact.
  EXPECT_FALSE(commandTable().find(u"\\Frac"));
  // The failed lookup above differs only in one capital. Case has to matter, since \big and \Big
  // are separate commands with different sizes.
  EXPECT_TRUE(commandTable().find(u"\\frac"));
  EXPECT_FALSE(commandTable().find(u"\\frac")->text);
  // The text flag separates the two kinds of entry: it is off for \frac and on for \textbf.
  EXPECT_TRUE(commandTable().find(u"\\textbf")->text);
}

// Covers what the rows cannot show by themselves: commands that vanish without trace, the effect
// of the strict setting, and spellings that need a real tab or line feed in the source. Where
// possible two parses are compared with each other, so these lines survive a change in the dump
// format.
TEST(CommandTable, InlineEntriesAndModes) {
  // Absorbed commands leave the row of the letters alone.
  EXPECT_EQ(dumpRoot(parse(R"~(a\relax\/\@\-b)~")), dumpRoot(parse("ab")));
  // With the default settings, a math command inside \text is reported. The row a\*b above uses
  // the same command in math and gives no code.
  EXPECT_EQ(codes(parse(R"~(\text{\*})~")), "~mathCommandInText");
  // strictOff() is passed as the options of this parse. \frac inside \text then goes through
  // without a code.
  EXPECT_EQ(codes(parse(R"~(\text{\frac12})~", strictOff())), "");
  // The opposite direction needs no option: a text command used directly in a formula is accepted
  // under the default settings.
  EXPECT_EQ(codes(parse(R"~(\textbf{a})~")), "");
  // A control space from a tab or a line feed is the same node.
  EXPECT_EQ(dumpRoot(parse("a\\\tb")), dumpRoot(parse("a\\ b")));
  // These are ordinary literals, not raw ones, so that \n becomes a real line feed after the
  // backslash. Equal dumps also mean that the node's command is printed as a backslash and a space
  // in all three spellings, so the original character is not kept in the tree.
  EXPECT_EQ(dumpRoot(parse("a\\\nb")), dumpRoot(parse("a\\ b")));
}

}  // namespace
}  // namespace zeph::latex::testing
