#include "runtime/webkit/ui_thread.h"

#include <atomic>
#include <thread>

namespace wk {

namespace {

std::atomic<std::thread::id> g_ui_thread;

gboolean RunTask(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void DeleteTask(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void BindUiThread() {
  g_ui_thread.store(std::this_thread::get_id());
}

bool OnUiThread() {
  return g_ui_thread.load() == std::this_thread::get_id();
}

void PostUiTask(std::function<void()> task) {
  // The default priority keeps posted steps ahead of redraws and idle work,
  // in the order they were posted.
  g_idle_add_full(G_PRIORITY_DEFAULT, RunTask,
                  new std::function<void()>(std::move(task)), DeleteTask);
}

void UnrefOnUiThread(gpointer object) {
  if (!object)
    return;
  if (OnUiThread())
    g_object_unref(object);
  else
    PostUiTask([object] { g_object_unref(object); });
}

}  // namespace wk
