#include "app/stop_request.h"

#include "handler/simple_handler.h"
#include "include/cef_app.h"
#include "include/cef_task.h"

namespace {

class StopTask : public CefTask {
 public:
  void Execute() override {
    // Before the first browser's handler exists there is nothing to close.
    if (SimpleHandler* handler = SimpleHandler::Instance())
      handler->CloseAllBrowsers(/*force_close=*/true);
    else
      CefQuitMessageLoop();
  }

 private:
  IMPLEMENT_REFCOUNTING(StopTask);
};

}  // namespace

void RequestStop() {
  CefPostTask(TID_UI, new StopTask());
}
