/*
 * Implements the brand heading helpers. locate_bid_agency leaves its result in AGENCY's shared
 * record buffer for the layout to read. The text helpers build their lines only from the strings
 * and records passed in. place_brand_heading only hides the group and moves the band, so it must
 * run before the caller prints that band.
 */
#include "reports/bids/quote_brand_heading.h"

#include <optional>

#include "core/files.h"
#include "files/keyed_read.h"

namespace tdx::reports {

bool locate_bid_agency(const HEA::Record& bid) {
  AGE::Record& age = AGENCY::rec();
  // The buffer is cleared before the name is set, so the positioned read starts from this agency
  // name with every other field blank.
  AGENCY::file.clear();
  age.AGENCY_NAME = bid.BID_AGENCY.raw();
  // The read can land on the next agency in key order, so the first 30 characters must match;
  // otherwise a neighbouring agency would print in the heading.
  const bool found = first_from(AGENCY::file, AGE::BY_AGENCY) &&
                     age.AGENCY_NAME.raw().substr(0, 30) == bid.BID_AGENCY.raw().substr(0, 30);
  if (!found) AGENCY::file.clear();
  return found;
}

std::string agency_city_line(const AGE::Record& agency) {
  return std::string(agency.CITY.clipped()) + ", " + std::string(agency.STATE.raw()) + " " +
         std::string(agency.ZIP.raw());
}

std::string bid_notes_line(const std::string& notes) {
  return std::string(clip(sub(notes, 1, 60))) + " " + sub(notes, 61, 60);
}

bool brand_comments_given(const std::string& comments) { return !is_blank(sub(comments, 1, 240)); }

std::array<std::string, 4> brand_comment_lines(const std::string& comments) {
  std::array<std::string, 4> lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Line i starts at character 1 + 60 × i; for example, i = 3 takes characters 181-240.
    lines[i] = sub(comments, 1 + 60 * static_cast<long>(i), 60);
    // Padding makes every line exactly 60 characters, even when the memo is shorter than 240.
    lines[i].resize(60, ' ');
  }
  return lines;
}

Status place_brand_heading(report::Report& rpt, std::string_view group, std::string_view band,
                           int raise) {
  if (Status s = rpt.set_hidden(group, true); !s.ok()) return s;
  if (Status s = rpt.set_position(band, std::nullopt, 0); !s.ok()) return s;
  Result<bool> top = rpt.starts_page(band);
  if (!top.ok()) return top.status();
  // Only a band that begins a page is raised; a mid-page heading keeps the position set just
  // above.
  if (!*top) return Status::Ok();
  if (Status s = rpt.end_page(); !s.ok()) return s;
  return rpt.set_position(band, std::nullopt, raise);
}

}  // namespace tdx::reports
