#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>

#include <mutex>

namespace plat {
namespace {

// One converter per direction, used by one thread at a time: an iconv handle
// keeps shift state. No thread-local storage: the add-in library is loaded
// into other programs with dlopen, and a module with dynamic thread-local
// blocks keeps per-thread state the host never asked for (and trips the
// leak checker's scan of such blocks).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Run(std::string_view in, std::string& out) {
    std::lock_guard<std::mutex> hold(lock_);
    out.clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out.append(buf, dst - buf);
    return true;
  }

 private:
  std::mutex lock_;
  iconv_t cd_;
};

}  // namespace

bool Cp932ToUtf8(std::string_view sjis, std::string& out) {
  static Converter conv("UTF-8", "CP932");
  return conv.Run(sjis, out);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  static Converter conv("CP932", "UTF-8");
  return conv.Run(utf8, out);
}

}  // namespace plat
