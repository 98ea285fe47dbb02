#pragma once
// The chat screen's views: a message row of the lazily built list (bubble, timeline, artifacts,
// permission card, actions), the empty state, the input bar with its pending attachments, the
// conversation history panel, the credits chip and the locked screen. They read the values
// they are given and reach the controller only through the callbacks the screen hands them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/ai/models/ai_conversation.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/ai/widgets/ai_chat_rules.h"

namespace pexaro {
class ImplicitValue;
class MarkdownView;
struct MarkdownViewOptions;
struct RunStyle;
struct StyledText;
class TickerProvider;
class WidgetTickerProvider;
struct PickedCompressedImage;
}  // namespace pexaro

namespace pexaro::aichat {

inline constexpr uint32_t kBrand = palette::kBrandPurple.argb();
inline constexpr uint32_t kAiLinkColour = 0xFFAB68C4;

// How an answer's Markdown is shown: the chat theme, its base style, and its own views of
// inline code and links.
MarkdownViewOptions aiAnswerMarkdownOptions();

// Inline code of an answer: monospace #AB68C4 at 92 % of the text around it, in a small box
// (radius 6, purple tint at 14 %, purple border at 22 %, 6 across and 3 down).
Gtk::Label* aiInlineCode(const std::string& code, const RunStyle& style);

// A link of an answer: its label in the text's style, #AB68C4 without underline, #ECC855 and
// underlined while the pointer is over it; a click anywhere on it opens it. It is left out of
// the answer's selection.
class AiLink : public Gtk::EventBox {
 public:
  // `onTap` gets the link itself.
  AiLink(const StyledText& label, const RunStyle& style, std::function<void(Gtk::Widget&)> onTap);
  bool hovered() const { return hovered_; }
  Gtk::Label& label() { return label_; }

 protected:
  void on_realize() override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void restyle();
  struct Piece;
  std::vector<Piece> pieces_;
  Gtk::Label label_;
  std::function<void(Gtk::Widget&)> onTap_;
  bool hovered_ = false, pressed_ = false;
};
inline constexpr uint32_t kGold = palette::kAccentGold.argb();
inline constexpr uint32_t kRed = palette::kErrorRed.argb();
inline constexpr uint32_t kGreen = palette::kSuccess.argb();
inline constexpr uint32_t kGrey = palette::kSecondaryText.argb();
inline constexpr uint32_t kBackground = palette::kPageBackground.argb();

Gtk::Label* chatLabel(const std::string& text, double size, int weight, uint32_t colour,
                      bool wrap = false);
// A round icon button (40 by 40, 17 px glyph) that darkens under the pointer.
Surface* iconButton(char32_t icon, const std::string& name, std::function<void()> onTap,
                    const std::string& tooltip = {});

// The permission the tutor asks for before it changes the study cycle, while undecided: the
// request and its three choices ("once", "always" when reversible, "deny") handed to `decide`.
Gtk::Widget* pendingPermissionCard(const AiPermissionRequest& request,
                                   std::function<void(const std::string&)> decide);

// A conversation of the history panel: the active one highlighted and outlined, any other
// tinted while hovered, the tint easing in and out over 140 ms.
class HistoryTile : public Surface {
 public:
  explicit HistoryTile(bool active);
  ~HistoryTile() override;
  double hoverAmount() const;

 private:
  bool active_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// What one row of the message list shows besides its message.
struct BubbleContext {
  bool showArtifacts = false;
  bool isLatestSimulationDraft = false;
  bool isCreatingSimulation = false;
  bool isLatestCyclePlan = false;
  AiLayout layout = AiLayout::compact;
  std::function<void()> onCreateSimulation;
  std::function<void()> onReport;           // none: no report action
  std::function<void()> onReviewCyclePlan;  // the newest plan's review; none on other messages
  std::function<void(const std::string&)> onPermissionDecision;
  std::function<void(const std::string&)> onCopied;
};

// A finished answer's copy and report in the wide layout: a row under the answer that shows
// while the pointer is over it; "Copiado" once copied, until the pointer leaves.
class HoverActions : public Surface {
 public:
  HoverActions(std::string text, std::function<void()> onReport,
               std::function<void(const std::string&)> onCopied);
  ~HoverActions() override;
  bool copied() const { return copied_; }

