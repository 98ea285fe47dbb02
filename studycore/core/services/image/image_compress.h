#pragma once
// Picked images made ready to send: at most 1 MiB each, unchanged when already small enough,
// otherwise re-encoded as JPEG along a fixed ladder of sizes and qualities.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/task.h"

namespace pexaro {

struct PickedCompressedImage {
  std::string bytes;
  std::string mimeType;
  bool operator==(const PickedCompressedImage&) const = default;
};

class ImagePickCompressException : public std::exception {
 public:
  explicit ImagePickCompressException(std::string message)
      : message_(std::move(message)), text_("ImagePickCompressException: " + message_) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string message_;
  std::string text_;
};

struct CompressAttempt {
  int dimension;
  int quality;
  bool operator==(const CompressAttempt&) const = default;
};

inline constexpr std::size_t kPickedImageLimit = 1'048'576;

// The 35 attempts in order: every quality of one size before the next size.
const std::vector<CompressAttempt>& compressLadder();

// Re-encodes one picture for an attempt; holds the decoded picture between attempts.
class JpegEncoder {
 public:
  virtual ~JpegEncoder() = default;
  virtual std::string encode(const CompressAttempt& attempt) = 0;
};

// The gdk-pixbuf encoder over encoded bytes; throws ImagePickCompressException for bytes that
// are not a readable image or claim an absurd size.
std::unique_ptr<JpegEncoder> makePixbufJpegEncoder(const std::string& bytes);

using EncoderFactory = std::function<std::unique_ptr<JpegEncoder>(const std::string& bytes)>;

// One image: unchanged with its sniffed type when small enough, else the first ladder attempt
// that fits. Blocking; run it on a worker.
PickedCompressedImage compressPickedImage(const std::string& bytes, const std::string& name,
                                          const EncoderFactory& encoder = makePixbufJpegEncoder);

// What the user chose (the file selector plugin; fakes in tests): paths in the order chosen,
// empty when cancelled.
class ImagePicker {
 public:
  virtual ~ImagePicker() = default;
  virtual Task<std::vector<std::string>> pick(bool multiple) = 0;
};

class ImagePickerCompressService {
 public:
  static ImagePickerCompressService& instance();
  void setPicker(std::shared_ptr<ImagePicker> picker);  // none: the file selector plugin

  Task<std::vector<PickedCompressedImage>> pickAndCompress(int maxImages);

 private:
  std::shared_ptr<ImagePicker> picker_;
};

}  // namespace pexaro
