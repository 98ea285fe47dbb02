#pragma once
// What a report is about (ReportTarget) and the backend's catalog of report kinds.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexaro {

enum class ReportTargetType { question, enemQuestion, aiMessage, profile };
std::string reportTargetTypeText(ReportTargetType type);

struct ReportTarget {
  std::string kind;
  ReportTargetType type = ReportTargetType::question;
  std::string title;
  std::optional<std::string> targetId;
  std::string route;
  std::map<std::string, std::string> context;

  static ReportTarget question(bool isEnem, const std::string& id, const std::string& title);
  static ReportTarget aiMessage(const std::string& excerpt,
                                const std::optional<std::string>& prompt);
  static ReportTarget profile(const std::string& handle);
  bool operator==(const ReportTarget&) const = default;
};

struct ReportSubkind {
  std::string code;
  std::string label;
  std::string hint;
  bool needsText = false;
  bool urgent = false;
  bool operator==(const ReportSubkind&) const = default;
};

struct ReportTag {
  std::string code;
  std::string label;
  bool operator==(const ReportTag&) const = default;
};

struct ReportKind {
  std::string code;
  std::string hint;
  std::vector<ReportSubkind> subkinds;
  std::vector<ReportTag> tags;
  bool operator==(const ReportKind&) const = default;
};

struct ReportCatalog {
  std::vector<ReportKind> kinds;
  const ReportKind* kind(const std::string& code) const;
  // Throws std::invalid_argument on a wrong shape (a kind without a text "code" or "label",
  // a wrong kind under any key).
  static ReportCatalog fromJson(const nlohmann::json& reply);
};

class ReportException : public std::exception {
 public:
  explicit ReportException(std::string code)
      : code_(std::move(code)), text_("ReportException(" + code_ + ")") {}
  const std::string& code() const { return code_; }
  std::string message() const;
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string code_;
  std::string text_;
};

}  // namespace pexaro
