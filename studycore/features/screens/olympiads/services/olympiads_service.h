#pragma once
// Where the app gets its olympiads: the public catalog of the data API ("/olympiads"), kept in
// memory for the run and on disk for 6 hours; one olympiad with its description, kept in memory
// and on disk for 24 hours; and the study list read from the backend table.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/task.h"
#include "core/models/olympiad.h"

namespace pexaro {

class CloudflareService;
class PreferencesStore;

inline constexpr const char* kOlympiadsListKey = "olympiads_list_v2";
inline constexpr const char* kOlympiadsListStampKey = "_ts_olympiads_list_v2";
inline constexpr const char* kOlympiadDetailKeyPrefix = "olympiad_detail_v2_";
inline constexpr int64_t kOlympiadsListLifetimeUs = 21'600'000'000;   // 6 h
inline constexpr int64_t kOlympiadDetailLifetimeUs = 86'400'000'000;  // 24 h

// A copy written at `storedMs` is fresh at `nowUs` while its age is at most `lifetimeUs`; a
// stamp in the future is fresh.
bool olympiadCopyFresh(int64_t storedMs, int64_t nowUs, int64_t lifetimeUs);
// Slugs reach keys and requests only when made of ASCII letters, digits and hyphens.
bool isSafeOlympiadSlug(std::string_view slug);

class OlympiadsService {
 public:
  static OlympiadsService& instance();
  // None: the app's data API client and preferences store, looked up at each call.
  explicit OlympiadsService(CloudflareService* api = nullptr, PreferencesStore* prefs = nullptr);

  // The catalog (light records) in the data API's order. A data API failure answers the disk
  // copy of any age; with none stored it reaches the caller (the screen offers a retry). An
  // empty reply is neither kept nor stored over a good copy. A malformed row fails the read.
  Task<std::vector<Olympiad>> getList(bool forceRefresh = false);
  // The full olympiad whose slug equals `slug` exactly, or none (also for an unsafe slug, which
  // reaches neither the store nor the network). A data API failure answers the disk copy of any
  // age; with none stored it reaches the caller.
  Task<std::optional<Olympiad>> getBySlug(std::string slug, bool forceRefresh = false);
  // Active olympiads that have questions, by name; restricted ones only when asked for.
  // Failures reach the caller.
  Task<std::vector<Olympiad>> getStudyList(bool includeRestricted = true);

  std::optional<std::vector<Olympiad>> loadListFromDisk(bool ignoreExpiry = false) const;
  std::optional<Olympiad> loadDetailFromDisk(const std::string& slug,
                                             bool ignoreExpiry = false) const;
  static std::string detailKey(const std::string& slug);
  static std::string stampKey(const std::string& key) { return "_ts_" + key; }

 private:
  Task<std::vector<Olympiad>> fetchList();
  Task<std::optional<Olympiad>> fetchBySlug(std::string slug);
  void saveListToDisk(const std::vector<Olympiad>& list);
  void saveDetailToDisk(const std::string& slug, const Olympiad& olympiad);
  CloudflareService& api() const;
  PreferencesStore& prefs() const;

  CloudflareService* api_;
  PreferencesStore* prefs_;
  std::optional<std::vector<Olympiad>> list_;
  std::map<std::string, Olympiad> details_;
};

}  // namespace pexaro
