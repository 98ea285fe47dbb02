// Streams a text into the incremental document in random chunks and compares it with parsing.
#pragma once

#include <random>
#include <string>

#include "markdown/block_parser.h"
#include "markdown/incremental_document.h"
#include "markdown/md_dump.h"

namespace mdtest {

inline std::string dumpSegments(const std::vector<markdown::VisibleSegment>& segs) {
  std::string out;
  for (auto& s : segs) {
    if (!out.empty()) out += " || ";
    out += markdown::dumpDocument(*s.document);
  }
  return out;
}

// Appends `text` in chunks of 1..maxChunk code units. After every step the last visible segment
// holds the tree a fresh parse of its text gives; at the end every segment does, with the
// definitions of the whole text, and the segments are those of a document that got the text at
// once (in two pieces when the stream had several, so that it counts as streamed as well).
// `every` > 1 looks at the tail after every `every`-th chunk only (and after the last one), which
// keeps a long text affordable where a fresh parse of a long tail at every step is not.
// Returns "" or the first difference found.
inline std::string streamDifference(const markdown::U16& text, std::mt19937& rng, size_t maxChunk,
                                    size_t every = 1) {
  std::vector<size_t> chunks;
  std::uniform_int_distribution<size_t> size(1, maxChunk);
  for (size_t pos = 0; pos < text.size(); pos += chunks.back())
    chunks.push_back(std::min(size(rng), text.size() - pos));
  if (chunks.empty()) return "";
  markdown::IncrementalDocument whole;
  if (chunks.size() > 1) {
    whole.append(markdown::U16View(text).substr(0, 1));
    whole.prepare();
  }
  whole.append(markdown::U16View(text).substr(chunks.size() > 1 ? 1 : 0));
  whole.releaseHold();
  std::string expected = dumpSegments(whole.prepare());
  markdown::IncrementalDocument doc;
  // As a view does, the tail's tree is held until the next one replaces it; a tree looked at
  // must not change while held.
  std::shared_ptr<const markdown::MdDocument> held, looked;
  std::string lookedDump;
  size_t pos = 0;
  for (size_t step = 0; step < chunks.size(); ++step) {
    size_t n = chunks[step];
    doc.append(markdown::U16View(text).substr(pos, n));
    pos += n;
    auto& segs = doc.prepare();
    if (looked) {
      if (markdown::dumpDocument(*looked) != lookedDump)
        return "after " + std::to_string(pos) + " code units, a held tree changed";
      looked.reset();
    }
    held = segs.empty() ? nullptr : segs.back().document;
    if (segs.empty() || ((step + 1) % every != 0 && step + 1 != chunks.size())) continue;
    auto& last = segs.back();
    std::string got = markdown::dumpDocument(*last.document);
    std::string want =
        markdown::dumpDocument(markdown::parseDocument(last.text, doc.definitions()));
    if (got != want)
      return "after " + std::to_string(pos) + " code units, tail " + markdown::toUtf8(last.text) +
             "\n  got:  " + got + "\n  want: " + want;
    looked = held;
    lookedDump = std::move(got);
  }
  held.reset();
  doc.releaseHold();
  auto& segs = doc.prepare();
  auto defs = markdown::MarkdownDefinitions::collect(text, markdown::MarkdownHtml::defaults());
  if (!(defs == doc.definitions())) return "final definitions differ";
  for (auto& s : segs) {
    std::string got = markdown::dumpDocument(*s.document);
    std::string want = markdown::dumpDocument(markdown::parseDocument(s.text, defs));
    if (got != want)
      return "final segment " + markdown::toUtf8(s.text) + "\n  got:  " + got + "\n  want: " + want;
  }
  std::string got = dumpSegments(segs);
  if (got != expected) return "final\n  got:  " + got + "\n  want: " + expected;
  return "";
}

// What a streamed document shows: each visible segment's text (the tail with its provisional
// endings) and tree.
inline std::string dumpShown(const std::vector<markdown::VisibleSegment>& segs) {
  std::string out;
  for (auto& s : segs) {
    out += markdown::toUtf8(s.text);
    out += "\n=> ";
    out += markdown::dumpDocument(*s.document);
    out += "\n";
  }
  return out;
}

// Appends `text` in chunks of `chunk` code units and, after every chunk, compares what the
// document shows with a document that got the same prefix at once (counted as streamed after the
// first chunk, so open math is completed in both). Returns "" or the first difference.
inline std::string provisionalDifference(const markdown::U16& text, size_t chunk) {
  markdown::IncrementalDocument doc;
  markdown::U16View all(text);
  for (size_t pos = 0; pos < text.size();) {
    size_t n = std::min(chunk, text.size() - pos);
    doc.append(all.substr(pos, n));
    pos += n;
    std::string got = dumpShown(doc.prepare());
    // The first chunk is not streamed yet: it is shown as it is.
    markdown::IncrementalDocument once;
    bool first = pos == n;
    once.append(all.substr(0, first ? pos : 1));
    if (!first) once.append(all.substr(1, pos - 1));
    std::string want = dumpShown(once.prepare());
    if (got != want)
      return "after " + std::to_string(pos) + " code units\n  got:  " + got + "\n  want: " + want;
  }
  return "";
}

}  // namespace mdtest
