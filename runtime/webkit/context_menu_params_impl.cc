/*
 * The constructor reads one WebKit hit test into CEF's flag word and strings, and the getters then
 * only hand back members. What the hit test does not report keeps its default: zero, false or an
 * empty string.
 */
#include "runtime/webkit/context_menu_params_impl.h"

namespace wk {

namespace {

// A std::string cannot be built from null, so a missing URI becomes an empty one.
std::string Text(const char* text) {
  return text ? text : "";
}

}  // namespace

ContextMenuParamsImpl::ContextMenuParamsImpl(WebKitHitTestResult* hit_test,
                                             GdkEvent* event,
                                             const std::string& page_url)
    : page_url_(page_url) {
  double x = 0;
  double y = 0;
  if (event && gdk_event_get_position(event, &x, &y)) {
    x_ = static_cast<int>(x);
    y_ = static_cast<int>(y);
  }
  int flags = CM_TYPEFLAG_PAGE;
  if (webkit_hit_test_result_context_is_link(hit_test)) {
    flags |= CM_TYPEFLAG_LINK;
    link_url_ = Text(webkit_hit_test_result_get_link_uri(hit_test));
  }
  // Separate from the link test: a linked image gives PAGE, LINK and MEDIA with both URLs set.
  if (webkit_hit_test_result_context_is_image(hit_test)) {
    flags |= CM_TYPEFLAG_MEDIA;
    source_url_ = Text(webkit_hit_test_result_get_image_uri(hit_test));
  } else if (webkit_hit_test_result_context_is_media(hit_test)) {
    flags |= CM_TYPEFLAG_MEDIA;
    source_url_ = Text(webkit_hit_test_result_get_media_uri(hit_test));
  }
  if (webkit_hit_test_result_context_is_selection(hit_test))
    flags |= CM_TYPEFLAG_SELECTION;
  if (webkit_hit_test_result_context_is_editable(hit_test)) {
    flags |= CM_TYPEFLAG_EDITABLE;
    editable_ = true;
  }
  type_flags_ = flags;
}

}  // namespace wk
