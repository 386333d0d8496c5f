// WriteSample: the cast, then the catalog, the reference files, the bids and the settings.
#include "core/sample/sample.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/sample/world.h"
#include "runtime/report/bitmap.h"
#include "runtime/settings/settings.h"

namespace tdx::core {
namespace {

// The settings the reports read: the alternate company of the brand and distributor letters,
// the award letter's page offsets and the special remarks of the special price quote.
Status write_settings(const std::string& dir, std::ostream& progress) {
  const std::string ini = (std::filesystem::path(dir) / "TENDIX.INI").string();
  struct {
    const char* section;
    const char* key;
    const char* value;
  } const kSettings[] = {
      {"Alternate", "Company", "Harbor Point Foods South"},
      {"Alternate", "Address", "88 Peachtree Center Ave"},
      {"Alternate", "City", "Atlanta"},
      {"Alternate", "State", "GA"},
      {"Alternate", "Zip", "30303"},
      {"Alternate", "Phone", "(404)555-0188"},
      {"Alternate", "Fax", "(404)555-0189"},
      {"Alternate", "Contact", "Renee Baptiste"},
      {"AwardLetterOffsets", "HorizAdj", "0.25"},
      {"AwardLetterOffsets", "VertAdj", "0"},
      {"SpecDistrQuote", "SpecialRmks", "All prices subject to brand approval."},
  };
  for (const auto& s : kSettings) TDX_SAMPLE_TRY(put_ini(s.section, s.key, s.value, ini));
  progress << "TENDIX.INI: " << std::size(kSettings) << " settings\n";
  return Status();
}

namespace fs = std::filesystem;

// The signature the merchandising report prints on its signature line: a pen stroke drawn here,
// 240 x 45 pixels (2 by 0.375 inches at 120 dots per inch), dark blue on white. A signature
// already in the folder (the broker's own) is kept.
Status write_signature(const std::string& dir, std::ostream& progress) {
  const fs::path file = fs::path(dir) / kSampleSignatureFile;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    progress << kSampleSignatureFile << ": kept\n";
    return Status();
  }
  constexpr int w = 240, h = 45;
  std::vector<uint32_t> rgb(size_t(w) * h, 0xFFFFFF);
  auto dot = [&rgb](double x, double y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = static_cast<int>(std::lround(x)) + dx;
        const int py = static_cast<int>(std::lround(y)) + dy;
        if (px >= 0 && px < w && py >= 0 && py < h && dx * dx + dy * dy < 2)
          rgb[size_t(py) * w + size_t(px)] = 0x1A2A6C;
      }
  };
  // Loops that slant forwards and shrink, then an underline stroke.
  for (double t = 0; t < 1; t += 0.0005) {
    const double x = 12 + 190 * t + 9 * std::cos(t * 38);
    const double y = 22 - (16 - 8 * t) * std::sin(t * 38) + 4 * t;
    dot(x, y);
  }
  for (double x = 30; x < 225; x += 0.5) dot(x, 38 + 2 * std::sin(x / 30));
  TDX_SAMPLE_TRY(report::write_bmp24(file.string(), w, h, rgb));
  progress << kSampleSignatureFile << ": " << w << " x " << h << " bitmap\n";
  return Status();
}

Status write_set(const std::string& root, const sample::World& w, std::ostream& progress) {
  TDX_SAMPLE_TRY(sample::write_catalog(root, w, progress));
  TDX_SAMPLE_TRY(sample::write_reference(root, w, progress));
  return sample::write_bids(root, w, progress);
}

// Brings over from the old folder everything the sample does not write: the settings file
// (whose other lines are kept), other data files with their journals, subfolders. A journal or
// super-journal of a file the sample wrote belongs to the old file and stays behind.
Status copy_others(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    std::string name = e.path().filename().string();
    std::string owner = name;
    if (size_t j = owner.rfind("-journal"); j != std::string::npos && j + 8 == owner.size())
      owner.resize(j);
    else if (size_t m = owner.rfind("-mj"); m != std::string::npos)
      owner.resize(m);
    if (fs::exists(to / owner)) continue;
    fs::copy(e.path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             ec);
    if (ec) return Status(kSampleNoFolder, e.path().string() + ": " + ec.message());
  }
  return ec ? Status(kSampleNoFolder, from.string() + ": " + ec.message()) : Status();
}

