/*
 * Puts a page's requests for files, printing, media devices and permissions to the client's
 * handlers and carries the reply back to the engine. Each request's `answer` is wrapped in a
 * reference-counted callback, whose OnceAnswer lets the first reply count and supplies a negative
 * one when the client drops the callback unanswered. A request the client declines is disarmed,
 * except for printing, which is cancelled.
 */
#include "runtime/core/page_requests.h"

#include <atomic>
#include <utility>

#include "runtime/core/browser.h"
#include "runtime/core/once_answer.h"

namespace core {

namespace {

// `answer`, run from a UI task: never inside the client's call, which may be
// in the middle of the engine's signal that asked.
template <typename T>
std::function<void(T)> FromUiTask(std::function<void(T)> answer) {
  // Moves `answer` into the posted task, so the returned function works once; OnceAnswer calls it
  // no more than once. A reply from any thread is thereby brought to the UI thread.
  return [answer = std::move(answer)](T value) mutable {
    EngineHooks::Get().PostUiTask(
        [answer = std::move(answer), value = std::move(value)]() mutable {
          answer(std::move(value));
        });
  };
}

std::vector<CefString> ToCefStrings(const std::vector<std::string>& texts) {
  return std::vector<CefString>(texts.begin(), texts.end());
}

// std::nullopt stands for a cancelled or dropped dialog, which differs from Continue with no
// paths: that gives an empty list.
class FileDialogCallback : public CefFileDialogCallback {
 public:
  explicit FileDialogCallback(FileChooserAnswer answer)
      : answer_(FromUiTask(std::move(answer)), std::nullopt) {}

  void Continue(const std::vector<CefString>& file_paths) override {
    std::vector<std::string> paths;
    for (const CefString& path : file_paths)
      paths.push_back(path.ToString());
    answer_.Give(std::move(paths));
  }
  void Cancel() override { answer_.Give(std::nullopt); }

  void Disarm() { answer_.Disarm(); }

 private:
  OnceAnswer<std::optional<std::vector<std::string>>> answer_;
  IMPLEMENT_REFCOUNTING(FileDialogCallback);
};

// Needs no Disarm, because OfferPrint cancels a dialog that was not shown. The client's settings
// are not passed on; the answer is only whether to print.
class PrintDialogCallback : public CefPrintDialogCallback {
 public:
  explicit PrintDialogCallback(std::function<void(bool)> answer)
      : answer_(FromUiTask(std::move(answer)), false) {}

  void Continue(CefRefPtr<CefPrintSettings> settings) override {
    answer_.Give(true);
  }
  void Cancel() override { answer_.Give(false); }

 private:
  OnceAnswer<bool> answer_;
  IMPLEMENT_REFCOUNTING(PrintDialogCallback);
};

class MediaAccessCallback : public CefMediaAccessCallback {
 public:
  MediaAccessCallback(uint32_t requested, std::function<void(uint32_t)> answer)
      : requested_(requested), answer_(FromUiTask(std::move(answer)), 0u) {}

  // Only what was asked for can be granted.
  void Continue(uint32_t allowed) override {
    // With 3 requested and 6 allowed, 2 is granted.
    answer_.Give(allowed & requested_);
  }
  void Cancel() override { answer_.Give(0u); }

  void Disarm() { answer_.Disarm(); }

 private:
  const uint32_t requested_;
  OnceAnswer<uint32_t> answer_;
  IMPLEMENT_REFCOUNTING(MediaAccessCallback);
};

// Has no Cancel, so a prompt let go without Continue counts as CEF_PERMISSION_RESULT_DISMISS.
class PermissionPromptCallback : public CefPermissionPromptCallback {
 public:
  explicit PermissionPromptCallback(
      std::function<void(cef_permission_request_result_t)> answer)
      : answer_(FromUiTask(std::move(answer)), CEF_PERMISSION_RESULT_DISMISS) {}

  void Continue(cef_permission_request_result_t result) override {
    answer_.Give(result);
  }

  void Disarm() { answer_.Disarm(); }

