#pragma once
// Pieces both menu families share: the inline icon action, the overflow button, the action
// sheet's tiles and frame, the details grid and tags, the bank's dialog palette, the host
// choice and the clipboard write.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/router/router.h"
#include "core/theme/color.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class QuestionsDisplayNotifier;
class Surface;
struct DesktopDialogPalette;

// A 15-point icon with a hover pointer and the entry text as its tooltip.
Surface* menuIconAction(char32_t icon, const std::string& tooltip, Color color,
                        std::function<void()> onTap, const std::string& name);
// The 18-point overflow button in the tertiary text colour.
Surface* menuMoreButton(Color color, std::function<void()> onTap);

struct SheetTileSpec {
  char32_t icon = 0;
  std::string title;
  std::string subtitle;
  std::optional<Color> color;
  std::function<void()> action;  // runs after the sheet has closed
  std::string name;
};
// The action sheet: header (primary-accent icon, one-line title), divider, the tiles.
Gtk::Widget* buildActionsSheet(QuestionsDisplayNotifier& display, const std::string& title,
                               std::vector<SheetTileSpec> tiles);

Gtk::Widget* detailsGrid(const std::vector<DetailItem>& items, int columns,
                         QuestionsDisplayNotifier& display);
Gtk::Widget* tagsBlock(const std::vector<std::string>& tags, QuestionsDisplayNotifier& display);
char32_t detailIconGlyph(DetailIcon icon);

DesktopDialogPalette bankDialogPalette(QuestionsDisplayNotifier& display);

// A modal bottom sheet of at most `heightFraction` of the window over `context`'s window.
PushResult presentQuestionSheet(Gtk::Widget& context, Gtk::Widget& card, double heightFraction);

// The router the ask-the-AI entry opens the chat with: the app's while the app runs, else the
// one set here (tests); none offers no entry.
Router*& questionMenuRouterOverride();
Router* questionMenuRouter();
// The ask-the-AI entry is offered while the account may use the tutor and the app has its chat;
// read at each build.
bool askAiOffered();
// Pushes "/ai-chat" over the current page with the question's attachment (its JSON form) under
// "questionAttachment"; going back returns to the page as it was. While the bank is open for a
// chat that waits on it for questions, the bank's hand-off takes the attachment instead, so no
// second chat opens over the first.
void openAiChatWithQuestion(const Json& attachment);
// The bank in attach mode sets its hand-off while it lives (true: taken; false: open a chat as
// usual); `owner` clears only its own.
void setAskAiHandOff(const void* owner, std::function<bool(const Json& attachment)> handOff);
void clearAskAiHandOff(const void* owner);

// Writes plain text and reports with the operation's toasts while `context` is still shown.
void copyTextWithToasts(Gtk::Widget& context, const std::string& text, const std::string& success,
                        const std::string& failure);

}  // namespace pexaro
