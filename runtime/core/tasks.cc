// Posting to the runtime's threads. Only the UI thread takes tasks: it is
// where every client callback runs, so it is the one thread a client ever
// needs to reach.

#include "include/cef_task.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/core/process.h"

bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task) {
  core::EngineHooks& engine = core::EngineHooks::Get();
  if (thread_id != TID_UI || !task || !core::Process::Get().IsInitialized())
    return false;
  engine.PostUiTask([task] { task->Execute(); });
  return true;
}

bool CefCurrentlyOn(CefThreadId thread_id) {
  return thread_id == TID_UI && core::EngineHooks::Get().OnUiThread();
}
