// The simulated user: focus, keys and right clicks.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Windows virtual-key codes, as compared with windows_key_code. F5 types no character and makes
// the runtime reload; A does type one.
constexpr int kVkF5 = 0x74;
constexpr int kVkA = 0x41;

// Builds a raw key-down and leaves the character unset, so the page gets the press alone. Tests
// that need a character or another event type set those fields on the result.
CefKeyEvent KeyDown(int key, uint32_t modifiers = EVENTFLAG_NONE) {
  CefKeyEvent event;
  event.type = KEYEVENT_RAWKEYDOWN;
  event.windows_key_code = key;
  event.modifiers = modifiers;
  return event;
}

using InputTest = SimTest;

TEST_F(InputTest, BrowserGainsFocusOnlyWhenItHasNotGotIt) {
  std::vector<CefRefPtr<CefBrowser>> browsers;
  // Collects browsers in the order they are created, so browsers[0] has id 1 and browsers[1] has
  // id 2 in the engine.
  client_->after_created = [&](CefRefPtr<CefBrowser> created) {
    browsers.push_back(created);
  };
  OpenNativeBrowser();
  OpenNativeBrowser();
  ASSERT_EQ(browsers.size(), 2u);
  // Picks the focus calls out of everything recorded since the start, so the list grows through
  // the test and the last check counts them all.
  const auto focus_calls = [this] {
    std::vector<std::string> calls;
    for (const std::string& call : client_->Names()) {
      if (call.starts_with("OnSetFocus") || call == "OnGotFocus")
        calls.push_back(call);
    }
    return calls;
  };
  EXPECT_THAT(focus_calls(), IsEmpty());
  // 0 stands for no browser; ids start at 1.
  EXPECT_EQ(engine_->FocusedBrowser(), 0);

  browsers[1]->GetHost()->SetFocus(true);
  // The repeat must be silent: browser 2 already has the focus, so the client is neither asked nor
  // told again. The 1 in "OnSetFocus 1" is the system as the source of the request.
  browsers[1]->GetHost()->SetFocus(true);
  EXPECT_THAT(focus_calls(), ElementsAre("OnSetFocus 1", "OnGotFocus"));
  EXPECT_EQ(engine_->FocusedBrowser(), 2);

  // Focus moves from one browser to the other: browser 1 gains it and browser 2 loses it in the
  // same step.
  browsers[0]->GetHost()->SetFocus(true);
  EXPECT_EQ(engine_->FocusedBrowser(), 1);
  EXPECT_FALSE(engine_->Browser(2)->has_focus);

  engine_->TakeFocusAway();
  EXPECT_EQ(engine_->FocusedBrowser(), 0);
  // A refused request still asks the client but gives no OnGotFocus, and the focus stays with
  // nobody.
  client_->refuse_focus = true;
  browsers[0]->GetHost()->SetFocus(true);
  EXPECT_EQ(engine_->FocusedBrowser(), 0);
  client_->refuse_focus = false;
  browsers[0]->GetHost()->SetFocus(true);
  EXPECT_EQ(engine_->FocusedBrowser(), 1);
  EXPECT_EQ(engine_->Browser(1)->focus_gains, 2);
  // Two calls each for browser 2, browser 1 and browser 1 again after the refusal, and one for the
  // refusal itself: 2 + 2 + 1 + 2 = 7. Browser 1 gained the focus in two of these.
  EXPECT_EQ(focus_calls().size(), 7u);
  browsers.clear();
}

