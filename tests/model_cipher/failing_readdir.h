// Makes readdir fail part way through a listing, as it does where directory
// entries do not fit the caller's types (EOVERFLOW on 32-bit file offsets over
// 64-bit directory cookies) or the filesystem reports EIO; local test folders
// never fail that way. failing_readdir.cpp puts a readdir in front of the C
// library's in this test program; it passes every call on except while a
// FailingReaddir is alive.
#pragma once

class FailingReaddir {
 public:
  // The next `entries` entries are listed, then readdir gives NULL with errno
  // set to `error`, on every call until this object is destroyed.
  FailingReaddir(int entries, int error);
  ~FailingReaddir();
  FailingReaddir(const FailingReaddir&) = delete;
  FailingReaddir& operator=(const FailingReaddir&) = delete;
};
