#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pexaro::test {

// Runs `body` in a child process with a mount namespace of its own, so it can mount a small
// tmpfs and make it read-only or full without touching the machine's mounts, and returns what
// `body` returned. Nothing when the machine allows no such namespace (no CAP_SYS_ADMIN): the
// caller skips. The child is single-threaded (a fork): `body` must not wait on the parent.
std::optional<std::string> inPrivateMounts(const std::function<std::string()>& body);

// Moves this process into a mount namespace of its own with private propagation; for a child
// that is about to mount (single-threaded: unshare refuses a process with threads). False when
// the machine allows none.
bool enterPrivateMounts();

// In such a child: a tmpfs of `bytes` at `folder` (made if missing); false when it fails.
bool mountTmpfs(const std::filesystem::path& folder, std::size_t bytes);
// The tmpfs at `folder` read-only from now on.
bool remountReadOnly(const std::filesystem::path& folder);
// Writes a file into `folder` until its file system has no byte left.
bool fillFileSystem(const std::filesystem::path& folder);

}  // namespace pexaro::test
