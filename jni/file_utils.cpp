#include "jni/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/files/posix_files.h"

namespace BrevantUtilsV2 {
namespace {

using posix_files::Fd;

// Bytes read per step while looking for the end of the first line.
constexpr std::size_t kLineChunkBytes = 4096;
// Names tried for the new results file before giving up.
constexpr int kTempNameAttempts = 16;

std::string oneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// A name in folder for a new file that no other writer picks at the same
// time: process, thread, clock and attempt number.
std::string tempName(const std::string& folder, const std::string& name, int attempt) {
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
  return folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(thread) +
         "." + std::to_string(tick) + "." + std::to_string(attempt) + ".tmp";
}

}  // namespace

bool canOpenForReading(const std::string& path) {
  Fd fd;
  std::size_t size = 0;
  return posix_files::open_regular_file(path, fd, size);
}

bool readFirstLine(const std::string& path, std::string& line) {
  Fd fd;
  std::size_t size = 0;
  if (!posix_files::open_regular_file(path, fd, size)) return false;
  // One byte past the limit tells a line of exactly the limit from a longer one.
  std::string buf;
  while (buf.size() <= kMaxFirstLineBytes) {
    const std::size_t start = buf.size();
    const std::size_t want = std::min(kLineChunkBytes, kMaxFirstLineBytes + 1 - start);
    buf.resize(start + want);
    const std::size_t got =
        posix_files::read_fully(fd.get(), reinterpret_cast<unsigned char*>(&buf[start]), want);
    buf.resize(start + got);
    const std::size_t nl = buf.find('\n', start);
    if (nl != std::string::npos) {
      buf.resize(nl);
      break;
    }
    if (got < want) break;  // end of the file
  }
  if (buf.size() > kMaxFirstLineBytes) return false;
  line = std::move(buf);
  return true;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  return posix_files::read_whole_file(path, bytes);
}

std::string resultsFilePath(int id) {
  return "/sdcard/brevant_test_v3/results/" + std::to_string(id) + ".txt";
}

std::string formatResults(const std::vector<int>& tags, bool useOcr, bool useVlm, float time,
                          const std::string& title, const std::string& labelL1,
                          const std::string& labelL2, const std::string& labelL3) {
  std::string out;
  for (int tag : tags) out += std::to_string(tag) + ",";
  out += "\nuse_ocr:";
  out += useOcr ? "1" : "0";
  out += "\nuse_vlm:";
  out += useVlm ? "1" : "0";
  // Fixed notation, six decimals, independent of the process locale.
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(time), std::chars_format::fixed, 6);
  out += "\ntime:";
  out.append(buf, res.ptr);
  out += "\ntitle:" + oneLine(title);
  out += "\nlabel_l1:" + oneLine(labelL1);
  out += "\nlabel_l2:" + oneLine(labelL2);
  out += "\nlabel_l3:" + oneLine(labelL3);
  out += "\n";
  return out;
}

void writeTextFile(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
    temp = tempName(folder, name, attempt);
    // O_EXCL: never an existing file or a symlink; mode as a plain create gives.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return;
  }
  if (fd < 0) return;
  const bool written = writeAll(fd, text);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace BrevantUtilsV2
