#pragma once
// The app's version as reported to the backend (reports, administrator dialog answers), so that
// moderation and operators see one text for one build.

namespace pexaro {

inline constexpr const char* kAppVersionText = "5.0.0+83";
// The operating system's name as the backend records it.
inline constexpr const char* kPlatformName = "linux";

}  // namespace pexaro
