/*
 * Asks the client whether a drag or a clipboard access by the page may go ahead. The four
 * questions share ClientSays, which deals with a missing handler and a closed browser, so each
 * function supplies only its handler call and trace text. In all of them true means the client
 * stepped in, and false lets the engine carry on.
 */
#include "runtime/core/desktop_channels.h"

#include <string>
#include <utility>

#include "runtime/core/browser.h"

namespace core {

namespace {

class DragData : public CefDragData {
 public:
  // Takes the contents by value, so the object does not depend on the caller's struct if the
  // client keeps it after the callback.
  explicit DragData(DragContents contents) : contents_(std::move(contents)) {}

  bool IsReadOnly() override { return true; }
  bool IsLink() override { return contents_.is_link; }
  bool IsFragment() override { return contents_.is_fragment; }
  bool IsFile() override { return contents_.is_file; }
  CefString GetLinkURL() override { return contents_.link_url; }
  CefString GetFragmentText() override { return contents_.text; }
  // With several files this is the first path only; GetFileNames gives them all.
  CefString GetFileName() override {
    return contents_.file_paths.empty()
               ? CefString()
               : CefString(contents_.file_paths.front());
  }
  // Replaces whatever the caller's vector held, and returns false when the drag carries no files.
  bool GetFileNames(std::vector<CefString>& names) override {
    names.assign(contents_.file_paths.begin(), contents_.file_paths.end());
    return !names.empty();
  }

 private:
  const DragContents contents_;
  IMPLEMENT_REFCOUNTING(DragData);
};

// Puts the question to the client's `handler`, if it has one and the browser
// is still open; a yes is traced as `said`.
template <typename Handler, typename Question>
bool ClientSays(Browser& browser,
                CefRefPtr<Handler> handler,
                Question question,
                const std::string& said) {
  // The order matters: a null handler or a closed browser ends the test before the question runs,
  // so the client is not called and the answer is no. A no leaves no trace.
  const bool yes = handler && browser.IsOpen() && question(handler.get());
  if (yes)
    browser.Trace(said);
  return yes;
}

}  // namespace

// Any type other than the selection is named as the clipboard.
const char* ClipboardName(cef_clipboard_type_t type) {
  return type == CEF_CLIPBOARD_SELECTION ? "selection" : "clipboard";
}

bool RefuseDrag(Browser& browser,
                const DragContents& contents,
                cef_drag_operations_mask_t allowed) {
  return ClientSays(
      browser, browser.DragHandler(),
      [&](CefDragHandler* handler) {
        // A new read-only DragData is made for each question, and only once ClientSays has found
        // someone to ask.
        return handler->OnDragEnter(&browser, new DragData(contents), allowed);
      },
      "OnDragEnter refused the drag");
}

bool KeepDragInside(Browser& browser,
                    const DragContents& contents,
                    cef_drag_operations_mask_t allowed) {
  return ClientSays(
      browser, browser.DragHandler(),
      [&](CefDragHandler* handler) {
        return handler->OnStartDragging(&browser, new DragData(contents),
                                        allowed);
      },
      "OnStartDragging kept the drag inside");
}

bool RefuseClipboardWrite(Browser& browser, cef_clipboard_type_t type) {
  return ClientSays(
      browser, browser.ClipboardHandler(),
      [&](CefClipboardHandler* handler) {
        return handler->OnClipboardWrite(&browser, type);
      },
      std::string("OnClipboardWrite refused the ") + ClipboardName(type));
}

bool RefuseClipboardRead(Browser& browser, cef_clipboard_type_t type) {
  return ClientSays(
      browser, browser.ClipboardHandler(),
      [&](CefClipboardHandler* handler) {
        // The answer covers this one access; nothing is remembered, so the next read asks again.
        return handler->OnClipboardRead(&browser, type);
      },
      std::string("OnClipboardRead refused the ") + ClipboardName(type));
}

}  // namespace core
