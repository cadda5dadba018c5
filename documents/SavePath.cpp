// TSavePlace: a path walked name by name through O_PATH descriptors, links read from the link checked.
#include "documents/SavePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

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

TSavePlace::~TSavePlace() { Close(); }

void TSavePlace::Close() noexcept {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

TSavePathFault TSavePlace::Find(const std::string& nativePath, uid_t user) {
  Close();
  exists_ = throughLink_ = false;
  error_ = 0;
  std::vector<std::string> left;
  PushNames(nativePath, left);
  if (!nativePath.empty() && nativePath[0] == '/') {
    folder_ = OpenRoot();
    path_.clear();
  } else {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr) {
      error_ = errno;
      return TSavePathFault::NoFolder;
    }
    folder_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    path_ = current;
    if (path_ == "/") path_.clear();
  }
  if (folder_ < 0 || left.empty()) {
    error_ = folder_ < 0 ? errno : EISDIR;
    Close();
    return TSavePathFault::NoFolder;
  }
  const auto fail = [this](TSavePathFault fault, int error = 0) {
    Close();
    error_ = error;
    return fault;
  };
  for (int links = 0;;) {
    std::string name = std::move(left.back());
    left.pop_back();
    const bool last = left.empty();
    // "." and ".." at the end name a folder, which is no file to save.
    if ((name == "." || name == "..") && last) return fail(TSavePathFault::NoFolder, EISDIR);
    if (name == ".") continue;
    if (name == "..") {
      const int up = ::openat(folder_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (up < 0) return fail(TSavePathFault::NoFolder, errno);
      ::close(std::exchange(folder_, up));
      path_.resize(path_.empty() ? 0 : path_.rfind('/'));
      continue;
    }
    // What is there now, held so that the status and the link's text are of one thing.
    const int held = ::openat(folder_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (held < 0 || ::fstat(held, &st) != 0) {
      const int failure = errno;
      if (held >= 0) ::close(held);
      if (!last || failure != ENOENT) return fail(TSavePathFault::NoFolder, failure);
      if (throughLink_) return fail(TSavePathFault::LinkToNoFile, ENOENT);
      name_ = std::move(name);
      path_ += "/" + name_;
      return TSavePathFault::None;
    }
    if (S_ISLNK(st.st_mode)) {
      char text[PATH_MAX];
      const ssize_t n = st.st_uid == user || st.st_uid == 0 ? ::readlinkat(held, "", text, sizeof text - 1) : -2;
      ::close(held);
      if (n == -2) return fail(TSavePathFault::ForeignLink);
      // A text that filled the buffer may be cut short: no path the system would follow either.
      if (++links > kMaxLinks) return fail(TSavePathFault::LinkToNoFile, ELOOP);
      if (n <= 0 || n >= ssize_t(sizeof text) - 1) return fail(TSavePathFault::LinkToNoFile, n < 0 ? errno : ENOENT);
      if (last) throughLink_ = true;
      const std::string target(text, static_cast<size_t>(n));
      if (target[0] == '/') {
        const int root = OpenRoot();
        if (root < 0) return fail(TSavePathFault::NoFolder, errno);
        ::close(std::exchange(folder_, root));
        path_.clear();
      }
      PushNames(target, left);
      if (left.empty()) return fail(TSavePathFault::NoFolder, EISDIR);  // a link to "/"
      continue;
    }
    if (last) {
      ::close(held);
      name_ = std::move(name);
      path_ += "/" + name_;
      exists_ = true;
      status_ = st;
      return TSavePathFault::None;
    }
    if (!S_ISDIR(st.st_mode)) {
      ::close(held);
      return fail(TSavePathFault::NoFolder, ENOTDIR);
    }
    ::close(std::exchange(folder_, held));
    path_ += "/" + name;
  }
}
