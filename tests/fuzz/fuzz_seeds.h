// Seeds for the fuzz targets, written by the targets themselves into their corpus folder before
// fuzzing starts (LLVMFuzzerInitialize), so that they are the same inputs the tests and the
// program use: page images made by the page writer, the layouts and windows declared in the
// sources, the scripts of the main job.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tdx::fuzz {

namespace fs = std::filesystem;

// The corpus folder: the first argument that is not an option.
inline fs::path corpus_dir(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') return argv[i];
  return {};
}

// Writes each seed as seed_<n> into the corpus folder (a no-op without one).
inline void write_seeds(int argc, char** argv, const std::vector<std::string>& seeds) {
  fs::path dir = corpus_dir(argc, argv);
  if (dir.empty() || !fs::is_directory(dir)) return;
  for (size_t i = 0; i < seeds.size(); ++i)
    std::ofstream(dir / ("seed_" + std::to_string(i)), std::ios::binary) << seeds[i];
}

inline std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The raw string literals R"tag(...)tag" of the sources under `folder` (relative to the project
// root), searched recursively: the layouts and windows declared beside the code.
inline std::vector<std::string> raw_strings(std::string_view folder, std::string_view tag) {
  std::vector<std::string> out;
  std::error_code ec;
  const std::string open = "R\"" + std::string(tag) + "(", close = ")" + std::string(tag) + "\"";
  for (fs::recursive_directory_iterator it(fs::path(TDX_SOURCE_DIR) / folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text = read_all(it->path());
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      at += open.size();
      size_t end_at = text.find(close, at);
      if (end_at == std::string::npos) break;
      out.push_back(text.substr(at, end_at - at));
    }
  }
  return out;
}

// The files under `folder` whose name ends in `ext`.
inline std::vector<std::string> files(std::string_view folder, std::string_view ext) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(fs::path(TDX_SOURCE_DIR) / folder, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->path().extension() == ext) out.push_back(read_all(it->path()));
  return out;
}

}  // namespace tdx::fuzz
