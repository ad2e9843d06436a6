#pragma once
// Reads and writes that carry on when a signal interrupts them (EINTR) and, for a whole request,
// until it is done: the one place where the program loops over read() and write().
#include <sys/types.h>

#include <cstddef>

namespace kestryn::platform {

// One read, repeated while a signal interrupts it: the count read, 0 at the end of the file, or -1
// with errno.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t size);

// Reads until the buffer is full or the file ends; total is the count read. False with errno on
// an error.
bool ReadFully(int fd, void* buffer, std::size_t size, std::size_t& total);

// Writes all of data; a non-blocking descriptor whose buffer is full (a slow terminal) is waited
// for while it takes more, and given up after 5 seconds in which it took nothing (a dead one).
// False with errno on an error (EIO when a write took nothing, EAGAIN when the wait ran out).
// Async-signal-safe.
bool WriteFully(int fd, const void* data, std::size_t size);

}  // namespace kestryn::platform