 private:
  OnceAnswer<cef_permission_request_result_t> answer_;
  IMPLEMENT_REFCOUNTING(PermissionPromptCallback);
};

}  // namespace

bool OfferFileChooser(Browser& browser,
                      const FileChooserRequest& request,
                      FileChooserAnswer answer) {
  if (browser.IsGoing()) {
    browser.Trace("file chooser cancelled: the browser is going");
    // Going through a callback even for an immediate cancel keeps `answer` running from a UI task
    // and not inside this call.
    CefRefPtr<FileDialogCallback>(new FileDialogCallback(std::move(answer)))
        ->Cancel();
    return true;
  }
  CefRefPtr<CefDialogHandler> handler = browser.DialogHandler();
  if (!handler)
    return false;
  CefRefPtr<FileDialogCallback> callback =
      new FileDialogCallback(std::move(answer));
  const bool taken = handler->OnFileDialog(
      &browser, request.mode, request.title, request.default_file_path,
      ToCefStrings(request.accept_filters), {}, {}, callback);
  // Without this, releasing the callback would answer std::nullopt for a request that the false
  // return hands back to the caller.
  if (!taken)
    callback->Disarm();
  browser.Trace(std::string("OnFileDialog -> ") + (taken ? "true" : "false"));
  return taken;
}

// With a handler the result is true even if the client shows no dialog. A browser that is going
// gets its cancel without OnPrintStart or OnPrintReset.
bool OfferPrint(Browser& browser, std::function<void(bool)> answer) {
  if (browser.IsGoing()) {
    browser.Trace("print cancelled: the browser is going");
    CefRefPtr<PrintDialogCallback>(new PrintDialogCallback(std::move(answer)))
        ->Cancel();
    return true;
  }
  CefRefPtr<CefPrintHandler> handler = browser.PrintHandler();
  if (!handler)
    return false;
  CefRefPtr<Browser> keep(&browser);
  handler->OnPrintStart(keep);
  // The job ends with OnPrintReset, whatever the answer.
  auto finish = [keep, handler, answer = std::move(answer)](bool print) {
    // The engine gets the answer before the client hears of the reset; the captured references
    // keep browser and handler alive until then.
    answer(print);
    handler->OnPrintReset(keep);
  };
  CefRefPtr<PrintDialogCallback> callback = new PrintDialogCallback(finish);
  const bool shown = handler->OnPrintDialog(keep, false, callback);
  browser.Trace(std::string("OnPrintDialog -> ") + (shown ? "true" : "false"));
  // Cancel and not Disarm: `finish` must still run, so that the engine is told false and
  // OnPrintStart is matched by OnPrintReset.
  if (!shown)
    callback->Cancel();
  return true;
}

bool OfferMediaAccess(Browser& browser,
                      const std::string& requesting_origin,
                      uint32_t requested,
                      std::function<void(uint32_t)> answer) {
  CefRefPtr<CefPermissionHandler> handler = browser.PermissionHandler();
  if (!handler)
    return false;
  CefRefPtr<MediaAccessCallback> callback =
      new MediaAccessCallback(requested, std::move(answer));
  const bool taken = handler->OnRequestMediaAccessPermission(
      &browser, browser.GetMainFrame(), requesting_origin, requested, callback);
  if (!taken)
    callback->Disarm();
  return taken;
}

bool OfferPermissionPrompt(
    Browser& browser,
    const std::string& requesting_origin,
    uint32_t requested,
    std::function<void(cef_permission_request_result_t)> answer) {
  CefRefPtr<CefPermissionHandler> handler = browser.PermissionHandler();
  if (!handler)
    return false;
  // Shared by every browser, so that an id names one prompt; the first gets 1.
  static std::atomic<uint64_t> last_prompt_id{0};
  const uint64_t prompt_id = ++last_prompt_id;
  CefRefPtr<Browser> keep(&browser);
  // The client hears how its prompt ended, as the runtime's own would.
  auto finish = [keep, handler, prompt_id, answer = std::move(answer)](
                    cef_permission_request_result_t result) {
    answer(result);
    handler->OnDismissPermissionPrompt(keep, prompt_id, result);
  };
  CefRefPtr<PermissionPromptCallback> callback =
      new PermissionPromptCallback(std::move(finish));
  const bool taken = handler->OnShowPermissionPrompt(
      keep, prompt_id, requesting_origin, requested, callback);
  // Drops `finish` as a whole, so a declined prompt brings no OnDismissPermissionPrompt either.
  if (!taken)
    callback->Disarm();
  return taken;
}

}  // namespace core
