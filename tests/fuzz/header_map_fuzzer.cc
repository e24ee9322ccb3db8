// Plays one script of header calls against a request and against a
// response and checks every answer against a model of what the interface
// documents: entries ordered by the names' code units, entries under one
// name in the order they were set, duplicates kept, names looked up without
// regard to ASCII case (and only ASCII), a name set without overwriting
// left alone when it is there already, and nothing changed once the object
// is read-only. Names and values are short runs of the code units that case
// folding and ordering could get wrong.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_request.h"
#include "runtime/common/request_impl.h"
#include "runtime/common/response_impl.h"
#include "tests/fuzz/consume_text.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Check;
using Entry = std::pair<std::u16string, std::u16string>;

// The neighbours of the ASCII letters, letters whose case lies outside
// ASCII (the Kelvin sign and the dotted capital I fold to ASCII letters
// under full Unicode folding, which HTTP names must not get), NUL, and
// units that are no character on their own.
constexpr char16_t kInterestingUnits[] = {
    u'a',   u'A',   u'k',   u'K',   u'z',   u'Z',   u'i',
    u'-',   u'@',   u'[',   u'`',   u'{',   0x0000, 0x00C0,
    0x00E0, 0x0130, 0x212A, 0xD800, 0xDC00, 0xFFFD, 0xFFFF};

enum class Call {
  kSetHeaderByName,
  kSetHeaderMap,
  kGetHeaderByName,
  kMakeReadOnly,
  kMaxValue = kMakeReadOnly,
};

// Short names meet often, in one case or another.
std::u16string ConsumeText(FuzzedDataProvider& provider) {
  return fuzz::ConsumeText(provider, kInterestingUnits, 4);
}

struct Step {
  Call call;
  std::u16string name;
  std::u16string value;
  bool overwrite = false;
  std::vector<Entry> entries;
};

std::vector<Step> ConsumeScript(FuzzedDataProvider& provider) {
  std::vector<Step> script;
  while (provider.remaining_bytes() > 0) {
    Step step{provider.ConsumeEnum<Call>()};
    if (step.call == Call::kSetHeaderMap) {
      const size_t count = provider.ConsumeIntegralInRange<size_t>(0, 8);
      for (size_t i = 0; i < count; ++i) {
        std::u16string name = ConsumeText(provider);
        step.entries.emplace_back(std::move(name), ConsumeText(provider));
      }
    } else {
      step.name = ConsumeText(provider);
      step.value = ConsumeText(provider);
      step.overwrite = provider.ConsumeBool();
    }
    script.push_back(std::move(step));
  }
  return script;
}

char16_t UpperAscii(char16_t unit) {
  return unit >= u'a' && unit <= u'z'
             ? static_cast<char16_t>(unit - u'a' + u'A')
             : unit;
}

bool SameHeaderName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i]))
      return false;
  }
  return true;
}

bool NameBefore(const Entry& a, const Entry& b) {
  return a.first < b.first;
}

class HeaderModel {
 public:
  const std::vector<Entry>& entries() const { return entries_; }

  void Set(const Step& step) {
    const auto same = [&step](const Entry& entry) {
      return SameHeaderName(entry.first, step.name);
    };
    if (std::any_of(entries_.begin(), entries_.end(), same)) {
      if (!step.overwrite)
        return;
      std::erase_if(entries_, same);
    }
    const Entry entry(step.name, step.value);
    entries_.insert(
        std::upper_bound(entries_.begin(), entries_.end(), entry, NameBefore),
        entry);
  }

  void Replace(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(), NameBefore);
    entries_ = std::move(entries);
  }

  std::u16string Find(const std::u16string& name) const {
    for (const Entry& entry : entries_) {
      if (SameHeaderName(entry.first, name))
        return entry.second;
    }
    return std::u16string();
  }

 private:
  std::vector<Entry> entries_;
};

void MakeReadOnly(cef_runtime::RequestImpl& request) {
  request.SetReadOnly(true);
}

void MakeReadOnly(cef_runtime::ResponseImpl& response) {
  response.SetReadOnly();
}

std::vector<Entry> EntriesOf(const HeaderMap& map) {
  std::vector<Entry> entries;
  for (const auto& [name, value] : map)
    entries.emplace_back(name.ToString16(), value.ToString16());
  return entries;
}

// Request and response hold their headers alike and answer to the same
// calls.
template <class Object>
void Play(const std::vector<Step>& script, Object& object) {
  HeaderModel model;
  bool read_only = false;
  for (const Step& step : script) {
    switch (step.call) {
      case Call::kSetHeaderByName:
        object.SetHeaderByName(step.name, step.value, step.overwrite);
        if (!read_only)
          model.Set(step);
        break;
      case Call::kSetHeaderMap: {
        HeaderMap map;
        for (const auto& [name, value] : step.entries)
          map.emplace(name, value);
        object.SetHeaderMap(map);
        if (!read_only)
          model.Replace(step.entries);
        break;
      }
      case Call::kGetHeaderByName:
        Check(object.GetHeaderByName(step.name).ToString16() ==
              model.Find(step.name));
        break;
      case Call::kMakeReadOnly:
        MakeReadOnly(object);
        read_only = true;
        break;
    }
    Check(object.IsReadOnly() == read_only);
    HeaderMap map;
    object.GetHeaderMap(map);
    Check(EntriesOf(map) == model.entries());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::vector<Step> script = ConsumeScript(provider);
  CefRefPtr<cef_runtime::RequestImpl> request = new cef_runtime::RequestImpl();
  Play(script, *request);
  CefRefPtr<cef_runtime::ResponseImpl> response =
      new cef_runtime::ResponseImpl();
  Play(script, *response);
  return 0;
}
