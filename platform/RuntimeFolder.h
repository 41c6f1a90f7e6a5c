#pragma once
// Where the program keeps what lives only while it runs (its hand-over socket): a folder that no
// other user can enter, so that nobody else can pose as the running program or listen in.
#include <filesystem>
#include <string>

namespace platform {

// $XDG_RUNTIME_DIR when it is a folder of this user's that only the user may enter; else
// `fallbackParent`/korvand-<uid>, made with mode 0700 (or taken when it is this user's and 0700).
// Empty when neither is safe: a folder of another user's or one others may write to is never used.
std::filesystem::path RuntimeFolder(const std::filesystem::path& fallbackParent = "/tmp");

// Whether `folder` is a real folder (not a link) of this user's that nobody else may enter.
bool PrivateFolder(const std::filesystem::path& folder);

// The hand-over socket of one handbook file: one per user and handbook, in `runtimeFolder`; empty
// when that is.
std::filesystem::path InstanceSocketPath(const std::filesystem::path& runtimeFolder,
                                         const std::filesystem::path& handbookFile);

}  // namespace platform