void sync_folder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    (void)::fsync(fd);
    ::close(fd);
  }
}

// Puts the folder `work` where `dir` is, in one step when the file system can exchange two
// names; afterwards `work` names the old folder (or nothing, when `dir` did not exist).
Status swap_into_place(const fs::path& work, const fs::path& dir, bool dir_existed) {
  sync_folder(work);
  if (!dir_existed) {
    if (::rename(work.c_str(), dir.c_str()) != 0)
      return Status(kSampleNoFolder, dir.string() + ": " + std::strerror(errno));
  } else if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS)
      return Status(kSampleNoFolder, dir.string() + ": " + std::strerror(errno));
    // No exchange on this file system: two renames, the old folder set aside in between.
    fs::path old = dir.string() + ".sample-old";
    std::error_code ec;
    fs::remove_all(old, ec);
    if (::rename(dir.c_str(), old.c_str()) != 0 || ::rename(work.c_str(), dir.c_str()) != 0)
      return Status(kSampleNoFolder, dir.string() + ": " + std::strerror(errno));
    fs::rename(old, work, ec);
  }
  sync_folder(dir.parent_path());
  return Status();
}

}  // namespace

namespace sample {
std::function<void(const std::string&)>& live_progress() {
  static std::function<void(const std::string&)> live;
  return live;
}
}  // namespace sample

Status WriteSample(const std::string& dir, int scale, std::ostream& progress,
                   const std::function<void(const std::string&)>& live) {
  if (scale < 1 || scale > kMaxSampleScale)
    return Status(kSampleBadScale, "scale " + std::to_string(scale) + " is not between 1 and " +
                                       std::to_string(kMaxSampleScale));
  std::error_code ec;
  // Absolute, so the data files land in `dir` whatever the working directory does meanwhile.
  std::string root = fs::absolute(dir).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  struct Watch {
    explicit Watch(const std::function<void(const std::string&)>& f) {
      sample::live_progress() = f;
    }
    ~Watch() { sample::live_progress() = nullptr; }
  } watch(live);
  fs::path target = root;
  sample::World w = sample::make_world(scale);
  // The new set is made in a work folder beside the target and swapped into place at the end.
  // A work folder of an earlier run that was killed holds an unfinished or an old set.
  fs::path work = root + ".sample-work";
  fs::remove_all(work, ec);
  if (target.has_parent_path() && target != target.root_path())
    fs::create_directories(target.parent_path(), ec);
  // A folder that is a mount point cannot change places with another.
  struct stat here, above;
  bool mount_point = ::stat(target.c_str(), &here) == 0 &&
                     ::stat(target.parent_path().c_str(), &above) == 0 &&
                     here.st_dev != above.st_dev;
  if (mount_point || ec || !fs::create_directory(work, ec) || ec) {
    // No room beside the target (a folder we may not write in, a mount point): write in place.
    fs::remove_all(work, ec);
    ec.clear();
    fs::create_directories(target, ec);
    if (ec) return Status(kSampleNoFolder, dir + ": " + ec.message());
    TDX_SAMPLE_TRY(write_set(root, w, progress));
    TDX_SAMPLE_TRY(write_signature(root, progress));
    return write_settings(root, progress);
  }
  bool existed = fs::is_directory(target, ec);
  if (!existed && fs::exists(target, ec)) return Status(kSampleNoFolder, dir + ": not a folder");
  Status s = write_set(work.string(), w, progress);
  if (s.ok() && existed) s = copy_others(target, work);
  if (s.ok()) s = write_signature(work.string(), progress);
  if (s.ok()) s = write_settings(work.string(), progress);
  if (s.ok()) s = swap_into_place(work, target, existed);
  if (s.ok() && existed && fs::equivalent(fs::current_path(ec), work, ec))
    fs::current_path(target, ec);
  fs::remove_all(work, ec);
  return s;
}

}  // namespace tdx::core
