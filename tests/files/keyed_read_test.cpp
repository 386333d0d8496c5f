// Keyed reads: get_by_key / get_or_clear / first_from (found, missing, a store error shown as
// message 35) and
// KeyRange (the records of a key prefix, compared exactly, ending at the end of the data, at
// the prefix's end, or at an error shown as message 35).
#include "files/keyed_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/store/decl.h"
#include "runtime/store/errors.h"
#include "tests/reports/framework/fileopen_fixture.h"

namespace tdx::reports {
namespace {

using testing::ScriptedRun;

// NAME STRING(20), CODE STRING(10); key BY_NAME_CODE (NAME, CODE; duplicates, no case).
std::shared_ptr<const store::FileDecl> line_decl() {
  static const store::FieldSpec fields[] = {{"NAME", FieldType::String, 0, 20},
                                            {"CODE", FieldType::String, 20, 10}};
  std::vector<store::KeySpec> keys = {{"BY_NAME_CODE", "NAME,CODE", store::kDup | store::kNocase}};
  auto d = store::build_decl("LINES", "LINES.DAT", "LIN", 30, fields, {}, keys);
  return d.ok() ? *d : nullptr;
}

class KeyedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove("LINES.DAT");
    ASSERT_TRUE(file.create().ok());
    ASSERT_TRUE(file.open().ok());
    for (auto [name, code] : std::vector<std::pair<const char*, const char*>>{
             {"ACME", "2"}, {"ACME", "1"}, {"acme", "3"}, {"ACMEX", "4"}, {"ZETA", "5"}}) {
      set(name, code);
      ASSERT_TRUE(file.add().ok());
    }
  }
  void set(const std::string& name, const std::string& code) {
    file.clear();
    ASSERT_TRUE(file.set_value("NAME", Value(name)).ok());
    ASSERT_TRUE(file.set_value("CODE", Value(code)).ok());
  }
  std::string name() { return text("NAME"); }
  std::string code() { return text("CODE"); }
  std::string text(const char* field) {
    std::string t = file.get_value(field).text();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  // The codes of the range of `prefix`.
  std::vector<std::string> range(const std::string& prefix) {
    set(prefix, "");
    std::vector<std::string> codes;
    for (KeyRange r(file, 0, 1); r.next();) codes.push_back(code());
    return codes;
  }

  store::KeyedFile file{line_decl()};
};

TEST_F(KeyedRead, GetFindsOrLeavesOrClearsTheBuffer) {
  ScriptedRun run("");
  set("ZETA", "5");
  EXPECT_TRUE(get_or_clear(file, 0));
  EXPECT_EQ(name(), "ZETA");
  set("ZETA", "9");
  EXPECT_FALSE(get_by_key(file, 0));
  EXPECT_EQ(name(), "ZETA");  // left as it was
  EXPECT_FALSE(get_or_clear(file, 0));
  EXPECT_EQ(name(), "");  // cleared: the fields read blank
  EXPECT_EQ(code(), "");
  set("ACMEW", "");
  EXPECT_TRUE(first_from(file, 0));  // the first at or after
  EXPECT_EQ(name(), "ACMEX");
  set("ZZZ", "");
  EXPECT_FALSE(first_from(file, 0));                      // past the last
  EXPECT_TRUE(run.fe.finish().ok()) << run.transcript();  // no message for a missing record
}

TEST_F(KeyedRead, AStoreErrorIsShownAsMessage35AndReadsAsNotFound) {
  ScriptedRun run("answer OK\nanswer OK\nanswer OK");
  file.close();
  set("ZETA", "5");
  EXPECT_FALSE(get_or_clear(file, 0));
  EXPECT_EQ(name(), "");
  EXPECT_FALSE(first_from(file, 0));
  set("ACME", "");
  KeyRange r(file, 0, 1);
  EXPECT_FALSE(r.next());
  EXPECT_FALSE(r.status().ok());
  EXPECT_NE(run.transcript().find("Record Retrieval Error"), std::string::npos);
  EXPECT_NE(run.transcript().find("record from the LINES file."), std::string::npos)
      << run.transcript();
  EXPECT_TRUE(run.fe.finish().ok()) << run.transcript();  // each error shown and answered
}

TEST_F(KeyedRead, ARangeHoldsTheRecordsOfItsPrefixExactly) {
  ScriptedRun run("");
  struct Case {
    const char* prefix;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"ACME", {"1", "2"}},  // key order; "acme" and "ACMEX" are other prefixes
      {"acme", {}},          // the key ignores case, the range does not: "ACME" comes first
      {"ACMEX", {"4"}},     {"ZETA", {"5"}},  // the range ends with the data
      {"NONE", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(range(c.prefix), c.codes) << c.prefix;
  // A range ended by its prefix or by the data is not an error.
  set("ZETA", "");
  KeyRange r(file, 0, 1);
  while (r.next()) {
  }
  EXPECT_TRUE(r.status().ok());
  EXPECT_FALSE(r.next());  // stays ended
  EXPECT_TRUE(run.fe.finish().ok()) << run.transcript();
}

}  // namespace
}  // namespace tdx::reports
