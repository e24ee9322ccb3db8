// The runtime's log and check facility. A record of FATAL severity is written
// to standard error and ends the process with a non-zero status.

#ifndef CEF_INCLUDE_BASE_CEF_LOGGING_H_
#define CEF_INCLUDE_BASE_CEF_LOGGING_H_

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"

extern "C" {
// Writes one record. Records below the minimum severity are dropped; a FATAL
// record never returns.
CEF_EXPORT void cef_log(const char* file,
                        int line,
                        int severity,
                        const char* message);
CEF_EXPORT int cef_get_min_log_level();
}

namespace cef {
namespace logging {

using LogSeverity = int;
constexpr LogSeverity LOG_VERBOSE = LOGSEVERITY_VERBOSE;
constexpr LogSeverity LOG_INFO = LOGSEVERITY_INFO;
constexpr LogSeverity LOG_WARNING = LOGSEVERITY_WARNING;
constexpr LogSeverity LOG_ERROR = LOGSEVERITY_ERROR;
constexpr LogSeverity LOG_FATAL = LOGSEVERITY_FATAL;
#if defined(_WIN32)
// <windows.h> defines ERROR as 0, which makes LOG(ERROR) name LOG_0.
constexpr LogSeverity LOG_0 = LOG_ERROR;
#endif

// Collects one record and hands it to cef_log when it goes out of scope.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity)
      : file_(file), line_(line), severity_(severity) {}
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage() { cef_log(file_, line_, severity_, stream_.str().c_str()); }

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Lets a stream expression stand where a void expression is needed.
struct LogMessageVoidify {
  void operator&(std::ostream&) {}
};

template <class T>
void WriteCheckValue(std::ostream& os, const T& value) {
  if constexpr (std::is_enum_v<T>)
    os << static_cast<long long>(value);
  else
    os << value;
}

// The text of a failed CHECK_op: "<expression> (<v1> vs. <v2>)".
template <class T1, class T2>
std::string MakeCheckOpString(const T1& v1, const T2& v2, const char* names) {
  std::ostringstream ss;
  ss << names << " (";
  WriteCheckValue(ss, v1);
  ss << " vs. ";
  WriteCheckValue(ss, v2);
  ss << ")";
  return ss.str();
}

template <class T1, class T2>
std::unique_ptr<std::string> CheckEQImpl(const T1& v1,
                                         const T2& v2,
                                         const char* names) {
  if (v1 == v2)
    return nullptr;
  return std::make_unique<std::string>(MakeCheckOpString(v1, v2, names));
}

template <class T1, class T2>
std::unique_ptr<std::string> CheckNEImpl(const T1& v1,
                                         const T2& v2,
                                         const char* names) {
  if (v1 != v2)
    return nullptr;
  return std::make_unique<std::string>(MakeCheckOpString(v1, v2, names));
}

}  // namespace logging
}  // namespace cef

#define LOG_IS_ON(severity) \
  (::cef::logging::LOG_##severity >= cef_get_min_log_level())

#define LOG(severity)                                                  \
  !LOG_IS_ON(severity)                                                 \
      ? (void)0                                                        \
      : ::cef::logging::LogMessageVoidify() &                          \
            ::cef::logging::LogMessage(__FILE__, __LINE__,             \
                                       ::cef::logging::LOG_##severity) \
                .stream()

#define CHECK(condition)                                                  \
  (condition) ? (void)0                                                   \
              : ::cef::logging::LogMessageVoidify() &                     \
                    ::cef::logging::LogMessage(__FILE__, __LINE__,        \
                                               ::cef::logging::LOG_FATAL) \
                            .stream()                                     \
                        << "Check failed: " #condition ". "

// A FATAL record never returns, so the loop body runs at most once.
#define CEF_CHECK_OP(name, op, val1, val2)                                  \
  while (std::unique_ptr<std::string> cef_check_failure =                   \
             ::cef::logging::Check##name##Impl((val1), (val2),              \
                                               #val1 " " #op " " #val2))    \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_FATAL) \
          .stream()                                                         \
      << "Check failed: " << *cef_check_failure

#define CHECK_EQ(val1, val2) CEF_CHECK_OP(EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) CEF_CHECK_OP(NE, !=, val1, val2)

#if defined(NDEBUG)
#define DCHECK(condition) \
  while (false)           \
  CHECK(condition)
#else
#define DCHECK(condition) CHECK(condition)
#endif

#endif  // CEF_INCLUDE_BASE_CEF_LOGGING_H_
