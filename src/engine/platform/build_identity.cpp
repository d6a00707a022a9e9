/*
 * Finds the running program's GNU build id in the note segments mapped in memory and turns it into
 * lower-case hex once, on the first call. Off Linux, or without such a note, the string stays
 * empty.
 */
#include "engine/platform/build_identity.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

#include <cstdint>
#include <cstring>

namespace fw {
namespace {

#if defined(__linux__)
// The GNU build-id note of the first object listed, the program itself.
int FindBuildId(dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const std::uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      const std::uint8_t* name = p + sizeof note;
      // Name and descriptor are each padded to a multiple of four bytes: a length of 5 takes up 8,
      // a length of 20 stays 20.
      const std::uint8_t* desc = name + ((note.n_namesz + 3u) & ~3u);
      const std::uint8_t* next = desc + ((note.n_descsz + 3u) & ~3u);
      if (next > end) break;
      // The name length of 4 counts the terminating zero of "GNU".
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char kHex[] = "0123456789abcdef";
        for (std::uint32_t k = 0; k < note.n_descsz; ++k) {
          *out += kHex[desc[k] >> 4];
          *out += kHex[desc[k] & 15];
        }
        return 1;
      }
      p = next;
    }
  }
  return 1;  // only the program itself is asked
}
#endif

}  // namespace

const std::string& BuildIdentity() {
  static const std::string id = [] {
    std::string s;
#if defined(__linux__)
    dl_iterate_phdr(FindBuildId, &s);
#endif
    return s;
  }();
  return id;
}

}  // namespace fw
