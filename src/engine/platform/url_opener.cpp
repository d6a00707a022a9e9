/*
 * Checks an address against a strict https form, records it and hands it to the overridable
 * OpenChecked, which here only logs it.
 */
#include "engine/platform/url_opener.h"

#include "engine/log/log.h"

namespace fw {

bool UrlOpener::IsSafeHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  const std::string_view rest = url.substr(kScheme.size());
  const size_t end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  // No user part ("https://good@evil"), and a host at all.
  return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsSafeHttpsUrl(url)) {
    Log::Warningf("not opening '{}': only https addresses are opened", url);
    return false;
  }
  std::string checked(url);
  // At 256 entries the oldest 128 go before the new one is added, so positions in opened() shift
  // and old addresses disappear from it.
  if (opened_.size() >= 256) opened_.erase(opened_.begin(), opened_.begin() + 128);
  opened_.push_back(checked);
  OpenChecked(checked);
  return true;
}

void UrlOpener::OpenChecked(const std::string& url) { Log::Debugf("open document: {}", url); }

}  // namespace fw