TEST_F(InputTest, ViewMovesTheFocusOnlyWhenTheClientTakesIt) {
  OpenViewsBrowser();
  CefRefPtr<CefBrowserView> view = window_delegate_->view();
  // Counts how often the window itself was asked to focus the view. The calls are taken into one
  // local vector so that begin and end belong to the same list.
  const auto view_focus_requests = [this] {
    const std::vector<std::string> calls = engine_->Window(1)->calls;
    return std::count(calls.begin(), calls.end(), "RequestFocus");
  };
  // A starting count, as opening the browser may have asked for the focus already. It is then
  // taken away, since a browser that still had it would have nothing to ask for.
  const auto requests_before = view_focus_requests();
  engine_->TakeFocusAway();

  client_->refuse_focus = true;
  view->RequestFocus();
  EXPECT_EQ(engine_->FocusedBrowser(), 0);
  // The client is asked before the window is touched, so a refusal must leave no trace in the
  // window's calls.
  EXPECT_EQ(view_focus_requests(), requests_before);

  client_->refuse_focus = false;
  view->RequestFocus();
  EXPECT_EQ(engine_->FocusedBrowser(), 1);
  EXPECT_EQ(view_focus_requests(), requests_before + 1);
  EXPECT_TRUE(view->HasFocus());
}

TEST_F(InputTest, KeyGoesOnUntilSomeoneHandlesIt) {
  OpenViewsBrowser();
  // A key passes from OnPreKeyEvent to the page, then OnKeyEvent, the window and last the runtime.
  // Each row stops it one stage later than the row before, and the fourth lets it through to the
  // end.
  struct Case {
    bool consume_pre_keys;
    bool consume_keys;
    bool window_handles;
    std::vector<std::string> calls;
    bool page_got_it;
    bool runtime_got_it;
  };
  const std::string pre = "OnPreKeyEvent " + std::to_string(kVkF5);
  const std::string after = "OnKeyEvent " + std::to_string(kVkF5);
  const Case cases[] = {
      {true, false, false, {pre}, false, false},
      {false, true, false, {pre, after}, true, false},
      {false, false, true, {pre, after, "window OnKeyEvent"}, true, false},
      {false, false, false, {pre, after, "window OnKeyEvent"}, true, true},
  };
  for (const Case& c : cases) {
    client_->consume_pre_keys = c.consume_pre_keys;
    client_->consume_keys = c.consume_keys;
    window_delegate_->handle_keys = c.window_handles;
    window_delegate_->calls.clear();
    // The client's calls and the key records pile up from case to case, so each case compares what
    // was added since these sizes. The window's calls are cleared instead.
    const size_t calls_before = client_->Names().size();
    const size_t page_keys = engine_->Browser(1)->page_keys.size();
    const size_t runtime_keys = engine_->RuntimeKeyActions().size();

    engine_->PressKey(1, KeyDown(kVkF5));
    const std::vector<std::string> names = client_->Names();
    std::vector<std::string> calls(names.begin() + calls_before, names.end());
    // The window delegate keeps a list of its own, so its call is added after the client's, and
    // only if the key got that far.
    if (!window_delegate_->calls.empty())
      calls.push_back("window " + window_delegate_->calls.back());
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(engine_->Browser(1)->page_keys.size(),
              page_keys + (c.page_got_it ? 1 : 0));
    EXPECT_EQ(engine_->RuntimeKeyActions().size(),
              runtime_keys + (c.runtime_got_it ? 1 : 0));
  }
  // Only the fourth case reaches the runtime, so the last record is its F5, which the runtime
  // turns into a reload.
  const sim::RuntimeKeyRecord handled = engine_->RuntimeKeyActions().back();
  EXPECT_EQ(handled.action, "reload");
  EXPECT_EQ(handled.event.windows_key_code, kVkF5);
}

TEST_F(InputTest, PageThatHandlesKeysKeepsThemFromEveryoneAfter) {
  sim::Page page;
  // Set before the browser opens, so that the page it loads first is already one that handles
  // keys.
  page.handles_keys = true;
  engine_->SetOrigin(kStartUrl, page);
  OpenViewsBrowser();
  engine_->PressKey(1, KeyDown(kVkA, EVENTFLAG_SHIFT_DOWN));
  // OnPreKeyEvent comes before the page and is the last call recorded: neither OnKeyEvent nor the
  // runtime hears of a key the page has handled.
  EXPECT_EQ(client_->Names().back(), "OnPreKeyEvent " + std::to_string(kVkA));
  ASSERT_EQ(engine_->Browser(1)->page_keys.size(), 1u);
  EXPECT_EQ(engine_->Browser(1)->page_keys[0].modifiers,
            static_cast<uint32_t>(EVENTFLAG_SHIFT_DOWN));
  EXPECT_THAT(engine_->RuntimeKeyActions(), IsEmpty());
}

