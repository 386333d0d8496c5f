// FileUse: files opened only at counter 0, counted once per set, released in reverse order and
// closed at 0, a failed open leaving the set's earlier files to its release.
#include "files/file_use.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/reports/framework/fileopen_fixture.h"

namespace tdx::reports {
namespace {

using testing::item_decl;
using testing::ScriptedRun;

struct Counted {
  store::KeyedFile file;
  int32_t used = 0;
  explicit Counted(const std::string& name) : file(item_decl(name)) { std::remove(name.c_str()); }
  UsedFile use() { return {&file, &used}; }
};

TEST(FileUse, OpensAtZeroCountsOnceAndReleasesInReverse) {
  ScriptedRun run("");
  Counted a("A.DAT"), b("B.DAT");
  b.used = 1;  // another procedure holds B open
  ASSERT_TRUE(b.file.create().ok());
  ASSERT_TRUE(b.file.open().ok());
  {
    FileUse use;
    ASSERT_TRUE(use.use({a.use(), b.use(), a.use()}));  // A twice: counted once
    EXPECT_TRUE(a.file.is_open());                      // missing: created and opened
    EXPECT_EQ(a.used, 1);
    EXPECT_EQ(b.used, 2);
    ASSERT_EQ(use.files().size(), 2u);
    EXPECT_EQ(use.files()[0].file, &a.file);
    EXPECT_TRUE(use.use({b.use()}));  // already in the set
    EXPECT_EQ(b.used, 2);
    EXPECT_TRUE(use.bind_records().ok());
    use.release();
    EXPECT_EQ(a.used, 0);
    EXPECT_FALSE(a.file.is_open());
    EXPECT_EQ(b.used, 1);
    EXPECT_TRUE(b.file.is_open());  // still the other procedure's
    use.release();                  // nothing left to release
    EXPECT_EQ(b.used, 1);
  }
  EXPECT_EQ(b.used, 1);
  EXPECT_TRUE(run.fe.finish().ok()) << run.transcript();
}

TEST(FileUse, AFailedOpenStopsTheSetAndItsEarlierFilesAreReleased) {
  ScriptedRun run("answer OK");
  Counted good("GOOD.DAT"), bad("BAD.DAT"), later("LATER.DAT");
  // A file of another record declaration cannot be opened: message 1, and the halt.
  ASSERT_TRUE(store::KeyedFile(item_decl("BAD.DAT", false, 40)).create().ok());
  {
    FileUse use;
    EXPECT_FALSE(use.use({good.use(), bad.use(), later.use()}));
    EXPECT_FALSE(use.ok());
    EXPECT_EQ(good.used, 1);
    EXPECT_EQ(bad.used, 0);
    EXPECT_EQ(later.used, 0);
    EXPECT_FALSE(later.file.is_open());
  }
  EXPECT_EQ(good.used, 0);
  EXPECT_FALSE(good.file.is_open());
  EXPECT_EQ(run.halts, std::vector<std::string>{"Invalid File!"});
}

TEST(FileUse, OneFileForAScope) {
  ScriptedRun run("");
  Counted a("ONE.DAT");
  {
    FileUse use(a.file, a.used);
    EXPECT_TRUE(use.ok());
    EXPECT_EQ(a.used, 1);
  }
  EXPECT_EQ(a.used, 0);
  EXPECT_FALSE(a.file.is_open());
}

}  // namespace
}  // namespace tdx::reports
