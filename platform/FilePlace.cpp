// TFilePlace: a path walked name by name through O_PATH descriptors, links read from the link checked.
#include "platform/FilePlace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace plat {

namespace {

// Pushes the names of a path onto the stack of names still to walk, its first one last.
void PushNames(const std::string& path, std::vector<std::string>& left) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= path.size();) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) names.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  left.insert(left.end(), names.rbegin(), names.rend());
}

int OpenRoot() { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); }

}  // namespace

TFilePlace::~TFilePlace() { Close(); }

void TFilePlace::MoveTo(int folder) noexcept {
  if (ownsFolder_ && folder_ >= 0) ::close(folder_);
  folder_ = folder;
  ownsFolder_ = true;
}

void TFilePlace::Close() noexcept {
  if (ownsFolder_ && folder_ >= 0) ::close(folder_);
  folder_ = -1;
  ownsFolder_ = false;
}

TPlaceFault TFilePlace::Find(const std::string& nativePath, uid_t user) {
  Close();
  exists_ = throughLink_ = false;
  error_ = 0;
  if (!nativePath.empty() && nativePath[0] == '/') {
    MoveTo(OpenRoot());
    path_.clear();
  } else {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr) {
      error_ = errno;
      return TPlaceFault::NoFolder;
    }
    MoveTo(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    path_ = current;
    if (path_ == "/") path_.clear();
  }
  if (folder_ < 0) {
    error_ = errno;
    Close();
    return TPlaceFault::NoFolder;
  }
  std::vector<std::string> left;
  PushNames(nativePath, left);
  return Walk(std::move(left), user);
}

TPlaceFault TFilePlace::FindIn(int folder, const std::string& path, uid_t user) {
  Close();
  exists_ = throughLink_ = false;
  error_ = 0;
  folder_ = folder;
  path_.clear();
  std::vector<std::string> left;
  PushNames(path, left);
  return Walk(std::move(left), user);
}

TPlaceFault TFilePlace::Walk(std::vector<std::string> left, uid_t user) {
  const auto fail = [this](TPlaceFault fault, int error = 0) {
    Close();
    error_ = error;
    return fault;
  };
  if (left.empty()) return fail(TPlaceFault::NoFolder, EISDIR);
  for (int links = 0;;) {
    std::string name = std::move(left.back());
    left.pop_back();
    const bool last = left.empty();
    // "." and ".." at the end name a folder, which is no file.
    if ((name == "." || name == "..") && last) return fail(TPlaceFault::NoFolder, EISDIR);
    if (name == ".") continue;
    if (name == "..") {
      const int up = ::openat(folder_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (up < 0) return fail(TPlaceFault::NoFolder, errno);
      MoveTo(up);
      path_.resize(path_.empty() ? 0 : path_.rfind('/'));
      continue;
    }
    // What is there now, held so that the status and the link's text are of one thing.
    const int held = ::openat(folder_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (held < 0 || ::fstat(held, &st) != 0) {
      const int failure = errno;
      if (held >= 0) ::close(held);
      if (!last || failure != ENOENT) return fail(TPlaceFault::NoFolder, failure);
      name_ = std::move(name);
      path_ += "/" + name_;
      return TPlaceFault::None;
    }
    if (S_ISLNK(st.st_mode)) {
      char text[PATH_MAX];
      const ssize_t n = st.st_uid == user || st.st_uid == 0 ? ::readlinkat(held, "", text, sizeof text - 1) : -2;
      ::close(held);
      if (n == -2) return fail(TPlaceFault::ForeignLink);
      // A text that filled the buffer may be cut short: no path the system would follow either.
      if (++links > kMaxLinks) return fail(TPlaceFault::LinkToNoFile, ELOOP);
      if (n <= 0 || n >= ssize_t(sizeof text) - 1) return fail(TPlaceFault::LinkToNoFile, n < 0 ? errno : ENOENT);
      const std::string target(text, static_cast<size_t>(n));
      if (last) {
        throughLink_ = true;
        // A text that ends in "/" names a folder, as the system reads it.
        if (target.back() == '/') return fail(TPlaceFault::NoFolder, EISDIR);
      }
      if (target[0] == '/') {
        const int root = OpenRoot();
        if (root < 0) return fail(TPlaceFault::NoFolder, errno);
        MoveTo(root);
        path_.clear();
      }
      PushNames(target, left);
      continue;
    }
    if (last) {
      ::close(held);
      name_ = std::move(name);
      path_ += "/" + name_;
      exists_ = true;
      status_ = st;
      return TPlaceFault::None;
    }
    if (!S_ISDIR(st.st_mode)) {
      ::close(held);
      return fail(TPlaceFault::NoFolder, ENOTDIR);
    }
    MoveTo(held);
    path_ += "/" + name;
  }
}

}  // namespace plat
