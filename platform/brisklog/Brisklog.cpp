#include "brisklog/Brisklog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

#include "mox/Concat.h"

// The file, all numbers little-endian:
//   header       magic "BLG1", then U32s: record bytes, record slots, descriptor slots, and the
//                title's length followed by the title
//   descriptors  descriptorSlots slots of descriptorBytes: U32 number + 1 (0 when empty), U16
//                length, the format
//   records      a ring of recordSlots slots: U32 sequence + 1 (0 when empty), U16 descriptor
//                number, U16 payload length, the arguments in the codes' widths, a text as a U16
//                length and its bytes
// A record goes to slot sequence % recordSlots, so the ring keeps the latest records.

namespace Brisklog {
namespace {

constexpr std::string_view magic = "BLG1";
constexpr U32 headerBytes = 256;
constexpr U32 maxTitleBytes = headerBytes - 24;
constexpr U32 descriptorSlots = 128;
constexpr U32 descriptorBytes = 256;
constexpr U32 recordHeaderBytes = 8;
constexpr U32 bytesPerKiB = 1024;
constexpr U32 wordBytes = 4;

using Bytes = std::string;

void put(Bytes& out, U32 value, U32 width) {
  for (U32 byte = 0; byte < width; ++byte) out += static_cast<char>(value >> (8 * byte) & 0xFF);
}

U32 take(std::string_view& in, U32 width) {
  U32 value = 0;
  for (U32 byte = 0; byte < width && !in.empty(); ++byte) {
    value |= U32{static_cast<U8>(in.front())} << (8 * byte);
    in.remove_prefix(1);
  }
  return value;
}

U32 widthOf(detail::Code code) {
  switch (code) {
    case detail::Code::i32: return 4;
    case detail::Code::i16: return 2;
    case detail::Code::i8: return 1;
    case detail::Code::text: return 2;
  }
  return 0;
}

// "%d" becomes the process id; nothing else of the name is interpreted.
std::filesystem::path pathOf(std::string_view fileName) {
  std::string name(fileName);
  if (auto const at = name.find("%d"); at != std::string::npos) {
    name.replace(at, 2, std::to_string(::getpid()));
  }
  char const* const dir = std::getenv("BRISKLOGDIR");
  return std::filesystem::path(dir ? dir : ".") / name;
}

}  // namespace

class TraceFile {
 public:
  // A symbolic link in the file's place is refused, not followed, and so is a file with another
  // name, a hard link: emptying it would take with it whatever the other name stands for. The
  // links are counted on the opened descriptor, so the file that is emptied is the one that was
  // counted, whatever comes into the file's place after the open.
  TraceFile(std::filesystem::path const& path, U32 recordSlots, U32 recordBytes,
            std::string_view title)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, fileMode)),
        recordSlots_(recordSlots),
        recordBytes_(recordBytes) {
    failure_ = fd_ < 0 ? lastError() : emptied();
    if (!failure_.empty()) return;
    Bytes blank(magic);
    put(blank, recordBytes, wordBytes);
    put(blank, recordSlots, wordBytes);
    put(blank, descriptorSlots, wordBytes);
    title = title.substr(0, maxTitleBytes);
    put(blank, static_cast<U32>(title.size()), wordBytes);
    blank += title;
    blank.resize(headerBytes + descriptorSlots * descriptorBytes + recordSlots * recordBytes);
    // The whole file is made at once, so that a full disk shows now and not at some record.
    failure_ = writeAt(0, blank);
  }
  TraceFile(TraceFile const&) = delete;
  TraceFile& operator=(TraceFile const&) = delete;
  ~TraceFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Why the file could not be made; empty when it was.
  std::string const& failure() const { return failure_; }

  void write(std::string_view format, std::source_location const& site, detail::Arg const* args,
             std::size_t count) {
    auto const descriptor = descriptorOf(format, site);
    if (!descriptor) return;
    Bytes payload;
    U32 const room = recordBytes_ - recordHeaderBytes;
    for (detail::Arg const& arg : std::span(args, count)) {
      if (arg.code != detail::Code::text) {
        put(payload, arg.number, widthOf(arg.code));
        continue;
      }
      U32 const left = room > payload.size() + 2 ? room - static_cast<U32>(payload.size()) - 2 : 0;
      std::string_view const text = arg.text.substr(0, left);
      put(payload, static_cast<U32>(text.size()), 2);
      payload += text;
    }
    payload.resize(std::min<std::size_t>(payload.size(), room));
    Bytes record;
    put(record, sequence_ + 1, wordBytes);
    put(record, *descriptor, 2);
    put(record, static_cast<U32>(payload.size()), 2);
    record += payload;
    record.resize(recordBytes_);
    writeAt(recordsStart() + U64{sequence_ % recordSlots_} * recordBytes_, record);
    ++sequence_;
  }

 private:
  static constexpr U64 descriptorsStart() { return headerBytes; }
  U64 recordsStart() const { return descriptorsStart() + U64{descriptorSlots} * descriptorBytes; }

  // The number of the call site's descriptor, entered at its first use; none once the table is
  // full.
  std::optional<U32> descriptorOf(std::string_view format, std::source_location const& site) {
    auto const key = std::tuple(std::string(site.file_name()), site.line(), site.column());
    if (auto const known = descriptors_.find(key); known != descriptors_.end()) {
      return known->second;
    }
    auto const number = static_cast<U32>(descriptors_.size());
    if (number == descriptorSlots) return std::nullopt;
    Bytes entry;
    put(entry, number + 1, wordBytes);
    format = format.substr(0, descriptorBytes - 6);
    put(entry, static_cast<U32>(format.size()), 2);
    entry += format;
    writeAt(descriptorsStart() + U64{number} * descriptorBytes, entry);
    descriptors_.emplace(key, number);
    return number;
  }

  // Every record reaches the file at once: the binary trace is read after a crash. The answer is
  // why the bytes could not all be written, empty when they were.
  std::string writeAt(U64 offset, std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t const written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return lastError();
      if (written == 0) return "nothing written";
      bytes.remove_prefix(static_cast<std::size_t>(written));
      offset += static_cast<U64>(written);
    }
    return {};
  }

  // Why the opened file cannot be the trace, or was not emptied; empty when it was. A device such
  // as /dev/full has no length to cut.
  std::string emptied() const {
    struct stat status{};
    if (::fstat(fd_, &status) != 0) return lastError();
    if (status.st_nlink > 1) return Mox::concat("it has ", status.st_nlink, " links");
    if (S_ISREG(status.st_mode) && ::ftruncate(fd_, 0) != 0) return lastError();
    return {};
  }

  static std::string lastError() { return std::generic_category().message(errno); }

  static constexpr mode_t fileMode = 0666;  // as the process's umask allows

  int fd_;
  std::string failure_;
  U32 recordSlots_;
  U32 recordBytes_;
  U32 sequence_ = 0;
  std::map<std::tuple<std::string, U32, U32>, U32> descriptors_;
};

