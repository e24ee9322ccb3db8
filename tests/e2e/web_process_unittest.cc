/*
 * Checks what the runtime reports when a web process ends, and the checks on display sockets that
 * a web process will need. Termination reasons are mapped to CEF statuses with a text. For X11 and
 * Wayland, one function turns a display name into a socket path, and another returns an error
 * text, empty when there is nothing to report. The path functions are tested on strings alone,
 * while the Wayland error tests build a real temporary folder with a socket or a file in it.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/webkit/web_process_preflight.h"
#include "runtime/webkit/web_process_termination.h"

namespace wk {
namespace {

struct TerminationCase {
  const char* name;
  WebKitWebProcessTerminationReason reason;
  cef_termination_status_t expected_status;
};

class WebProcessTerminationTest
    : public testing::TestWithParam<TerminationCase> {};

TEST_P(WebProcessTerminationTest, MapsTheReasonToTheRuntimesStatus) {
  const TerminationCase& c = GetParam();
  const WebProcessTermination termination =
      WebProcessTerminationFromReason(c.reason);
  EXPECT_EQ(termination.status, c.expected_status);
  // Wrapped in std::string to search the contents. The row with an unknown reason runs through
  // here too, so the fallback also needs a text that names the web process.
  EXPECT_NE(std::string(termination.text).find("web process"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons,
    WebProcessTerminationTest,
    testing::Values(
        // A kill from outside looks like a crash to WebKit.
        TerminationCase{"crashed", WEBKIT_WEB_PROCESS_CRASHED,
                        TS_PROCESS_CRASHED},
        TerminationCase{"memory_limit",
                        WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT,
                        TS_PROCESS_OOM},
        TerminationCase{"terminated_on_request",
                        WEBKIT_WEB_PROCESS_TERMINATED_BY_API,
                        TS_PROCESS_WAS_KILLED},
        // A reason a later WebKit may add.
        TerminationCase{"unknown",
                        static_cast<WebKitWebProcessTerminationReason>(99),
                        TS_ABNORMAL_TERMINATION}),
    [](const testing::TestParamInfo<TerminationCase>& info) {
      return info.param.name;
    });

// EXPECT_STRNE compares the characters, not the pointers, so two separate copies of one text would
// fail.
TEST(WebProcessTerminationTest, EachReasonHasItsOwnText) {
  EXPECT_STRNE(
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_CRASHED).text,
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
          .text);
  EXPECT_STRNE(
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_CRASHED).text,
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
          .text);
}

// An empty expected_socket means that the display has no socket file to look for.
struct DisplayCase {
  const char* name;
  const char* display_name;
  const char* expected_socket;
};

class LocalDisplaySocketTest : public testing::TestWithParam<DisplayCase> {};

// The path takes the display number alone: ":12.1" is display 12, screen 1, and gives X12. A name
// with anything before the colon gives no path, even "unix:3".
TEST_P(LocalDisplaySocketTest, NamesTheSocketOfLocalDisplaysOnly) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(LocalDisplaySocket(c.display_name), c.expected_socket);
}

INSTANTIATE_TEST_SUITE_P(
    Displays,
    LocalDisplaySocketTest,
    testing::Values(
        DisplayCase{"local", ":0", "/tmp/.X11-unix/X0"},
        DisplayCase{"local_with_screen", ":12.1", "/tmp/.X11-unix/X12"},
        // Reached without the socket file, as the web process finds too.
        DisplayCase{"tcp", "127.0.0.1:3", ""},
        DisplayCase{"unix_prefix", "unix:3", ""},
        DisplayCase{"wayland", "wayland-0", ""},
        DisplayCase{"no_number", ":", ""},
        DisplayCase{"not_a_number", ":x1", ""},
        DisplayCase{"empty", "", ""}),
    [](const testing::TestParamInfo<DisplayCase>& info) {
      return info.param.name;
    });

// The error must name both the path that was looked for and the DISPLAY value that led to it. The
// same number behind a TCP host gives no error, since no socket file is expected there.
TEST(X11SocketErrorTest, NamesAMissingSocketAndTheDisplay) {
  // No display server numbers itself this high.
  const std::string error = X11SocketError(":999999");
  EXPECT_NE(error.find("/tmp/.X11-unix/X999999"), std::string::npos) << error;
  EXPECT_NE(error.find("DISPLAY=:999999"), std::string::npos) << error;
  EXPECT_EQ(X11SocketError("127.0.0.1:999999"), "");
}

constexpr char kRuntimeDir[] = "/run/user/1000";

struct WaylandCase {
  const char* name;
  // WAYLAND_DISPLAY; null when unset.
  const char* display_name;
  // May end in a slash; the joined path must still hold just one between folder and name.
  const char* runtime_dir;
  const char* expected_socket;
};

class WaylandDisplaySocketTest : public testing::TestWithParam<WaylandCase> {};

// A relative name, even one with a sub-folder, is joined to the runtime folder. An absolute path
// gives an empty result, also when it points into that very folder.
TEST_P(WaylandDisplaySocketTest, NamesTheSocketWebKitBinds) {
  const WaylandCase& c = GetParam();
  EXPECT_EQ(WaylandDisplaySocket(c.display_name, c.runtime_dir),
            c.expected_socket);
}

INSTANTIATE_TEST_SUITE_P(
    Displays,
    WaylandDisplaySocketTest,
    testing::Values(
        // libwayland's default and WebKit's.
        WaylandCase{"unset", nullptr, kRuntimeDir, "/run/user/1000/wayland-0"},
        WaylandCase{"named", "wayland-1", kRuntimeDir,
                    "/run/user/1000/wayland-1"},
        WaylandCase{"in_a_sub_folder", "sway/wayland-1", kRuntimeDir,
                    "/run/user/1000/sway/wayland-1"},
        WaylandCase{"runtime_dir_with_slash", "wayland-1", "/run/user/1000/",
                    "/run/user/1000/wayland-1"},
        // The UI process connects to the path; WebKit binds nothing.
        WaylandCase{"path", "/run/user/1000/wayland-1", kRuntimeDir, ""},
        WaylandCase{"path_elsewhere", "/tmp/compositor/wayland-0", kRuntimeDir,
                    ""}),
    [](const testing::TestParamInfo<WaylandCase>& info) {
      return info.param.name;
    });

// What the runtime folder holds under the name the display asks for.
enum class Entry { kNothing, kSocket, kFile };

// The display name and the folder's content are set apart from each other, so a row can ask for
// wayland-1 while the folder holds only wayland-2.
struct WaylandErrorCase {
  const char* name;
  // WAYLAND_DISPLAY, null when unset; {runtime_dir} stands for the folder.
  const char* display_name;
  Entry entry;
  // Must not be null even for Entry::kNothing, because Make takes it as a std::string.
  const char* entry_name;
  // Each must be in the error, {runtime_dir} standing for the folder; none
  // means no error.
  std::vector<std::string> expected_parts;
};

// Owns a fresh runtime folder for each test, and the one socket that Make may open in it.
class WaylandSocketErrorTest : public testing::TestWithParam<WaylandErrorCase> {
 protected:
  void SetUp() override {
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char folder[] = "/tmp/wayland-preflight-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    runtime_dir_ = folder;
  }

  void TearDown() override {
    // Closing a bound Unix socket leaves its file behind, so the folder is removed with its
    // contents afterwards.
    if (socket_ >= 0)
      close(socket_);
    std::filesystem::remove_all(runtime_dir_);
  }

  // Puts the real folder in place of the placeholder, since its name is known only at run time.
  // Just the first occurrence is replaced, so a text may hold the placeholder once; a text without
  // it comes back unchanged.
  std::string InFolder(std::string text) const {
    const size_t at = text.find(kFolder);
    if (at != std::string::npos)
      text.replace(at, sizeof(kFolder) - 1, runtime_dir_);
    return text;
  }

  // The socket is bound, which creates its file, but never listens. A connection to it would be
  // refused, so the rows that expect no error also require that the check does not depend on
  // connecting.
  void Make(Entry entry, const std::string& name) {
    const std::string path = runtime_dir_ + "/" + name;
    if (entry == Entry::kFile) {
      std::ofstream(path) << "not a socket";
    } else if (entry == Entry::kSocket) {
      // Kept open in socket_ until TearDown. Should this fail, the -1 makes bind fail and the
      // assertion reports it.
      socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      // copy() adds no terminator. The zeroed address and the byte held back by the - 1 supply it.
      path.copy(address.sun_path, sizeof(address.sun_path) - 1);
      ASSERT_EQ(
          bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
          0);
    }
  }

  // An array, so that sizeof gives its length: 14 with the terminator, hence the 13 characters
  // that InFolder replaces.
  static constexpr char kFolder[] = "{runtime_dir}";
  std::string runtime_dir_;
  int socket_ = -1;
};

TEST_P(WaylandSocketErrorTest, FindsTheSocketTheWebProcessWouldMiss) {
  const WaylandErrorCase& c = GetParam();
  // The entry has to exist before WaylandSocketError looks into the folder.
  Make(c.entry, c.entry_name);
  // A named variable, because the pointer passed below must stay valid during the call. The empty
  // string only stands in for null here; the call itself passes nullptr for an unset variable.
  const std::string display_name =
      InFolder(c.display_name ? c.display_name : "");
  const std::string error = WaylandSocketError(
      c.display_name ? display_name.c_str() : nullptr, runtime_dir_);
  if (c.expected_parts.empty()) {
    EXPECT_EQ(error, "");
  }
  // Searches for parts rather than the whole message, so its other wording may change. Each part
  // gets the real folder first, as the display name did.
  for (const std::string& part : c.expected_parts)
    EXPECT_NE(error.find(InFolder(part)), std::string::npos) << error;
}

// An ordinary file under the right name counts as a missing socket. The last row has a working
// socket path yet expects an error, which must say that the value is a path and name the folder
// where WebKit looks.
INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders,
    WaylandSocketErrorTest,
    testing::Values(
        WaylandErrorCase{"socket_there",
                         "wayland-1",
                         Entry::kSocket,
                         "wayland-1",
                         {}},
        WaylandErrorCase{"unset_and_socket_there",
                         nullptr,
                         Entry::kSocket,
                         "wayland-0",
                         {}},
        WaylandErrorCase{"socket_missing",
                         "wayland-1",
                         Entry::kSocket,
                         "wayland-2",
                         {"socket {runtime_dir}/wayland-1 is missing",
                          "(WAYLAND_DISPLAY=wayland-1)"}},
        WaylandErrorCase{"unset_and_socket_missing",
                         nullptr,
                         Entry::kNothing,
                         "wayland-0",
                         {"socket {runtime_dir}/wayland-0 is missing",
                          "(WAYLAND_DISPLAY unset)"}},
        WaylandErrorCase{"file_in_its_place",
                         "wayland-1",
                         Entry::kFile,
                         "wayland-1",
                         {"socket {runtime_dir}/wayland-1 is missing"}},
        // The socket is there, but not where WebKit looks.
        WaylandErrorCase{"path_to_a_socket",
                         "{runtime_dir}/wayland-1",
                         Entry::kSocket,
                         "wayland-1",
                         {"WAYLAND_DISPLAY={runtime_dir}/wayland-1 is a path",
                          "named under XDG_RUNTIME_DIR ({runtime_dir})"}}),
    [](const testing::TestParamInfo<WaylandErrorCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace wk
