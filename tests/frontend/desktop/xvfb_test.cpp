// `tendix run PRODSUMMARYRPTMNU` on a virtual display: the program finds the display, loads the
// desktop frontend and opens real windows; a robot script types a brand, takes it from the
// lookup list, prints to preview and photographs the option window, the lookup, the progress
// window and the preview. The pictures are kept under the build tree (artifacts/desktop).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Width and height of a PNG file (0 x 0 when it is not one).
std::pair<int, int> PngSize(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) {
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

// Runs `tendix run ARGS` on a virtual display driven by the robot script; the display is found
// as a user's would be: no frontend forced, no Qt platform given. Returns the exit code.
int RunOnXvfb(const std::string& robot, const std::string& args, const std::string& name) {
  std::ofstream(name + "-robot.txt") << robot;
  const std::string cmd =
      "env -u TDX_FRONTEND -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY TDX_DESKTOP_ROBOT=" +
      fs::absolute(name + "-robot.txt").string() +
      " TDX_DESKTOP_LIB=" DESKTOP_LIBRARY
      " ASAN_OPTIONS=detect_leaks=0 "
      "timeout 180 xvfb-run -a -s '-screen 0 1280x1024x24' " TENDIX_PATH " run " +
      args + " </dev/null >" + name + "-out.txt 2>" + name + "-err.txt";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(XvfbTest, ProductSummaryThroughRealWindowsPrintsToPreview) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no virtual display to test on";
  if (std::string(DESKTOP_LIBRARY).empty() || !fs::exists(DESKTOP_LIBRARY))
    GTEST_SKIP() << "the desktop frontend was not built: Qt 6 Widgets (qt6-base-dev) is missing";

  const fs::path shots = fs::path(TDX_BINARY_DIR) / "artifacts" / "desktop";
  fs::create_directories(shots);
  for (const char* f :
       {"option-window.png", "lookup.png", "progress-window.png", "preview.png", "screen.png"})
    fs::remove(shots / f);
  ASSERT_EQ(std::system((std::string(TENDIX_PATH) + " sample data >sample.txt 2>&1").c_str()), 0)
      << Slurp("sample.txt");

  const std::string robot = R"(# the product summary, one brand, to preview
wait window "Product Summary Report"
type ?Glo:Manufac Mid
wait lookup
shot )" + (shots / "lookup.png").string() +
                            R"(
key Enter
wait window "Product Summary Report"
shot )" + (shots / "option-window.png").string() +
                            R"(
click &Print
wait message Preview
click &Yes
wait window "Generating Report"
shot )" + (shots / "progress-window.png").string() +
                            R"(
wait preview ProductListPrint
shot )" + (shots / "preview.png").string() +
                            R"(
pause 10
screen )" + (shots / "screen.png").string() +
                            R"(
click &Close
wait window "Product Summary Report"
click Cancel
)";
  int rc = RunOnXvfb(robot, "PRODSUMMARYRPTMNU --data data --out out", "summary");
  ASSERT_EQ(rc, 0) << Slurp("summary-err.txt") << Slurp("summary-out.txt");
  EXPECT_EQ(Slurp("summary-err.txt").find("using the terminal"), std::string::npos)
      << Slurp("summary-err.txt");

  struct Shot {
    const char* file;
    int min_w, min_h;
  } want[] = {
      // 214 x 72 dialog units of MS Sans Serif 8 are about 320 x 117 pixels.
      {"option-window.png", 280, 100}, {"lookup.png", 300, 250},   {"progress-window.png", 200, 80},
      {"preview.png", 600, 600},       {"screen.png", 1280, 1024},
  };
  for (const Shot& s : want) {
    auto [w, h] = PngSize(shots / s.file);
    EXPECT_GE(w, s.min_w) << s.file;
    EXPECT_GE(h, s.min_h) << s.file;
  }
  // The page itself holds the report: a rendered page is far larger than an empty frame.
  EXPECT_GT(fs::file_size(shots / "preview.png"), 20000u);
}

// Without an export the main frame opens alone; its Reports menu opens report windows (the
// bid listing, the distributor quote) and runs the product list, which has none, and the
// menu's Exit ends the program.
TEST(XvfbTest, FramesReportsMenuOpensReportWindowsWithoutTheCommandLine) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no virtual display to test on";
  if (std::string(DESKTOP_LIBRARY).empty() || !fs::exists(DESKTOP_LIBRARY))
    GTEST_SKIP() << "the desktop frontend was not built: Qt 6 Widgets (qt6-base-dev) is missing";
  const fs::path shots = fs::path(TDX_BINARY_DIR) / "artifacts" / "desktop";
  fs::create_directories(shots);
  for (const char* f : {"frame.png", "frame-distquote.png"}) fs::remove(shots / f);
  ASSERT_EQ(std::system((std::string(TENDIX_PATH) + " sample data >sample.txt 2>&1").c_str()), 0)
      << Slurp("sample.txt");
  const std::string robot = "wait window Tendix\nshot " + (shots / "frame.png").string() +
                            "\nmenu BIDLISTINGRPTMNU\n"
                            "wait window \"Bid Listing\"\nclick Cancel\n"
                            "wait window Tendix\nmenu DISTQUOTERPTMNU\n"
                            "wait window \"Distributor Quote Report\"\nshot " +
                            (shots / "frame-distquote.png").string() +
                            "\nclick Cancel\n"
                            "wait window Tendix\nmenu PRODUCTLISTPRINT\n"
                            "wait message Preview\nclick &Yes\n"
                            "wait preview\nclick &Close\n"
                            "wait window Tendix\nmenu Exit\n";
  int rc = RunOnXvfb(robot, "--data data --out out", "frame");
  ASSERT_EQ(rc, 0) << Slurp("frame-err.txt") << Slurp("frame-out.txt");
  for (const char* f : {"frame.png", "frame-distquote.png"}) {
    auto [w, h] = PngSize(shots / f);
    EXPECT_GE(w, 300) << f;
    EXPECT_GE(h, 200) << f;
  }
}