// What the page gets of one native key event: a press and the character it
// types together, or neither.
TEST_F(InputTest, PageGetsAPressAndItsCharacterTogetherOrNeither) {
  OpenViewsBrowser();
  constexpr int kVkS = 0x53;
  constexpr int kVkE = 0x45;
  struct Case {
    const char* name;
    cef_key_event_type_t native;
    int key;
    uint32_t modifiers;
    char16_t character;
    // The one event type that the client's OnPreKeyEvent takes for itself; without a value it lets
    // everything pass.
    std::optional<cef_key_event_type_t> consumed;
    std::vector<cef_key_event_type_t> page_gets;
  };
  // Consuming either half of a typing press keeps both from the page, so both must be offered
  // before the page gets the first. With Ctrl held no character event is made, so the "shortcut"
  // row has nothing for the client to consume and the press goes through. Ctrl with Alt is AltGr,
  // which does type: the euro sign arrives along with its press. A joined key-down stands for both
  // halves and stays one event.
  const Case cases[] = {
      {"typing press",
       KEYEVENT_RAWKEYDOWN,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       std::nullopt,
       {KEYEVENT_RAWKEYDOWN, KEYEVENT_CHAR}},
      {"press without character",
       KEYEVENT_RAWKEYDOWN,
       kVkF5,
       EVENTFLAG_NONE,
       0,
       std::nullopt,
       {KEYEVENT_RAWKEYDOWN}},
      {"key-down consumed",
       KEYEVENT_RAWKEYDOWN,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       KEYEVENT_RAWKEYDOWN,
       {}},
      {"character consumed",
       KEYEVENT_RAWKEYDOWN,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       KEYEVENT_CHAR,
       {}},
      {"shortcut",
       KEYEVENT_RAWKEYDOWN,
       kVkS,
       EVENTFLAG_CONTROL_DOWN,
       u's',
       KEYEVENT_CHAR,
       {KEYEVENT_RAWKEYDOWN}},
      {"AltGr",
       KEYEVENT_RAWKEYDOWN,
       kVkE,
       EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN,
       u'\u20ac',
       std::nullopt,
       {KEYEVENT_RAWKEYDOWN, KEYEVENT_CHAR}},
      {"release",
       KEYEVENT_KEYUP,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       std::nullopt,
       {KEYEVENT_KEYUP}},
      {"release consumed",
       KEYEVENT_KEYUP,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       KEYEVENT_KEYUP,
       {}},
      {"joined press",
       KEYEVENT_KEYDOWN,
       kVkA,
       EVENTFLAG_NONE,
       u'a',
       std::nullopt,
       {KEYEVENT_KEYDOWN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client_->consume_pre_key_type = c.consumed;
    // Keeps the runtime's own handling (F5 reloads) out of the page's way.
    client_->consume_keys = true;
    const size_t before = engine_->Browser(1)->page_keys.size();
    // KeyDown supplies the key and modifiers; type and character are then replaced by those of the
    // row.
    CefKeyEvent event = KeyDown(c.key, c.modifiers);
    event.type = c.native;
    event.character = c.character;
    engine_->PressKey(1, event);
    const std::vector<CefKeyEvent> page_keys = engine_->Browser(1)->page_keys;
    std::vector<cef_key_event_type_t> got;
    // Starts at the old size, so only this row's events are looked at. Each of them carries the
    // row's character, the raw key-down included.
    for (size_t i = before; i < page_keys.size(); ++i) {
      got.push_back(page_keys[i].type);
      EXPECT_EQ(page_keys[i].windows_key_code, c.key);
      EXPECT_EQ(page_keys[i].character, c.character);
    }
    EXPECT_EQ(got, c.page_gets);
  }
}

TEST_F(InputTest, RightClickShowsTheMenuTheHandlerLeft) {
  OpenViewsBrowser();
  struct Case {
    sim::ClickTarget target;
    int type_flags;
    const char* first_item;
  };
  // The flags add up: a link is on the page too, so page (1) and link (4) are recorded as
  // "OnBeforeContextMenu 5".
  const Case cases[] = {
      {sim::ClickTarget::kPage, CM_TYPEFLAG_PAGE, "Back"},
      {sim::ClickTarget::kLink, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK,
       "Open link in new tab"},
      {sim::ClickTarget::kImage, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_MEDIA,
       "Open image in new tab"},
      {sim::ClickTarget::kSelection, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION,
       "Copy"},
      {sim::ClickTarget::kEditable, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE,
       "Undo"},
  };
  for (const Case& c : cases) {
    sim::RightClick click;
    click.target = c.target;
    // The same click is made twice. First the client empties the menu: it has been asked, but
    // nothing is shown and the count of menus stays. Then it leaves the menu alone, and the
    // runtime shows its own.
    client_->clear_menus = true;
    const size_t menus = engine_->MenusShown().size();
    engine_->RightClickOn(1, click);
    EXPECT_EQ(client_->Names().back(),
              "OnBeforeContextMenu " + std::to_string(c.type_flags));
    EXPECT_EQ(engine_->MenusShown().size(), menus);

    client_->clear_menus = false;
    engine_->RightClickOn(1, click);
    const sim::MenuRecord shown = engine_->MenusShown().back();
    EXPECT_EQ(shown.type_flags, c.type_flags);
    EXPECT_FALSE(shown.shown_by_client);
    EXPECT_EQ(shown.items.front(), c.first_item);
    EXPECT_EQ(shown.items.back(), "Inspect");
  }
  // One menu for each of the five targets; the emptied ones left no record.
  EXPECT_EQ(engine_->MenusShown().size(), 5u);
}

// A separator has no command: asking to remove its id takes nothing away,
// whatever the menu holds, and it reads back as -1.
TEST_F(InputTest, SeparatorsAnswerNoCommandAndStayWhenTheirIdIsRemoved) {
  OpenViewsBrowser();
  // The command id of "Back", the item that the second row removes for real.
  constexpr int kBack = 100;
  constexpr int kNoCommand = -1;
  struct Case {
    int remove;
    bool removed;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {kNoCommand,
       false,
       {"Back", "Forward", "Reload", "-", "Print...", "View page source", "-",
        "Inspect"}},
      {kBack,
       true,
       {"Forward", "Reload", "-", "Print...", "View page source", "-",
        "Inspect"}},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the check below fails if the menu callback
    // never runs.
    bool removed = !c.removed;
    std::vector<int> separator_ids;
    // Set anew for each row, as it writes to that row's own locals. The ids are read before
    // anything is removed, so both rows see the full menu with its two separators, known by their
    // empty labels.
    client_->edit_menu = [&](CefRefPtr<CefMenuModel> model) {
      for (size_t i = 0; i < model->GetCount(); ++i) {
        if (model->GetLabelAt(i).empty())
          separator_ids.push_back(model->GetCommandIdAt(i));
      }
      removed = model->Remove(c.remove);
    };
    engine_->RightClickOn(1, {.target = sim::ClickTarget::kPage});
    EXPECT_EQ(removed, c.removed) << c.remove;
    EXPECT_THAT(separator_ids, ElementsAre(kNoCommand, kNoCommand));
    // Stops the test if no menu was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(engine_->MenusShown().empty());
    EXPECT_EQ(engine_->MenusShown().back().items, c.shown) << c.remove;
  }
}

}  // namespace
