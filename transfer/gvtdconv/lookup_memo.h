// LookupMemo: what the keyed gets of one cross-reference file found during one step, by key
// value. Steps 3 to 5 ask for the same few thousand principals and customers once for every
// item, relation and customer item they read (about 330,000 gets at bench scale); with the memo
// each code is read from the file once per step.
//
// get() behaves as file.get(key) for the key fields in the file's record buffer: the record (and
// its memos) into the buffer and Ok when found, kRecordNotFound when not; any other error is
// returned as the store gave it and nothing is remembered. A remembered answer does not make the
// record the file's current one (no put or erase may follow it). Answers are remembered by the
// key fields' bytes as they stand: two spellings the key takes for one ("acme", "ACME") are two
// entries with the same answer, and a hit costs a hash of a few bytes.
//
// A memo serves a step that does not write its file: the answers are those of the step's first
// get of each key. It forgets everything when it holds kMaxKeys keys, so its memory stays bounded
// whatever the size of the back office.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/store/keyed_file.h"

namespace tdx::transfer {

class LookupMemo {
 public:
  static constexpr size_t kMaxKeys = 65536;

  LookupMemo(store::KeyedFile& file, int key) : file_(file), key_(key) {}

  Status get();
  store::KeyedFile& file() { return file_; }

 private:
  struct Answer {
    std::string key;  // the key fields' bytes
    bool found = false;
    std::string record;
    std::vector<std::string> memos;
  };
  // The answer for key_bytes_: found in the table (or the last answer given, when the same key
  // comes again, as it does for rows in principal order), or nullptr.
  const Answer* find(uint64_t hash) const;
  void remember(uint64_t hash, Answer answer);
  void place(uint64_t hash, size_t answer);

  store::KeyedFile& file_;
  int key_;
  std::string key_bytes_;  // reused for each get
  std::vector<Answer> answers_;
  // Open addressing over answers_: a slot holds 1 + the answer's index (0: empty) and its
  // hash's high bits. A power of two long, at most half full: a lookup reads one or two slots
  // and the answer it finds, where a node-based map chases a pointer per node.
  struct Slot {
    uint32_t answer = 0;
    uint32_t check = 0;
  };
  std::vector<Slot> slots_;
  size_t last_ = SIZE_MAX;  // the answer given last
};

}  // namespace tdx::transfer
