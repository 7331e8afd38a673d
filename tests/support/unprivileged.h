// File permissions as a user meets them. The superuser may write any file, so a test of a file
// that may not be written runs its check in a child process (a gtest death test) that first gives
// the superuser's rights up.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zel::test {

// Called first in the child: becomes the user "nobody" when running as the superuser.
inline void become_unprivileged() {
  if (::geteuid() != 0) return;
  constexpr unsigned kNobody = 65534;
  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    std::perror("cannot give up the superuser's rights");
    std::_Exit(99);
  }
}

}  // namespace zel::test
