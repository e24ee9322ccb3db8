// What the simulated web serves and what its pages do: the scripts that a
// test hands to the sim engine.

#ifndef TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_SCRIPT_H_
#define TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_SCRIPT_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "include/internal/cef_types.h"

namespace sim {

// Header entries as name/value pairs of UTF-8 text, in order; duplicate
// names and any spelling are kept as they are.
using Headers = std::vector<std::pair<std::string, std::string>>;

// A request that a page makes after its document has arrived.
struct SubResource {
  std::string url;
  cef_resource_type_t type = RT_IMAGE;
  std::string method = "GET";
  // Headers of the page's own, added after the ones the runtime builds.
  Headers headers;
};

// A page asking for a new window: window.open, or a link with a target.
struct PopupRequest {
  std::string target_url;
  std::string target_frame_name;
  cef_window_open_disposition_t disposition = CEF_WOD_NEW_FOREGROUND_TAB;
  bool user_gesture = true;
};

struct LoadFailure {
  cef_errorcode_t code = ERR_CONNECTION_REFUSED;
  std::string text = "net::ERR_CONNECTION_REFUSED";
};

// What one exact URL answers with, and what the page does once loaded.
// A load runs: document request, OnLoadStart, the sub-frames' loads and the
// sub-resource requests, OnLoadEnd once every sub-resource has answered,
// then (main frame only) the title, then the popup requests.
struct Page {
  int status = 200;
  std::string status_text = "OK";
  std::string mime_type = "text/html";
  // Response headers exactly as the server sends them.
  Headers headers;
  std::string body;
  // Not empty: the origin answers with a redirect to this address, and
  // nothing else of the page applies.
  std::string redirect_to;
  std::string title;
  std::vector<SubResource> sub_resources;
  // URLs of the sub-frames, each loaded into a frame of its own.
  std::vector<std::string> frames;
  // The same, loaded after them into frames sandboxed as by
  // sandbox="allow-scripts allow-popups": no navigation of the top frame.
  std::vector<std::string> sandboxed_frames;
  std::vector<PopupRequest> popups;
  // A resource of the page never answers (a stalled server): its load
  // commits and never ends.
  bool stalls = false;
  // The request fails instead of being answered.
  std::optional<LoadFailure> failure;
  // The page's own key handling takes every key it is given.
  bool handles_keys = false;
  // The page's beforeunload handler never lets a close go on (a question
  // the user leaves unanswered, a script that never returns).
  bool holds_close = false;
};

// What a right click lands on.
enum class ClickTarget { kPage, kLink, kImage, kSelection, kEditable };

// What the user drops on a browser from outside it.
struct Drop {
  std::string link_url;
  std::string text;
  std::vector<std::string> file_paths;
};

struct RightClick {
  ClickTarget target = ClickTarget::kPage;
  // Index of the frame clicked in, 0 for the main frame.
  int frame = 0;
  int x = 100;
  int y = 100;
  std::string link_url = "https://link.example/";
  std::string source_url = "https://image.example/picture.png";
  std::string selection_text = "selected text";
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_SCRIPT_H_
