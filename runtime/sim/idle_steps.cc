/*
 * Decides what an idle message loop does next. Each OnIdle call runs one queued step and lets the
 * loop go on. With no step left and autoclose on, it asks the open top-level windows to close,
 * each only once, and stops the loop when none remains. Otherwise it records a stall and stops.
 */
#include "runtime/sim/idle_steps.h"

#include <utility>

#include "runtime/core/window.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/native_window.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"

namespace sim {

IdleSteps& IdleSteps::Get() {
  static IdleSteps* const steps = new IdleSteps();
  return *steps;
}

void IdleSteps::Add(std::function<void()> step) {
  steps_.push_back(std::move(step));
}

TaskLoop::IdleAction IdleSteps::OnIdle() {
  if (!steps_.empty()) {
    // Taken off the queue before it runs, so the step may itself add steps or cause the rest to be
    // dropped.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return TaskLoop::IdleAction::kContinue;
  }
  if (ProcessContext::Get().autoclose()) {
    if (CloseWindowsForUser())
      return TaskLoop::IdleAction::kContinue;
    // Reached when no window was left to ask. One that was asked earlier and is still open leads
    // to the stall below.
    bool any_open = false;
    for (const auto& window : Registry::Get().window_records())
      any_open = any_open || (!window->destroyed && window->top_level);
    if (!any_open) {
      // Not counted as the shell's CefQuitMessageLoop call.
      EventLog::Get().Add("no window left: the engine quits the loop");
      return TaskLoop::IdleAction::kStop;
    }
  }
  stalled_ = true;
  EventLog::Get().AddFailure(
      "stalled: the message loop went idle with no step left and nobody "
      "quit it");
  return TaskLoop::IdleAction::kStop;
}

void IdleSteps::DropSteps() {
  std::deque<std::function<void()>> dropped;
  // Swapped out first, so that the steps and what they captured are destroyed when both members
  // are already empty.
  dropped.swap(steps_);
  windows_asked_to_close_.clear();
}

void IdleSteps::Reset() {
  DropSteps();
  stalled_ = false;
}

bool IdleSteps::CloseWindowsForUser() {
  // Copied: closing a window changes the registry.
  const auto windows = Registry::Get().window_records();
  bool asked = false;
  for (const auto& window : windows) {
    // The insert comes last, so only a window about to be asked is marked; it fails for an id
    // asked before.
    if (window->destroyed || !window->top_level ||
        !windows_asked_to_close_.insert(window->id).second) {
      continue;
    }
    asked = true;
    EventLog::Get().Add("the simulated user closes window " +
                        std::to_string(window->id));
    if (!window->is_views)
      CloseNativeWindow(window->id);
    else if (CefRefPtr<core::Window> views_window =
                 Registry::Get().FindWindow(window->id))
      views_window->RequestClose();
  }
  return asked;
}

}  // namespace sim
