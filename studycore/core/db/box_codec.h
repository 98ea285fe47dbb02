#pragma once
// The box store's binary value encoding: one version byte, then a tagged value. Records carry
// their type id and the frame their adapter writes.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/db/box_value.h"
#include "core/db/type_adapter.h"

namespace pexaro {

class BoxCodec {
 public:
  static constexpr size_t kMaxValueBytes = 16 * 1024 * 1024;
  static constexpr int kMaxDepth = 256;

  // Returns false (and keeps the first) when an adapter is already registered for the id.
  bool registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
  bool isRegistered(int typeId) const { return adapters_.count(typeId) != 0; }
  const TypeAdapter* adapter(int typeId) const;

  // Throws BoxEncodeException for a value it cannot encode.
  std::string encode(const BoxValue& value) const;
  // Throws BoxDecodeException (or the adapter's own failure) for bytes it cannot decode.
  BoxValue decode(std::string_view bytes) const;

  void writeValue(std::string& out, const BoxValue& value, int depth) const;
  BoxValue readValue(std::string_view data, size_t& pos, int depth) const;

 private:
  std::map<int, std::shared_ptr<const TypeAdapter>> adapters_;
};

}  // namespace pexaro
