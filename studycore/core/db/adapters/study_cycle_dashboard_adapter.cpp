/*
 * Turns a dashboard snapshot into a frame of numbered fields and back. The writer flattens each
 * nested struct into a list whose meaning rests on position alone, so a row built in writeRecord
 * and the row decoder for the same field number in readRecord must keep one order. Once the frame
 * is split into fields, reading is tolerant: a missing field, a short row or a value of the wrong
 * kind comes out as a default through the small decoders. A foreign version ends the read before
 * any dashboard field is looked at.
 */
#include "core/db/adapters/study_cycle_dashboard_adapter.h"

#include <cmath>

#include "core/db/adapters/frame_fields.h"

namespace pexaro {

namespace {

using List = BoxValue::List;

// One shared null that outlives every call, so lookups returning a reference have something to
// refer to when an entry is missing.
const BoxValue& nullValue() {
  static const BoxValue n;
  return n;
}

// Tolerant decoders: every value has a default.
int64_t decInt(const BoxValue& v) {
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) {
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    double r = std::round(v.asDouble());
    // Casting a double outside the int64_t range is undefined, so NaN, infinities and magnitudes
    // from 9.2e18 up give 0; the limit sits a little below 2^63, about 9.223e18.
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18) return 0;
    return static_cast<int64_t>(r);
  }
  return 0;
}
// A missing or non-integer date becomes the epoch itself and can't be told from a stored 0;
// decDateOrNull serves the fields where that difference counts.
DateTime decDate(const BoxValue& v) {
  return v.isInt() ? DateTime::fromEpochMs(v.asInt()) : DateTime::fromEpochMs(0);
}
std::optional<DateTime> decDateOrNull(const BoxValue& v) {
  if (!v.isInt()) return std::nullopt;
  return DateTime::fromEpochMs(v.asInt());
}
// Only a real boolean true counts; an integer 1 gives false.
bool decBool(const BoxValue& v) {
  return v.isBool() && v.asBool();
}
std::optional<double> decDoubleOrNull(const BoxValue& v) {
  if (!v.isNumber()) return std::nullopt;
  return v.asNumber();
}
std::string decText(const BoxValue& v) {
  return v.isString() ? v.asString() : std::string();
}

// Lets a row be shorter than its decoder expects: index 10 of a 9-value row gives null, which the
// decoders turn into a default. The result can point into row, so row has to outlive it.
const BoxValue& el(const List& row, size_t i) {
  return i < row.size() ? row[i] : nullValue();
}

template <typename T, typename F>
std::vector<T> decRows(const BoxValue& v, F decodeRow) {
  // A value that is not a list gives no rows. An element that is not a list is not dropped but
  // decoded as an empty row, so a stored list of 3 gives 3 items, the odd one holding defaults.
  std::vector<T> out;
  if (!v.isList()) return out;
  static const List empty;
  for (const auto& e : v.asList()) out.push_back(decodeRow(e.isList() ? e.asList() : empty));
  return out;
}

DashTotals totalsRow(const List& r) {
  DashTotals t;
  t.invested_seconds = decInt(el(r, 0));
  t.target_seconds = decInt(el(r, 1));
  t.manual_seconds = decInt(el(r, 2));
  t.sessions_count = decInt(el(r, 3));
  t.blocks_planned = decInt(el(r, 4));
  t.blocks_done = decInt(el(r, 5));
  t.blocks_skipped = decInt(el(r, 6));
  t.topics_completed = decInt(el(r, 7));
  return t;
}

const List& asRow(const BoxValue& v) {
  static const List empty;
  return v.isList() ? v.asList() : empty;
}

DashTopic topicRow(const List& r) {
  DashTopic t;
  t.topic_id = decText(el(r, 0));
  t.name = decText(el(r, 1));
  t.subject_name = decText(el(r, 2));
  t.group_label = decText(el(r, 3));
  t.group_color_hex = decText(el(r, 4));
  t.invested_seconds = decInt(el(r, 5));
  t.target_seconds = decInt(el(r, 6));
  t.sessions_count = decInt(el(r, 7));
  t.never_studied = decBool(el(r, 8));
  t.last_studied_at = decDateOrNull(el(r, 9));
  return t;
}

BoxValue ms(const DateTime& t) {
  return BoxValue(t.epochMs());
}
BoxValue msOrNull(const std::optional<DateTime>& t) {
  return t ? ms(*t) : BoxValue();
}
BoxValue optDouble(const std::optional<double>& d) {
  return d ? BoxValue(*d) : BoxValue();
}

// The order is the stored layout, read back by totalsRow. A value added at the end reads as a
// default from rows stored without it, whereas one inserted in the middle would shift the meaning
// of everything after it.
List totalsList(const DashTotals& t) {
  return {t.invested_seconds, t.target_seconds, t.manual_seconds, t.sessions_count,
          t.blocks_planned,   t.blocks_done,    t.blocks_skipped, t.topics_completed};
}

