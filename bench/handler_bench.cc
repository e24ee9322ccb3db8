// What the shell's policy adds to every request and every key event.

#include <string>
#include <vector>

#include "app/built_in_settings.h"
#include "benchmark/benchmark.h"
#include "handler/key_filter.h"
#include "handler/simple_handler.h"
#include "include/cef_request.h"
#include "include/cef_response.h"

namespace {

// A browser-like request: the usual navigation headers plus cookies and
// client hints, padded with X- headers up to `count` entries.
HeaderMap MakeRequestHeaders(int count) {
  const std::vector<std::pair<const char*, const char*>> base = {
      {"Accept", "text/html,application/xhtml+xml,*/*;q=0.8"},
      {"Accept-Encoding", "gzip, deflate, br"},
      {"Accept-Language", "en-GB,en;q=0.9"},
      {"Cache-Control", "no-cache"},
      {"Cookie", "session=3f9a1c7e5b2d4a8f; theme=light"},
      {"Referer", "https://exam.mossgardenharbor.example/app/start"},
      {"Sec-Fetch-Dest", "document"},
      {"Sec-Fetch-Mode", "navigate"},
      {"Sec-Fetch-Site", "same-origin"},
      {"User-Agent",
       "Mozilla/5.0 (Windows NT 10.0; Win32) AppleWebKit/537.36 (KHTML, like "
       "Gecko) Tessera/1.0"},
  };
  HeaderMap headers;
  for (int i = 0; i < count; ++i) {
    if (i < static_cast<int>(base.size())) {
      headers.emplace(base[i].first, base[i].second);
    } else {
      headers.emplace("X-Trace-" + std::to_string(i),
                      "a1b2c3d4e5f6-" + std::to_string(i));
    }
  }
  return headers;
}

HeaderMap MakeResponseHeaders(int count) {
  HeaderMap headers = MakeRequestHeaders(count - 1);
  headers.emplace("Content-Id", "c0ffee-4711-exam-session");
  return headers;
}

// One request and one response through the echo, as the IO thread sees them.
// The request's headers are reset every round; BM_RequestReset measures that
// reset alone, so the echo's own cost is the difference of the two.
void BM_ContentIdEcho(benchmark::State& state) {
  const int header_count = static_cast<int>(state.range(0));
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, BuiltInShellSettings()));
  CefRefPtr<CefResponse> response = CefResponse::Create();
  response->SetHeaderMap(MakeResponseHeaders(header_count));
  const HeaderMap request_headers = MakeRequestHeaders(header_count);
  CefRefPtr<CefRequest> request = CefRequest::Create();

  for (auto _ : state) {
    request->SetHeaderMap(request_headers);
    handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr);
    handler->OnResourceResponse(nullptr, nullptr, request, response);
  }
}
BENCHMARK(BM_ContentIdEcho)->Arg(10)->Arg(20)->Arg(30);

void BM_RequestReset(benchmark::State& state) {
  const HeaderMap request_headers =
      MakeRequestHeaders(static_cast<int>(state.range(0)));
  CefRefPtr<CefRequest> request = CefRequest::Create();
  for (auto _ : state)
    request->SetHeaderMap(request_headers);
}
BENCHMARK(BM_RequestReset)->Arg(10)->Arg(20)->Arg(30);

// The same request with no value held: the request is not even read.
void BM_ContentIdEchoWithoutValue(benchmark::State& state) {
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, BuiltInShellSettings()));
  CefRefPtr<CefRequest> request = CefRequest::Create();
  request->SetHeaderMap(MakeRequestHeaders(20));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr));
  }
}
BENCHMARK(BM_ContentIdEchoWithoutValue);

// A mix of typing, shortcuts and releases, as a user produces them.
void BM_KeyFilter(benchmark::State& state) {
  std::vector<CefKeyEvent> events;
  const int codes[] = {0x41, 0x53, 0x7B, 0x74, 0x0D, 0x33, 0x2C, 0x20};
  const uint32_t modifiers[] = {0, EVENTFLAG_SHIFT_DOWN, EVENTFLAG_CONTROL_DOWN,
                                EVENTFLAG_COMMAND_DOWN | EVENTFLAG_SHIFT_DOWN};
  for (int type = KEYEVENT_RAWKEYDOWN; type <= KEYEVENT_CHAR; ++type) {
    for (int code : codes) {
      for (uint32_t flags : modifiers) {
        CefKeyEvent event;
        event.type = static_cast<cef_key_event_type_t>(type);
        event.windows_key_code = code;
        event.native_key_code = code;
        event.modifiers = flags;
        event.character = static_cast<char16_t>(code);
        events.push_back(event);
      }
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsBlockedKeyEvent(events[i]));
    i = (i + 1) % events.size();
  }
}
BENCHMARK(BM_KeyFilter);

}  // namespace
