#pragma once
// Named boxes of key-value entries, one SQLite file each, in one storage directory. Every write
// is one committed transaction before it returns; a stored value that fails to decode is
// skipped and logged.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/db/box_codec.h"
#include "core/db/box_value.h"

struct sqlite3;

namespace pexaro {

class Box {
 public:
  Box(std::string name, std::filesystem::path file, const BoxCodec& codec);
  ~Box();
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  const std::string& name() const { return name_; }
  bool isOpen() const { return db_ != nullptr; }

  // None when the key is absent or its value does not decode (the failure is logged).
  std::optional<BoxValue> get(const std::string& key) const;
  bool containsKey(const std::string& key) const;
  // Throws BoxEncodeException (nothing written) or BoxStoreException.
  void put(const std::string& key, const BoxValue& value);
  void putAll(const std::vector<std::pair<std::string, BoxValue>>& entries);
  void remove(const std::string& key);
  void removeAll(const std::vector<std::string>& keys);
  void clear();
  std::vector<std::string> keys() const;
  // Decodable values in key order; undecodable ones are skipped and logged.
  std::vector<BoxValue> values() const;
  std::vector<std::pair<std::string, BoxValue>> entries() const;
  size_t length() const;

  void close();

 private:
  friend class BoxStore;
  // Closes the handle and throws the open failure rc names, typed when start-up can explain it.
  [[noreturn]] void failOpen(int rc);
  void exec(const char* sql);
  void requireOpen() const;
  std::optional<BoxValue> decodeLogged(const std::string& key, const void* blob, int size) const;

  std::string name_;
  std::filesystem::path file_;
  const BoxCodec& codec_;
  sqlite3* db_ = nullptr;
};

// A view of a box whose values are records of one type.
template <typename T>
class TypedBox {
 public:
  TypedBox(std::shared_ptr<Box> box, int typeId) : box_(std::move(box)), typeId_(typeId) {}
  Box& raw() const { return *box_; }
  std::optional<T> get(const std::string& key) const {
    auto v = box_->get(key);
    if (!v) return std::nullopt;
    if (const T* r = v->template recordAs<T>()) return *r;
    return std::nullopt;
  }
  void put(const std::string& key, T value) {
    box_->put(key, BoxValue::record<T>(typeId_, std::move(value)));
  }
  std::vector<T> values() const {
    std::vector<T> out;
    for (const auto& v : box_->values()) {
      if (const T* r = v.template recordAs<T>()) out.push_back(*r);
    }
    return out;
  }
  std::vector<std::pair<std::string, T>> entries() const {
    std::vector<std::pair<std::string, T>> out;
    for (auto& [k, v] : box_->entries()) {
      if (const T* r = v.template recordAs<T>()) out.emplace_back(k, *r);
    }
    return out;
  }

 private:
  std::shared_ptr<Box> box_;
  int typeId_;
};

// The store's folder could not be made: which folder and the system's reason, so start-up can
// tell the student what to mend.
class BoxStoreFolderException : public BoxStoreException {
 public:
  BoxStoreFolderException(std::filesystem::path folder, std::error_code cause)
      : BoxStoreException("cannot create " + folder.string() + ": " + cause.message()),
        folder_(std::move(folder)),
        cause_(cause) {}
  const std::filesystem::path& folder() const { return folder_; }
  std::error_code cause() const { return cause_; }

 private:
  std::filesystem::path folder_;
  std::error_code cause_;
};

// A box's file could not be opened or set up in an existing folder (read-only, a full disk, a
// damaged file): the folder, the file and the reason, for start-up to name them.
class BoxStoreFileException : public BoxStoreException {
 public:
  enum class Reason { system, damaged };
  BoxStoreFileException(std::filesystem::path file, Reason reason, std::error_code cause,
                        const std::string& detail)
      : BoxStoreException("cannot open " + file.string() + ": " + detail),
        file_(std::move(file)),
        reason_(reason),
        cause_(cause) {}
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path folder() const { return file_.parent_path(); }
  Reason reason() const { return reason_; }
  // The system's reason when reason() is system.
  std::error_code cause() const { return cause_; }

 private:
  std::filesystem::path file_;
  Reason reason_;
  std::error_code cause_;
};

class BoxStore {
 public:
  static BoxStore& instance();

  // The user's documents directory + "pexaro_db".
  static std::filesystem::path defaultDirectory();

  // Sets the storage directory and creates it; a later call is harmless and keeps the first.
  void init(const std::filesystem::path& directory);
  bool isInitialized() const { return !directory_.empty(); }
  const std::filesystem::path& directory() const { return directory_; }

  bool registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
    return codec_.registerAdapter(std::move(adapter));
  }
  bool isAdapterRegistered(int typeId) const { return codec_.isRegistered(typeId); }
  const BoxCodec& codec() const { return codec_; }

  // Opens the box (or returns the one already open). Box names are lower-case letters, digits
  // and "_" only, so a name can never reach outside the storage directory.
  std::shared_ptr<Box> openBox(const std::string& name);
  bool isBoxOpen(const std::string& name) const;
  std::shared_ptr<Box> box(const std::string& name) const;
  // Closes the box if open and removes its files; a box that does not exist is no failure.
  void deleteBoxFromDisk(const std::string& name);

  static bool isValidBoxName(const std::string& name);

  // Closes every box and forgets the directory and adapters (tests only).
  void resetForTesting();

 private:
  std::filesystem::path fileOf(const std::string& name) const;

  std::filesystem::path directory_;
  BoxCodec codec_;
  std::map<std::string, std::shared_ptr<Box>> open_;
};

}  // namespace pexaro