List topicList(const DashTopic& t) {
  return {t.topic_id,        t.name,
          t.subject_name,    t.group_label,
          t.group_color_hex, t.invested_seconds,
          t.target_seconds,  t.sessions_count,
          t.never_studied,   msOrNull(t.last_studied_at)};
}

template <typename T, typename F>
BoxValue rows(const std::vector<T>& items, F toRow) {
  List out;
  out.reserve(items.size());
  for (const auto& i : items) out.emplace_back(toRow(i));
  return BoxValue(std::move(out));
}

}  // namespace

StudyCycleDashboardSnapshot StudyCycleDashboardAdapter::readRecord(FrameReader& reader) const {
  frame::Fields f = frame::readFields(reader);
  auto at = [&](int n) -> const BoxValue& {
    auto it = f.find(n);
    return it == f.end() ? nullValue() : it->second;
  };
  StudyCycleDashboardSnapshot s;
  s.version = decInt(at(0));
  s.fetchedAt = decDate(at(1));
  // Fields 2 and up are interpreted only for the current version; another version returns with
  // just its number and fetch time filled in.
  if (s.version != StudyCycleDashboardSnapshot::kCurrentVersion) return s;

  StudyCycleDashboard d;
  d.weeks_requested = decInt(at(2));
  d.week_start = decDate(at(3));
  d.range_from = decDate(at(4));
  d.today = decDate(at(5));
  // A null or non-text group leaves group_id unset instead of making it an empty string.
  if (at(7).isString()) d.group_id = at(7).asString();
  d.generated_at = decDate(at(8));
  // The summary is one mixed row: two nested rows of totals at 0 and 1, then four plain values. If
  // it is missing, asRow supplies an empty row and the whole summary falls to defaults.
  const List& sum = asRow(at(9));
  d.summary.totals = totalsRow(asRow(el(sum, 0)));
  d.summary.prev = totalsRow(asRow(el(sum, 1)));
  d.summary.weeks_count = decInt(el(sum, 2));
  d.summary.active_days = decInt(el(sum, 3));
  d.summary.xp = decInt(el(sum, 4));
  d.summary.adherence = decDoubleOrNull(el(sum, 5));
  d.weeks = decRows<DashWeek>(at(10), [](const List& r) {
    DashWeek w;
    w.week_start = decDate(el(r, 0));
    w.is_current = decBool(el(r, 1));
    w.target_seconds = decInt(el(r, 2));
    w.invested_seconds = decInt(el(r, 3));
    w.manual_seconds = decInt(el(r, 4));
    w.sessions_count = decInt(el(r, 5));
    w.blocks_planned = decInt(el(r, 6));
    w.blocks_done = decInt(el(r, 7));
    w.blocks_skipped = decInt(el(r, 8));
    w.topics_total = decInt(el(r, 9));
    w.topics_completed = decInt(el(r, 10));
    return w;
  });
  d.days = decRows<DashDay>(at(11), [](const List& r) {
    DashDay day;
    day.day = decDate(el(r, 0));
    day.invested_seconds = decInt(el(r, 1));
    day.manual_seconds = decInt(el(r, 2));
    day.sessions_count = decInt(el(r, 3));
    day.blocks_done = decInt(el(r, 4));
    day.blocks_skipped = decInt(el(r, 5));
    return day;
  });
  d.weekday = decRows<DashWeekday>(at(12), [](const List& r) {
    // The values fill the struct in its declaration order, so that order has to agree with the row
    // the writer builds for field 12.
    return DashWeekday{decInt(el(r, 0)), decInt(el(r, 1)), decInt(el(r, 2))};
  });
  d.groups = decRows<DashGroup>(at(13), [](const List& r) {
    DashGroup g;
    g.group_id = decText(el(r, 0));
    g.label = decText(el(r, 1));
    g.color_hex = decText(el(r, 2));
    g.icon_name = decText(el(r, 3));
    g.is_active = decBool(el(r, 4));
    g.invested_seconds = decInt(el(r, 5));
    g.target_seconds = decInt(el(r, 6));
    g.blocks_done = decInt(el(r, 7));
    g.blocks_planned = decInt(el(r, 8));
    return g;
  });
  d.subjects = decRows<DashSubject>(at(14), [](const List& r) {
    DashSubject s;
    s.subject_id = decText(el(r, 0));
    s.name = decText(el(r, 1));
    s.group_label = decText(el(r, 2));
    s.invested_seconds = decInt(el(r, 3));
    s.target_seconds = decInt(el(r, 4));
    s.topics_total = decInt(el(r, 5));
    s.topics_completed = decInt(el(r, 6));
    return s;
  });
  d.intents = decRows<DashIntent>(at(15), [](const List& r) {
    return DashIntent{decText(el(r, 0)), decInt(el(r, 1))};
  });
  d.top = decRows<DashTopic>(at(16), topicRow);
  d.neglected = decRows<DashTopic>(at(17), topicRow);
  d.pace = decRows<DashPace>(at(18), [](const List& r) {
    DashPace p;
    p.group_id = decText(el(r, 0));
    p.label = decText(el(r, 1));
    p.color_hex = decText(el(r, 2));
    p.target_date = decDate(el(r, 3));
    p.days_until = decInt(el(r, 4));
    p.weeks_left = decInt(el(r, 5));
    p.topics_total = decInt(el(r, 6));
    p.topics_never = decInt(el(r, 7));
    // A missing ratio becomes 0.0, while the summary's adherence stays none in the same case.
    p.coverage_ratio = decDoubleOrNull(el(r, 8)).value_or(0.0);
    p.current_week_seconds = decInt(el(r, 9));
    return p;
  });
  const List& streak = asRow(at(19));
  d.streak.current = decInt(el(streak, 0));
  d.streak.longest = decInt(el(streak, 1));
  d.streak.last_day = decDateOrNull(el(streak, 2));
  s.dashboard = std::move(d);
  return s;
}