namespace {

std::unique_ptr<TraceFile>& runningFile() {
  static std::unique_ptr<TraceFile> file;
  return file;
}

// Fills the codes of a format from a record's payload.
Mox::String8 render(std::string_view format, std::string_view payload) {
  Mox::String8 text;
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%' || at + 1 == format.size()) {
      text += format[at];
      continue;
    }
    auto const code = static_cast<detail::Code>(format[++at]);
    U32 const value = take(payload, widthOf(code));
    if (code == detail::Code::text) {
      text += payload.substr(0, value);
      payload.remove_prefix(std::min<std::size_t>(value, payload.size()));
    } else if (text.ends_with("0x")) {
      text += Mox::concat(Mox::hex(value));
    } else {
      text += std::to_string(value);
    }
  }
  return text;
}

}  // namespace

bool initialize(std::string_view fileName, SizeSpec const& sizes, char const* title, U32 flags,
                U32 recordWords) {
  finalize();
  U32 const ringBytes = std::accumulate(sizes.begin(), sizes.end(), U32{0}) * bytesPerKiB;
  U32 const recordBytes = std::max(recordWords * wordBytes, recordHeaderBytes + wordBytes);
  if (flags != 0 || ringBytes < recordBytes) return false;
  std::filesystem::path const path = pathOf(fileName);
  auto file =
      std::make_unique<TraceFile>(path, ringBytes / recordBytes, recordBytes, title ? title : "");
  if (!file->failure().empty()) {
    std::cerr << "brisklog: cannot make " << path.string() << ": " << file->failure() << '\n';
    return false;
  }
  runningFile() = std::move(file);
  return true;
}

void finalize() { runningFile() = nullptr; }

TraceFile* theTraceFile() { return runningFile().get(); }

void detail::write(std::string_view format, std::source_location const& site, Arg const* args,
                   std::size_t count) {
  if (TraceFile* const file = theTraceFile()) file->write(format, site, args, count);
}

std::vector<Record> readTraceFile(std::filesystem::path const& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes const contents{std::istreambuf_iterator<char>(in), {}};
  std::string_view const file(contents);
  std::string_view header = file;
  if (!header.starts_with(magic)) return {};
  header.remove_prefix(magic.size());
  U32 const recordBytes = take(header, wordBytes);
  U32 const recordSlots = take(header, wordBytes);
  U32 const descriptors = take(header, wordBytes);
  if (recordBytes < recordHeaderBytes) return {};

  // A file cut short, or whose header lies, is read as far as it holds slots.
  std::vector<Mox::String8> formats;
  for (U32 slot = 0; slot < descriptors; ++slot) {
    U64 const at = headerBytes + U64{slot} * descriptorBytes;
    if (at >= file.size()) break;
    std::string_view entry = file.substr(static_cast<std::size_t>(at), descriptorBytes);
    if (take(entry, wordBytes) != slot + 1) break;
    U32 const length = take(entry, 2);
    formats.emplace_back(entry.substr(0, length));
  }

  std::vector<Record> records;
  U64 const ring = headerBytes + U64{descriptors} * descriptorBytes;
  for (U32 slot = 0; slot < recordSlots; ++slot) {
    U64 const at = ring + U64{slot} * recordBytes;
    if (at >= file.size()) break;
    std::string_view entry = file.substr(static_cast<std::size_t>(at), recordBytes);
    U32 const sequence = take(entry, wordBytes);
    U32 const descriptor = take(entry, 2);
    U32 const length = take(entry, 2);
    if (sequence == 0 || descriptor >= formats.size()) continue;
    records.push_back(
        {sequence - 1, formats[descriptor], render(formats[descriptor], entry.substr(0, length))});
  }
  std::ranges::sort(records, {}, &Record::sequence);
  return records;
}

}  // namespace Brisklog
