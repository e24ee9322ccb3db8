/*
 * Turns a simulated right click into context menu parameters and a menu, then lets the runtime
 * core put both to the client. The core reports back through SimContextMenuHost, which records the
 * menu in InputRecords instead of drawing it. RunRightClick owns the parameters and the menu for
 * the whole call, and the host only refers to that menu, so what it records includes the changes
 * the client made.
 */
#include "runtime/sim/context_menu.h"

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/context_menu.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/context_menu_params_impl.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/input_records.h"
#include "runtime/sim/menu_model_impl.h"

namespace sim {

namespace {

// The runtime's command ids.
enum MenuCommand {
  kBack = 100,
  kForward = 101,
  kReload = 102,
  kUndo = 110,
  kRedo = 111,
  kCut = 112,
  kCopy = 113,
  kPaste = 114,
  kDelete = 115,
  kSelectAll = 116,
  kPrint = 131,
  kViewSource = 132,
  kOpenLinkInNewTab = 50100,
  kCopyLinkAddress = 50104,
  kSaveImageAs = 50120,
  kCopyImage = 50122,
  kOpenImageInNewTab = 50126,
  kInspect = 50162,
};

// The runtime's menu as the simulated user sees it: recorded, then
// dismissed without a choice.
class SimContextMenuHost : public core::ContextMenuHost {
 public:
  // Keeps a reference to `menu`, not a copy: the menu must outlive the host, and later edits to it
  // show up in the record.
  SimContextMenuHost(int browser_id, int type_flags, const MenuModelImpl& menu)
      : browser_id_(browser_id), type_flags_(type_flags), menu_(menu) {}

  void OnShownByClient() override { Record(/*by_client=*/true); }
  // Reports the dismissal before returning and never calls `on_command`, so no menu command runs
  // from here.
  void ShowRuntimeMenu(std::function<void(int command_id)> on_command,
                       std::function<void()> on_dismissed) override {
    Record(/*by_client=*/false);
    on_dismissed();
  }

 private:
  // The menu as shown: after the client's changes, "-" for a separator.
  void Record(bool by_client) {
    // Labels are gathered at the moment of showing. An image menu the client left alone gives
    // "Open image in new tab", "Save image as...", "Copy image", "-", "Inspect".
    std::vector<std::string> labels;
    for (const MenuModelImpl::Item& item : menu_.items())
      labels.push_back(item.separator ? "-" : item.label.ToString());
    InputRecords::Get().menus_shown.push_back(
        MenuRecord{browser_id_, type_flags_, by_client, std::move(labels)});
  }

  const int browser_id_;
  const int type_flags_;
  const MenuModelImpl& menu_;
};

// The page flag is part of each target's result, with the flag for the clicked thing added to it:
// a link gives CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK.
int TypeFlags(ClickTarget target) {
  switch (target) {
    case ClickTarget::kPage:
      return CM_TYPEFLAG_PAGE;
    case ClickTarget::kLink:
      return CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK;
    case ClickTarget::kImage:
      return CM_TYPEFLAG_PAGE | CM_TYPEFLAG_MEDIA;
    case ClickTarget::kSelection:
      return CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION;
    case ClickTarget::kEditable:
      return CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE;
  }
  // Reached only by a value outside the enumerators; a target added to ClickTarget needs its own
  // case above.
  return CM_TYPEFLAG_NONE;
}

// Expects an empty menu, since it only appends. The target's own entries come first, then the
// ending shared by all targets.
void FillMenu(ClickTarget target, MenuModelImpl& menu) {
  switch (target) {
    case ClickTarget::kPage:
      menu.AddItem(kBack, "Back");
      menu.AddItem(kForward, "Forward");
      menu.AddItem(kReload, "Reload");
      menu.AddSeparator();
      menu.AddItem(kPrint, "Print...");
      menu.AddItem(kViewSource, "View page source");
      break;
    case ClickTarget::kLink:
      menu.AddItem(kOpenLinkInNewTab, "Open link in new tab");
      menu.AddItem(kCopyLinkAddress, "Copy link address");
      break;
    case ClickTarget::kImage:
      menu.AddItem(kOpenImageInNewTab, "Open image in new tab");
      menu.AddItem(kSaveImageAs, "Save image as...");
      menu.AddItem(kCopyImage, "Copy image");
      break;
    case ClickTarget::kSelection:
      menu.AddItem(kCopy, "Copy");
      menu.AddItem(kPrint, "Print...");
      break;
    case ClickTarget::kEditable:
      menu.AddItem(kUndo, "Undo");
      menu.AddItem(kRedo, "Redo");
      menu.AddSeparator();
      menu.AddItem(kCut, "Cut");
      menu.AddItem(kCopy, "Copy");
      menu.AddItem(kPaste, "Paste");
      menu.AddItem(kDelete, "Delete");
      menu.AddSeparator();
      menu.AddItem(kSelectAll, "Select all");
      break;
  }
  // The shared ending adds two entries, so a link menu has four (two commands, a separator,
  // Inspect) and a page menu has eight.
  menu.AddSeparator();
  menu.AddItem(kInspect, "Inspect");
}

}  // namespace

void RunRightClick(BrowserImpl* browser, const RightClick& click) {
  // Client handlers run during this call and may close the browser, so it is held until the end.
  CefRefPtr<BrowserImpl> keep(browser);
  // An unknown frame gives null and a closed browser takes no clicks; in both cases no menu is
  // built and nothing is recorded.
  CefRefPtr<FrameImpl> frame = browser->frame(click.frame);
  if (!browser->IsOpen() || !frame)
    return;

  ContextMenuParamsImpl::Values values;
  values.x = click.x;
  values.y = click.y;
  values.type_flags = TypeFlags(click.target);
  values.page_url = browser->main_frame()->record().url;
  // Each of these fields is filled only for its own target. A page click that carries a link URL
  // still leaves link_url empty, so the parameters agree with the type flags.
  if (click.target == ClickTarget::kLink)
    values.link_url = click.link_url;
  if (click.target == ClickTarget::kImage)
    values.source_url = click.source_url;
  if (click.target == ClickTarget::kSelection)
    values.selection_text = click.selection_text;
  values.editable = click.target == ClickTarget::kEditable;
  CefRefPtr<ContextMenuParamsImpl> params =
      new ContextMenuParamsImpl(std::move(values));
  CefRefPtr<MenuModelImpl> menu = new MenuModelImpl();
  FillMenu(click.target, *menu);

  // The flags come from the parameters, so the record holds the same value the client was given.
  SimContextMenuHost host(browser->id(), params->GetTypeFlags(), *menu);
  core::RunContextMenu(browser, frame.get(), params.get(), menu.get(), host);
}

}  // namespace sim
