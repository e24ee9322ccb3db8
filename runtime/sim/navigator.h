// Page loads of the sim engine, on the UI thread. A frame's load runs: the
// runtime's gate (core/navigation.h) before each request of the document,
// redirect hops included, the document request on the IO thread, then
// either the failure, or the commit, the sub-frames' loads, the
// sub-resource requests, the end once they have all answered, the title
// (main frame) and the page's popup requests. data:, about: and devtools:
// URLs load without a request.

#ifndef TESSERA_RUNTIME_SIM_NAVIGATOR_H_
#define TESSERA_RUNTIME_SIM_NAVIGATOR_H_

#include <string>

#include "cef_sim_script.h"
#include "runtime/core/navigation.h"

namespace sim {

class BrowserImpl;
class FrameImpl;

class Navigator {
 public:
  // Starts `navigation` of `frame`; returns at once. A load still in
  // progress there is aborted with ERR_ABORTED.
  static void Load(FrameImpl* frame, core::NavigationFacts navigation);
  // The page in `initiator` (or nothing of the page, for null) takes
  // `frame` to `url`.
  static void LoadFromPage(FrameImpl* frame,
                           FrameImpl* initiator,
                           const std::string& url,
                           core::NavigationSource source,
                           const std::string& method,
                           bool user_gesture);
  // Aborts the frame's load in progress, if any, with ERR_ABORTED.
  static void Cancel(FrameImpl* frame);
  // The page in `frame` requests a resource now.
  static void LoadSubResource(FrameImpl* frame, const SubResource& resource);
  // The process that ran the page of `browser` is gone: every load stops
  // without a report of the engine's, the sub-frames go, and the main frame
  // keeps its address with neither document nor script.
  static void EndPage(BrowserImpl* browser);
  // The page of `browser` sets its title.
  static void SetTitle(BrowserImpl* browser, const std::string& title);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_NAVIGATOR_H_