 private:
  void copy();
  std::string text_;
  std::function<void(const std::string&)> onCopied_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> fade_;
  GlyphIcon* copyIcon_ = nullptr;
  Gtk::Label* copyLabel_ = nullptr;
  bool copied_ = false;
};

// A suggested route: a pill whose purple tint and border deepen under the pointer (140 ms).
// `ticks` drives the change (tests move time by hand); none: the chip's own frame clock.
class RouteChip : public Surface {
 public:
  explicit RouteChip(const AiSuggestedRoute& route, TickerProvider* ticks = nullptr);
  ~RouteChip() override;
  // 0 at rest, 1 under the pointer; the tint goes from 10 % to 22 %, the border from 22 % to 50 %.
  double hoverAmount() const;

 private:
  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// The proposal card's full-width create button. Idle: gold, the sparkles and its label; busy
// (the exam being made): gold at half, a ring and "Criando simulado...", the basic pointer and no
// taps. The two looks blend into each other over 200 ms.
class CreateSimulationButton : public Surface {
 public:
  CreateSimulationButton(const std::string& label, bool creating, std::function<void()> onCreate,
                         TickerProvider* ticks = nullptr);
  ~CreateSimulationButton() override;
  void setCreating(bool creating);
  void setOnCreate(std::function<void()> onCreate) { onCreate_ = std::move(onCreate); }
  bool creating() const { return creating_; }
  // 0 idle, 1 busy, in between while the look changes.
  double busyAmount() const;
  // The gold fill's opacity as painted now.
  double fillOpacity() const;

 private:
  void apply();
  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  std::unique_ptr<ImplicitValue> busy_;
  std::function<void()> onCreate_;
  Gtk::Widget* idle_ = nullptr;
  Gtk::Widget* working_ = nullptr;
  bool creating_ = false;
};

// One message of the list. Rows are recycled: show() draws everything from its arguments; the
// Markdown view is kept, so a streaming answer only appends to it.
class ChatBubbleRow : public Gtk::Box {
 public:
  ChatBubbleRow();
  ~ChatBubbleRow() override;
  void show(const ChatMessage& message, int index, BubbleContext context);
  MarkdownView& markdown() { return *markdown_; }

 private:
  void drawTimeline();
  void rebuildUser(const ChatMessage& m);
  void rebuildExtras(const ChatMessage& m, const BubbleContext& c);
  Gtk::Box userColumn_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box assistantRow_{Gtk::ORIENTATION_HORIZONTAL, 10};
  // Its parts bring their own gaps (margins), so a part left out leaves none.
  Gtk::Box assistantColumn_{Gtk::ORIENTATION_VERTICAL, 0};
  Surface* avatar_ = nullptr;
  Gtk::Widget* avatarSpinner_ = nullptr;
  Gtk::Widget* avatarSpark_ = nullptr;
  Gtk::Box timeline_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box extras_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box thinking_{Gtk::ORIENTATION_HORIZONTAL, 8};
  MarkdownView* markdown_ = nullptr;
  // The newest proposal's button, kept across binds so that a change of its busy look animates.
  CreateSimulationButton* createButton_ = nullptr;
  // The narrow layout's answer menu, opened by a long press on a finished answer; none while the
  // answer streams, in the wide layout (its buttons stay) or for an empty answer.
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  std::function<void()> openMenu_;
  std::string shownKey_, userKey_, extrasKey_, timelineKey_;
  // The student's own choice of an open or closed timeline; none: the layout's default.
  std::optional<bool> timelineChosen_;
  AiLayout timelineLayout_ = AiLayout::compact;
  Gtk::Widget* stepsReveal_ = nullptr;
  Gtk::Widget* chevron_ = nullptr;
  std::string shimmerText_;  // the step the shimmering line showed, for its change
  std::vector<AiProcessStep> steps_;
  bool processing_ = false;
  std::optional<int64_t> thinkingMs_;
  std::optional<std::string> autoLevel_;
};

// The chat's start: greeting, line and four ready-made questions.
class ChatEmptyState : public Gtk::Box {
 public:
  ChatEmptyState(std::function<void(const std::string&)> onSuggestion);
  void update(AiLayout layout, const std::optional<std::string>& firstName, int localHour);

