#pragma once
// Opens a document in the system browser. Only https addresses are opened,
// and never through a shell: an address is data, not a command. The desktop
// stand-in records and logs what it would open.
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False (and a warning) for an address that is not a plain https URL.
  bool Open(std::string_view url);
  // https://, a host, and no spaces or control characters anywhere.
  static bool IsSafeHttpsUrl(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  // The platform's part; the address is already checked.
  virtual void OpenChecked(const std::string& url);

 private:
  std::vector<std::string> opened_;
};

}  // namespace fw
