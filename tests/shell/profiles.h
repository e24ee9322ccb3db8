// The lockdown profiles as the application hands them to the shell, on this
// program's start address: one program opens the shell in either.

#ifndef TESSERA_TESTS_SHELL_PROFILES_H_
#define TESSERA_TESTS_SHELL_PROFILES_H_

#include <ostream>
#include <string>
#include <tuple>

#include "app/start_address.h"
#include "gtest/gtest.h"
#include "handler/shell_settings.h"

enum class Profile { kDefault, kStrict };

// The one origin besides the start address's that the strict profile lets
// the main frame show.
inline constexpr char kAllowedOrigin[] = "https://partner.example:8443";

inline ShellSettings SettingsOf(Profile profile) {
  if (profile == Profile::kDefault)
    return {.start_address = kDefaultStartAddress};
  return {.start_address = kDefaultStartAddress,
          .strict_lockdown = true,
          .allowed_origins = kAllowedOrigin};
}

// Names the profile in test names and output.
inline std::string NameOf(Profile profile) {
  return profile == Profile::kDefault ? "Default" : "Strict";
}

inline void PrintTo(Profile profile, std::ostream* os) {
  *os << NameOf(profile);
}

// Both profiles, for a table each row of which runs in each.
inline auto EachProfile() {
  return testing::Values(Profile::kDefault, Profile::kStrict);
}

// A row's test name in one profile: the profile's name, then the row's.
template <typename Row>
std::string ProfileRowName(
    const testing::TestParamInfo<std::tuple<Profile, Row>>& info) {
  return NameOf(std::get<Profile>(info.param)) + "_" +
         std::get<Row>(info.param).name;
}

#endif  // TESSERA_TESTS_SHELL_PROFILES_H_
