# System libraries found once for the whole tree, as imported targets PkgConfig::<NAME>.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GTKMM REQUIRED IMPORTED_TARGET gtkmm-3.0)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gobject-2.0 gio-2.0 gmodule-2.0)
pkg_check_modules(SIGCXX REQUIRED IMPORTED_TARGET sigc++-2.0)
pkg_check_modules(SOUP REQUIRED IMPORTED_TARGET libsoup-3.0)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler-glib)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(FMT REQUIRED IMPORTED_TARGET fmt)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

# Build-time values that reach the code through a generated header. Development builds point at
# the local dev backend on loopback.
set(PEXARO_APP_ID "br.com.pexaro.app" CACHE STRING "Reverse-domain application id")
set(PEXARO_BACKEND_URL "http://127.0.0.1:54321" CACHE STRING "Backend base URL")
set(PEXARO_PUBLISHABLE_KEY "dev-publishable-key" CACHE STRING "Backend publishable key")
set(PEXARO_DATA_API_URL "http://127.0.0.1:54321/data" CACHE STRING "Read-only data API base URL")
set(PEXARO_DOWNLOAD_HOST "http://127.0.0.1:54321/downloads" CACHE STRING "Desktop update host")
set(PEXARO_APP_SECRET "dev-app-secret" CACHE STRING "Shared secret of signed guardian requests")
