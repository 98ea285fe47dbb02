#pragma once
// The app's local stores (cache, boxes, preferences) opened afresh in a test's own folder, so
// each test starts with nothing stored and leaves nothing behind.

#include <filesystem>

namespace pexaro::test {

void useFreshLocalStores(const std::filesystem::path& dir);
void closeLocalStores();

}  // namespace pexaro::test
