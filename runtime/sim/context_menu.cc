#include "runtime/sim/context_menu.h"

#include <string>
#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/context_menu_params_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/input_records.h"
#include "runtime/sim/live_objects.h"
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

// The client's menu answers through this; the sim records the answer.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback,
                                   public Tracked<ObjectKind::kCallback> {
 public:
  explicit RunContextMenuCallbackImpl(int browser_id)
      : browser_id_(browser_id) {}
  RunContextMenuCallbackImpl(const RunContextMenuCallbackImpl&) = delete;
  RunContextMenuCallbackImpl& operator=(const RunContextMenuCallbackImpl&) =
      delete;

  void Continue(int command_id, cef_event_flags_t event_flags) override {
    Log("context menu command " + std::to_string(command_id));
  }
  void Cancel() override { Log("context menu cancelled"); }

 private:
  ~RunContextMenuCallbackImpl() override = default;

  void Log(const std::string& event) const {
    EventLog::Get().Add("browser " + std::to_string(browser_id_) + " " + event);
  }

  const int browser_id_;

  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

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
  return CM_TYPEFLAG_NONE;
}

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
  menu.AddSeparator();
  menu.AddItem(kInspect, "Inspect");
}

}  // namespace

void RunRightClick(BrowserImpl* browser, const RightClick& click) {
  CefRefPtr<BrowserImpl> keep(browser);
  CefRefPtr<FrameImpl> frame = browser->frame(click.frame);
  if (!browser->IsOpen() || !frame)
    return;

  ContextMenuParamsImpl::Values values;
  values.x = click.x;
  values.y = click.y;
  values.type_flags = TypeFlags(click.target);
  values.page_url = browser->main_frame()->record().url;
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

  const std::string name = "browser " + std::to_string(browser->id());
  const auto handler = browser->ContextMenuHandler();
  if (handler)
    handler->OnBeforeContextMenu(browser, frame.get(), params.get(),
                                 menu.get());
  EventLog::Get().Add(name + " OnBeforeContextMenu -> " +
                      std::to_string(menu->GetCount()) + " items");
  if (menu->GetCount() == 0 || !browser->IsOpen())
    return;

  MenuRecord shown{browser->id(), params->GetTypeFlags(), false,
                   menu->Labels()};
  shown.shown_by_client =
      handler &&
      handler->RunContextMenu(browser, frame.get(), params.get(), menu.get(),
                              new RunContextMenuCallbackImpl(browser->id()));
  const bool by_client = shown.shown_by_client;
  EventLog::Get().Add(name + " context menu shown by the " +
                      (by_client ? "client" : "runtime"));
  InputRecords::Get().menus_shown.push_back(std::move(shown));
  if (!by_client && handler) {
    // The user dismisses the runtime's menu without choosing.
    handler->OnContextMenuDismissed(browser, frame.get());
  }
}

}  // namespace sim
