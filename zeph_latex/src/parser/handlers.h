/*
 * Declares the functions that turn a consumed command token into a node, all with the signature of
 * Handler, so that a CommandEntry can point at them. The token is already off the input when a
 * handler runs; the handler takes its arguments from the parser and leaves the input after them.
 * The parser is also the only channel between handlers: a label, a tag or a no-number flag waits
 * in its fields until takeNumbering collects it. A null result is therefore legal and means that
 * the command adds nothing to the row.
 */
#pragma once

// Command handlers: each takes the parser and the consumed command token.

#include "parser/latex_parser.h"

namespace zeph::latex {

// boxes.cpp
NodePtr h_text(LatexParser& p, const Token& t);
NodePtr h_enclose(LatexParser& p, const Token& t);
NodePtr h_colorbox(LatexParser& p, const Token& t);
NodePtr h_fcolorbox(LatexParser& p, const Token& t);
NodePtr h_cancelto(LatexParser& p, const Token& t);
NodePtr h_encloseCommand(LatexParser& p, const Token& t);
NodePtr h_bbox(LatexParser& p, const Token& t);
NodePtr h_centerOver(LatexParser& p, const Token& t);
NodePtr h_skew(LatexParser& p, const Token& t);
NodePtr h_multirow(LatexParser& p, const Token& t);
NodePtr h_cramped(LatexParser& p, const Token& t);
NodePtr h_phantom(LatexParser& p, const Token& t);
NodePtr h_smash(LatexParser& p, const Token& t);
NodePtr h_lap(LatexParser& p, const Token& t);
NodePtr h_reflect(LatexParser& p, const Token& t);
NodePtr h_raisebox(LatexParser& p, const Token& t);
NodePtr h_raise(LatexParser& p, const Token& t);
NodePtr h_vcenter(LatexParser& p, const Token& t);
NodePtr h_rule(LatexParser& p, const Token& t);
NodePtr h_hdotsfor(LatexParser& p, const Token& t);
NodePtr h_cellcolor(LatexParser& p, const Token& t);

// spacing.cpp
const std::vector<std::pair<std::u16string_view, Dimension>>& fixedSpaceWidths();
NodePtr h_fixedSpace(LatexParser& p, const Token& t);
NodePtr h_interwordSpace(LatexParser& p, const Token& t);
NodePtr h_fill(LatexParser& p, const Token& t);
NodePtr h_zeroFill(LatexParser& p, const Token& t);
NodePtr h_kern(LatexParser& p, const Token& t);
NodePtr h_hspace(LatexParser& p, const Token& t);
NodePtr h_vspace(LatexParser& p, const Token& t);
NodePtr h_vskip(LatexParser& p, const Token& t);
NodePtr h_vline(LatexParser& p, const Token& t);
NodePtr h_texRule(LatexParser& p, const Token& t);
NodePtr h_linebreak(LatexParser& p, const Token& t);
NodePtr h_penalty(LatexParser& p, const Token& t);

// links.cpp
NodePtr h_includegraphics(LatexParser& p, const Token& t);
NodePtr h_html(LatexParser& p, const Token& t);
NodePtr h_href(LatexParser& p, const Token& t);
NodePtr h_url(LatexParser& p, const Token& t);
NodePtr h_ref(LatexParser& p, const Token& t);
// Returns null after storing the name as the pending label; h_notag and h_tag work the same way on
// their own fields, and a second label or tag before the first is taken is an error.
NodePtr h_label(LatexParser& p, const Token& t);
NodePtr h_notag(LatexParser& p, const Token& t);
NodePtr h_tag(LatexParser& p, const Token& t);
NodePtr h_eqno(LatexParser& p, const Token& t);
// Forms live in the parser for one parse, so h_usetagform finds only names that were defined
// earlier in the same source.
NodePtr h_newtagform(LatexParser& p, const Token& t);
NodePtr h_usetagform(LatexParser& p, const Token& t);
// Consumes everything up to and including \endgroup, so the whole group comes back as one row.
NodePtr h_begingroup(LatexParser& p, const Token& t);
NodePtr h_mathchoice(LatexParser& p, const Token& t);
NodePtr h_textcolor(LatexParser& p, const Token& t);
NodePtr h_mathFont(LatexParser& p, const Token& t);
NodePtr h_move(LatexParser& p, const Token& t);
NodePtr h_vbox(LatexParser& p, const Token& t);
NodePtr h_displayIsland(LatexParser& p, const Token& t);

// environments.cpp
NodePtr h_begin(LatexParser& p, const Token& t);
NodePtr h_misplacedNoalign(LatexParser& p, const Token& t);
NodePtr h_numberedRegister(LatexParser& p, const Token& t);
NodePtr h_plainArray(LatexParser& p, const Token& t);
NodePtr h_ooalign(LatexParser& p, const Token& t);
NodePtr h_misplacedRule(LatexParser& p, const Token& t);
NodePtr h_multicolumn(LatexParser& p, const Token& t);

}  // namespace zeph::latex
