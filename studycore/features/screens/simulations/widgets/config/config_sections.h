#pragma once
// The frame every section of the "Novo simulado" form sits in, and the sections that say with
// whom the exam is taken and how its room looks: room size, room style, title, summary, the
// invitation banner, loading cards and rule switches. They hold no rules: values come from the
// configuration controller and every change goes to the handler it was given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class SimulationRoomConfig;

// A dark card: a header row (icon on a faint accent tint, the label), a divider, the content.
class ConfigSectionCard : public Surface {
 public:
  ConfigSectionCard(const std::string& label, char32_t icon, std::optional<Color> accent);
  void setAccent(std::optional<Color> accent);
  void setIcon(char32_t icon);
  const std::string& label() const { return label_; }
  Color accent() const { return accent_; }
  // The content area; the owner fills and refills it.
  Gtk::Box& body() { return body_; }

 private:
  std::string label_;
  Color accent_;
  Surface* tile_ = nullptr;
  GlyphIcon* icon_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 12};
};

// Room size: the sentence, a slider from 2 to the upper bound with the size beside it, the
// member preview and the host note. The slider survives updates, so a drag is never cut off.
class ConfigRoomSection : public Gtk::Box {
 public:
  ConfigRoomSection(int64_t size, int64_t upper, std::function<void(int64_t)> onChange);
  void update(int64_t size, int64_t upper);
  Gtk::Scale& slider() { return slider_; }
  int stops() const { return stops_; }

 private:
  void fillPreview(int64_t size);
  std::function<void(int64_t)> onChange_;
  Gtk::Label* sentence_ = nullptr;
  Gtk::Label* value_ = nullptr;
  Gtk::Scale slider_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box preview_{Gtk::ORIENTATION_VERTICAL};
  sigc::connection moved_;
  int64_t shownSize_ = -1;
  int stops_ = 1;
};

// The member preview alone: circles for up to 20 people (the first is the host), then "+N".
Gtk::Widget* configMembersPreview(int64_t size);

// Room colour, icon and lobby message. The message field keeps what is typed; updates change
// only the dots and icon boxes.
class ConfigRoomStyleSection : public Gtk::Box {
 public:
  ConfigRoomStyleSection(std::optional<std::string> color, std::optional<std::string> icon,
                         const std::string& message,
                         std::function<void(std::optional<std::string>)> onColor,
                         std::function<void(std::optional<std::string>)> onIcon,
                         std::function<void(std::string)> onMessage);
  void update(std::optional<std::string> color, std::optional<std::string> icon);
  Gtk::TextView& messageField() { return message_; }
  std::string counterText() const { return counter_->get_text(); }

 private:
  void fillChoices();
  std::optional<std::string> color_, icon_;
  std::function<void(std::optional<std::string>)> onColor_, onIcon_;
  std::function<void(std::string)> onMessage_;
  Gtk::Box choices_{Gtk::ORIENTATION_VERTICAL, 12};
  Surface frame_;
  Gtk::TextView message_;
  Gtk::Label* hint_ = nullptr;
  Gtk::Label* counter_ = nullptr;
  bool focused_ = false;
};

inline constexpr int kConfigMessageMax = 140;
inline constexpr int kConfigTitleMax = 100;

// The one-line title: takes the title only when first made; the hint is the automatic title.
class ConfigTitleField : public Gtk::Box {
 public:
  ConfigTitleField(const std::string& title, std::function<void(std::string)> onChange,
                   std::optional<std::string> error, const std::string& autoTitle);
  void update(const std::string& title, std::optional<std::string> error,
              const std::string& autoTitle);
  Gtk::Entry& entry() { return entry_; }
  bool helpShown() const;
  std::optional<std::string> errorShown() const;

 private:
  std::function<void(std::string)> onChange_;
  Surface frame_;
  Gtk::Entry entry_;
  Gtk::Label* counter_ = nullptr;
  Gtk::Label* help_ = nullptr;
  Gtk::Label* error_ = nullptr;
  bool hasError_ = false;
  bool focused_ = false;
};

// The green-marked summary line of the configuration.
Gtk::Widget* configSummaryCard(const SimulationRoomConfig& config);
// "Assim que a sala nascer, <nome> recebe o convite para o duelo."
Gtk::Widget* configInviteBanner(const std::string& rivalName);
// A card with a small spinner and "Carregando dados...".
Gtk::Widget* configLoadingCard();
// A small violet spinner, centred.
Gtk::Widget* configLoadingIndicator();

// Title over a grey description, a switch at the right; only the switch reacts.
class ConfigRuleSwitch : public Gtk::Box {
 public:
  ConfigRuleSwitch(const std::string& name, const std::string& title,
                   const std::string& description, bool value, std::function<void(bool)> onChange);
  void setValue(bool value);
  Gtk::Switch& toggle() { return switch_; }

 private:
  std::function<void(bool)> onChange_;
  Gtk::Switch switch_;
  sigc::connection changed_;
};

}  // namespace pexaro