void StudyCycleDashboardAdapter::writeRecord(FrameWriter& w,
                                             const StudyCycleDashboardSnapshot& s) const {
  // The field number is stored as one byte, so it has to stay within 0 to 255.
  auto put = [&w](int n, BoxValue v) {
    w.writeByte(static_cast<uint8_t>(n));
    w.write(v);
  };
  if (!s.dashboard) {
    // The count must equal the number of put calls that follow, since it alone tells the reader
    // where the frame ends.
    w.writeByte(2);
    put(0, BoxValue(StudyCycleDashboardSnapshot::kCurrentVersion));
    put(1, ms(s.fetchedAt));
    return;
  }
  const StudyCycleDashboard& d = *s.dashboard;
  // Twenty pairs follow, numbers 0 to 19; a new put needs this count raised too.
  w.writeByte(20);
  put(0, BoxValue(StudyCycleDashboardSnapshot::kCurrentVersion));
  put(1, ms(s.fetchedAt));
  put(2, BoxValue(d.weeks_requested));
  put(3, ms(d.week_start));
  put(4, ms(d.range_from));
  put(5, ms(d.today));
  put(6, BoxValue(false));
  put(7, d.group_id ? BoxValue(*d.group_id) : BoxValue());
  put(8, ms(d.generated_at));
  put(9, BoxValue(List{BoxValue(totalsList(d.summary.totals)), BoxValue(totalsList(d.summary.prev)),
                       d.summary.weeks_count, d.summary.active_days, d.summary.xp,
                       optDouble(d.summary.adherence)}));
  put(10, rows(d.weeks, [](const DashWeek& x) {
        return List{ms(x.week_start), x.is_current,     x.target_seconds,  x.invested_seconds,
                    x.manual_seconds, x.sessions_count, x.blocks_planned,  x.blocks_done,
                    x.blocks_skipped, x.topics_total,   x.topics_completed};
      }));
  put(11, rows(d.days, [](const DashDay& x) {
        return List{ms(x.day),        x.invested_seconds, x.manual_seconds,
                    x.sessions_count, x.blocks_done,      x.blocks_skipped};
      }));
  put(12, rows(d.weekday, [](const DashWeekday& x) {
        return List{x.weekday, x.invested_seconds, x.active_days};
      }));
  put(13, rows(d.groups, [](const DashGroup& x) {
        return List{x.group_id,       x.label,       x.color_hex,
                    x.icon_name,      x.is_active,   x.invested_seconds,
                    x.target_seconds, x.blocks_done, x.blocks_planned};
      }));
  put(14, rows(d.subjects, [](const DashSubject& x) {
        return List{x.subject_id,     x.name,         x.group_label,     x.invested_seconds,
                    x.target_seconds, x.topics_total, x.topics_completed};
      }));
  put(15, rows(d.intents, [](const DashIntent& x) { return List{x.intent, x.seconds}; }));
  put(16, rows(d.top, topicList));
  put(17, rows(d.neglected, topicList));
  put(18, rows(d.pace, [](const DashPace& x) {
        return List{x.group_id,       x.label,
                    x.color_hex,      ms(x.target_date),
                    x.days_until,     x.weeks_left,
                    x.topics_total,   x.topics_never,
                    x.coverage_ratio, x.current_week_seconds};
      }));
  // A streak with no last day keeps its third place as null, so the positions do not move.
  put(19, BoxValue(List{d.streak.current, d.streak.longest, msOrNull(d.streak.last_day)}));
}

}  // namespace pexaro
