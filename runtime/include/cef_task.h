// Work handed to one of the runtime's threads from any thread.

#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include "include/cef_base.h"
#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"

using CefThreadId = cef_thread_id_t;

class CefTask : public virtual CefBaseRefCounted {
 public:
  virtual void Execute() = 0;
};

// Queues `task` to run on the thread `thread_id`, in the order posted.
// False when the task will not run: the runtime is not initialised, or it
// takes tasks only for its UI thread (TID_UI).
CEF_EXPORT bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task);

// The caller runs on that runtime thread.
CEF_EXPORT bool CefCurrentlyOn(CefThreadId thread_id);

#endif  // CEF_INCLUDE_CEF_TASK_H_
