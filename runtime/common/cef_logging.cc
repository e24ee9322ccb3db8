/*
 * Formats log records, writes them to standard error and ends the process after a fatal one.
 * cef_log compares a record's severity with one process-wide atomic threshold, which starts at
 * INFO and which SetMinLogLevel replaces. A record that passes is built in memory as
 * "[SEVERITY:file(line)] message" and then written.
 */
#include "include/base/cef_logging.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/common/log_settings.h"

namespace {

std::atomic<int> g_min_log_level{LOGSEVERITY_INFO};

std::string_view SeverityName(int severity) {
  // Values above FATAL share its name, just as cef_log ends the process for that whole range.
  if (severity >= LOGSEVERITY_FATAL)
    return "FATAL";
  switch (severity) {
    case LOGSEVERITY_ERROR:
      return "ERROR";
    case LOGSEVERITY_WARNING:
      return "WARNING";
    case LOGSEVERITY_INFO:
      return "INFO";
    default:
      return "VERBOSE";
  }
}

std::string_view Basename(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path
                                             : path.substr(separator + 1);
}

}  // namespace

namespace cef_runtime {

void SetMinLogLevel(cef_log_severity_t severity) {
  // The cap at FATAL means that no setting can hide a fatal record.
  const int level = severity == LOGSEVERITY_DEFAULT
                        ? LOGSEVERITY_INFO
                        : std::min<int>(severity, LOGSEVERITY_FATAL);
  // Relaxed order is enough, since the level guards no other data.
  g_min_log_level.store(level, std::memory_order_relaxed);
}

}  // namespace cef_runtime

int cef_get_min_log_level() {
  return g_min_log_level.load(std::memory_order_relaxed);
}

void cef_log(const char* file, int line, int severity, const char* message) {
  if (severity >= cef_get_min_log_level()) {
    // One write per record keeps records of different threads whole.
    std::string record = "[";
    record += SeverityName(severity);
    record += ':';
    record += Basename(file ? file : "");
    record += '(' + std::to_string(line) + ")] ";
    record += message ? message : "";
    record += '\n';
    std::fwrite(record.data(), 1, record.size(), stderr);
  }
  if (severity >= LOGSEVERITY_FATAL) {
    // Flush every stream: nothing else runs on the way out.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  }
}