// `tendix run MFRDISTPRODXREFRPTMNU`: the cross-reference window opens with the focus in its
// empty brand field, so the brand lookup comes first; a brand taken from it shows in the window.
TEST(XvfbTest, CrossReferenceWindowOpensWithTheBrandLookup) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no virtual display to test on";
  if (std::string(DESKTOP_LIBRARY).empty() || !fs::exists(DESKTOP_LIBRARY))
    GTEST_SKIP() << "the desktop frontend was not built: Qt 6 Widgets (qt6-base-dev) is missing";

  const fs::path shots = fs::path(TDX_BINARY_DIR) / "artifacts" / "desktop";
  fs::create_directories(shots);
  fs::remove(shots / "xref-window.png");
  ASSERT_EQ(std::system((std::string(TENDIX_PATH) + " sample xref >xref-sample.txt 2>&1").c_str()),
            0)
      << Slurp("xref-sample.txt");
  std::ofstream("xref-robot.txt")
      << R"(# the brand lookup first, then the window with the brand chosen
wait lookup "Select a Manufacturer"
key Enter
wait window "Manufacturer / Distributor ProdCode X-Ref Report"
shot )" + (shots / "xref-window.png").string() +
             R"(
click Cancel
)";
  const std::string cmd =
      "env -u TDX_FRONTEND -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY TDX_DESKTOP_ROBOT=" +
      fs::absolute("xref-robot.txt").string() +
      " TDX_DESKTOP_LIB=" DESKTOP_LIBRARY
      " ASAN_OPTIONS=detect_leaks=0 "
      "timeout 180 xvfb-run -a -s '-screen 0 1280x1024x24' " TENDIX_PATH
      " run MFRDISTPRODXREFRPTMNU --data xref --out xref-out </dev/null >xref-out.txt "
      "2>xref-err.txt";
  int st = std::system(cmd.c_str());
  ASSERT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 0)
      << Slurp("xref-err.txt") << Slurp("xref-out.txt");
  // 234 x 75 dialog units are about 350 x 120 pixels.
  auto [w, h] = PngSize(shots / "xref-window.png");
  EXPECT_GE(w, 300);
  EXPECT_GE(h, 100);
}

// Both letter windows from the frame's Reports menu: the award letter with its offsets, then the
// extended product description letter and its Mark Products list, moved by the keyboard and a
// product marked; each photographed. Nothing is saved (Cancel, no changes).
TEST(XvfbTest, LetterWindowsAndTheMarkProductsList) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no virtual display to test on";
  if (std::string(DESKTOP_LIBRARY).empty() || !fs::exists(DESKTOP_LIBRARY))
    GTEST_SKIP() << "the desktop frontend was not built: Qt 6 Widgets (qt6-base-dev) is missing";
  const fs::path shots = fs::path(TDX_BINARY_DIR) / "artifacts" / "desktop";
  fs::create_directories(shots);
  const char* const files[] = {"award-letter.png", "ext-letter.png", "mark-products.png"};
  for (const char* f : files) fs::remove(shots / f);
  ASSERT_EQ(std::system((std::string(TENDIX_PATH) + " sample data >sample.txt 2>&1").c_str()), 0)
      << Slurp("sample.txt");
  const std::string robot =
      "wait window Tendix\nmenu AWARDINFOLETTERMNU\n"
      "wait window \"Award Info Letter\"\nshot " +
      (shots / "award-letter.png").string() +
      "\nclick Cancel\n"
      "wait window Tendix\nmenu EXTPRODDESCLETTERMNU\n"
      "wait window \"Extended Product Description Letter\"\nshot " +
      (shots / "ext-letter.png").string() +
      "\nclick \"Mark Products\"\nwait window \"Mark Products\"\n"
      "key Down ?List\nkey PgDn ?List\nclick \"Mark / UnMark\"\npause 5\nshot " +
      (shots / "mark-products.png").string() +
      "\nclick \"Clear all Marks\"\nclick Close\n"
      "wait window \"Extended Product Description Letter\"\nclick Cancel\n"
      "wait window Tendix\nmenu Exit\n";
  int rc = RunOnXvfb(robot, "--data data --out out", "letters");
  ASSERT_EQ(rc, 0) << Slurp("letters-err.txt") << Slurp("letters-out.txt");
  // 296 x 188 and 314 x 159 dialog units are about 440 x 300 and 470 x 260 pixels.
  for (const char* f : files) {
    auto [w, h] = PngSize(shots / f);
    EXPECT_GE(w, 380) << f;
    EXPECT_GE(h, 220) << f;
  }
}

}  // namespace