 private:
  void placeSuggestions(bool twoColumns);
  Gtk::Label* title_ = nullptr;
  Gtk::Box suggestions_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<bool> twoColumns_;
  std::function<void(const std::string&)> onSuggestion_;
};

struct InputBarActions {
  std::function<void(const std::string&)> onSend;
  std::function<void()> onStop;
  std::function<void()> onPickImages;
  std::function<void(std::size_t)> onRemoveImage;
  std::function<void()> onAttachQuestions;
  std::function<void(std::size_t)> onRemoveQuestion;
  // The screen's keyboard shortcuts, asked before the field's own key bindings.
  std::function<bool(GdkEventKey*)> onShortcut;
};

// The composer: pending attachments above a field with the attach, quality and send buttons.
class ChatInputBar : public Gtk::Box {
 public:
  static constexpr std::size_t kMaxImages = 4;
  static constexpr std::size_t kMaxQuestions = 3;
  ChatInputBar(InputBarActions actions, const std::string& initialText);
  void update(bool busy, const std::vector<PickedCompressedImage>& images,
              const std::vector<AiQuestionAttachment>& questions, AiLayout layout,
              Gtk::Widget* qualitySelector);
  std::string text() const;
  Gtk::TextView& field() { return field_; }
  void send();

 private:
  void openAttachMenu();
  void updateHint();
  InputBarActions actions_;
  Gtk::Box strip_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::ScrolledWindow stripScroll_;
  Gtk::FlowBox stripWrap_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::ScrolledWindow fieldScroll_;
  Gtk::TextView field_;
  Gtk::Label hint_;
  Gtk::Box qualitySlot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Surface* plus_ = nullptr;
  Surface* sendButton_ = nullptr;
  GlyphIcon* sendIcon_ = nullptr;
  std::string stripKey_;
  bool busy_ = false, imagesFull_ = false, questionsFull_ = false, hasText_ = false;
  bool plusTooltip_ = false;
  std::size_t imageCount_ = 0, questionCount_ = 0;
};

struct HistoryPanelActions {
  std::function<void(const std::string&)> onSelect;
  std::function<void(const std::string&)> onDelete;
  std::function<void(const std::string&, const std::string&)> onRename;
  std::function<void()> onNewConversation;
  std::function<void()> onClose;
  std::function<void()> onDeleteAll;
  std::function<void()> onSettings;  // the footer's "Configurações"
};

// The stored conversations grouped by age, with search, rename and delete.
class AiHistoryPanel : public Gtk::Box {
 public:
  explicit AiHistoryPanel(HistoryPanelActions actions);
  void update(const std::vector<AiConversation>& conversations,
              const std::optional<std::string>& activeId, AiLayout layout);
  // Enters search mode and focuses the field.
  void focusSearch();
  static constexpr int kWidth = 288;

 protected:
  // Always its own width: what it lists never widens the column beside the chat.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  void rebuildHeader();
  void rebuildFooter();
  void rebuildList();
  void confirmDelete(const std::string& id);
  void confirmDeleteAll();
  HistoryPanelActions actions_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Entry search_;
  Gtk::ScrolledWindow scroll_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box footer_{Gtk::ORIENTATION_VERTICAL, 0};
  std::string footerKey_;
  std::vector<AiConversation> conversations_;
  std::optional<std::string> activeId_;
  AiLayout layout_ = AiLayout::compact;
  bool searching_ = false, menuOpen_ = false;
  std::string listKey_;
};

// Shows the rename dialog; completes with the trimmed text, or none when cancelled.
PushResult showRenameConversationDialog(Gtk::Widget& context, const std::string& current);

// The credits chip's content: ring and label, drawn from the figures.
class CreditsChipView : public Surface {
 public:
  CreditsChipView();
  void update(const CreditsChip& chip);

 private:
  CreditsChip chip_;
  Gtk::DrawingArea ring_;
  Gtk::Label* label_ = nullptr;
};

// The usage-limits panel, built once per opening.
Gtk::Widget* buildLimitsPanel(const AiLimits& limits, int64_t costPerMessage,
                              const std::string& qualityLabel, DateTime now);
// The credits-exhausted content: the bottom-sheet form, or the dialog for wide windows.
void showCreditsExhausted(Gtk::Widget& context, const std::optional<std::string>& message);

// What the route shows below the required level.
Gtk::Widget* buildLevelLockedScreen(int64_t requiredLevel, std::function<void()> onBack,
                                    std::function<void()> onGoToQuestions);

}  // namespace pexaro::aichat
