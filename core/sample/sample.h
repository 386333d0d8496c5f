// The sample data set: a coherent, deterministic set of every data file the reports read, and
// the settings file, written into a folder. docs/sample-data.md says what each sample bid
// exercises.
//
// WriteSample(dir, scale, progress) creates `dir` when missing and (re)creates in it, empty,
// the catalog files, the bid and reference files, COMPANY and the two letter files, then fills
// them; the settings file TENDIX.INI of `dir` gets the keys the reports read (other lines of an
// existing settings file are kept), and the signature picture the merchandising report prints
// (kSampleSignatureFile, a bitmap drawn here) is written unless the folder has one. The
// cross-reference files of the transfer program and the fax server's job file are not written.
//
// The same scale always gives the same records, byte for byte (a fixed seed; no clock, no
// locale). Scale 1 is the small set the report tests and the main job use. Each step of the
// scale beyond 1 adds brands, distributors, agencies, products and 25 bids of 20 lines with
// about two offered products each, so scale 1000 holds about 1,000,000 PRODBID lines; scales
// above kMaxScale are refused. Every join holds at any scale: each offered product's brand and
// product exist, each distributor and competitor named on a bid exists, every history link
// points at an existing line of an earlier bid, every standard-comment link at a comment.
//
// Each file (the bid files together) is written in one transaction with the store's prepared
// inserts. progress gets one line per file as it is written ("PRODBID: 999040 records").
//
// A run replaces the set as a whole: the new set is written into the work folder
// "<dir>.sample-work" beside `dir`, together with a copy of every other file of `dir` (the
// settings file, files the sample does not write, with their journals), and the work folder
// then takes the place of `dir` in one rename (an exchange of the two names). A run killed at
// any point leaves the old set or the new one; the next run removes a work folder left behind.
// The folder `dir` is a new folder afterwards: a process whose working folder was `dir` sees the
// new set after changing into it again (this process does so itself). Where no folder can be
// made beside `dir`, or `dir` is a mount point, the set is written in place, file by file (a
// killed run may then leave files of both sets).
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "runtime/base/status.h"

namespace tdx::core {

inline constexpr int kMaxSampleScale = 1000;
inline constexpr const char* kSampleSignatureFile = "tndx_sig.bmp";
inline constexpr int kSampleBadScale = 3201;  // scale outside 1..kMaxSampleScale
inline constexpr int kSampleNoFolder = 3202;  // the folder cannot be created

// `live`, when set, hears how far the file being written is ("PRODBID: 120000 records") every
// 4096 records, for a progress line on a terminal.
Status WriteSample(const std::string& dir, int scale, std::ostream& progress,
                   const std::function<void(const std::string&)>& live = {});

}  // namespace tdx::core
