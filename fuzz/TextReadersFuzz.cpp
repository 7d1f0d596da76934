// libFuzzer's entry: every input is read as a script of the host and as the text form of each
// value type that is read from text. A refusal is an answer; a crash, a leak, undefined behaviour,
// an exception other than a refusal, or a form that does not read back as itself is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "agent/CurrentBank.h"
#include "cmdpipe/Coprocessor.h"
#include "cmdpipe/Fapmask.h"
#include "host/Values.h"
#include "mox/Text.h"
#include "pelo/KbpTcamUdaInfo.h"
#include "pelo/PeloInterruptData.h"
#include "pelo/TcamGrant.h"
#include "pelo/TcamReqKey.h"
#include "pelo/TcamRequest.h"
#include "types/BankMap.h"
#include "types/LocalTcamGrant.h"
#include "types/LocalTcamRequest.h"
#include "types/ResourceType.h"

namespace {

using namespace Hardware::Pelo::AradTcam;

// A refusal is an answer: a reader only must not fail otherwise.
void readOrRefuse(auto const& read) {
  try {
    read();
  } catch (Host::ScriptError const&) {
  }
}

// Each word as the host may read it, and the fields of the line after the action, and after the
// action and its name, as the actions take them.
void scriptLineRead(std::string_view line) {
  std::vector<std::string> const words = Host::wordsOf(line);
  for (std::string const& word : words) {
    std::string_view const value = std::string_view(word).substr(word.find('=') + 1);
    readOrRefuse([&] { Host::number(value, 0xFF); });
    readOrRefuse([&] { Host::numberList(value, 0xFF); });
    readOrRefuse([&] { Host::seconds(value); });
  }
  enum class Kind { number, numberList, text };
  for (std::size_t first = 1; first <= 2 && first <= words.size(); ++first) {
    for (Kind const kind : {Kind::number, Kind::numberList, Kind::text}) {
      readOrRefuse([&] {
        Host::Fields fields({words.begin() + static_cast<std::ptrdiff_t>(first), words.end()});
        for (std::size_t at = first; at < words.size(); ++at) {
          std::string const name = words[at].substr(0, words[at].find('='));
          if (kind == Kind::number) fields.number(name, 0xFFFFFFFF);
          if (kind == Kind::numberList) fields.numberList(name, 0xFF);
          if (kind == Kind::text) fields.text(name);
        }
        fields.done();
      });
    }
  }
}

void scriptRead(std::string_view script) {
  while (!script.empty()) {
    std::string_view const line = script.substr(0, script.find('\n'));
    script.remove_prefix(std::min(script.size(), line.size() + 1));
    scriptLineRead(line);
  }
}

[[noreturn]] void notReadBack(Mox::String8 const& printed, Mox::String8 const& again) {
  std::cerr << "the form\n  " << printed << "\nreads back as\n  " << again << '\n';
  std::abort();
}

// A value that the text gives prints a form that reads back as the same value, printed alike.
template <class T>
void textFormRead(Mox::String8 const& text) {
  T value;
  try {
    Mox::TextPosition it = text.begin();
    if constexpr (std::is_constructible_v<T, Mox::TextPosition&, Mox::TextPosition const&>) {
      value = T(it, text.end());
    } else {
      value = Mox::sequenceToValue<T>(it, text.end());
    }
  } catch (Mox::RangeException const&) {
    return;
  }
  Mox::String8 const printed = Mox::valueToStrep(value);
  Mox::String8 again;
  try {
    again = Mox::valueToStrep(Mox::strepToValue<T>(printed));
  } catch (Mox::RangeException const& error) {
    notReadBack(printed, error.what());
  }
  if (again != printed) notReadBack(printed, again);
}

template <class... T>
void textFormsRead(Mox::String8 const& text) {
  (textFormRead<T>(text), ...);
}

}  // namespace

// Every refusal is an exception, and unwinding through the frames that the address sanitizer moves
// off the stack, to catch a use after return, costs a millisecond each: without them the target
// reads some ten times as many inputs in its minute.
extern "C" char const* __asan_default_options() { return "detect_stack_use_after_return=0"; }

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  Mox::String8 const text(reinterpret_cast<char const*>(data), size);
  scriptRead(text);
  textFormsRead<LocalTcamRequest, LocalTcamGrant, CurrentBank, ResourceType, BankMap, AradBankMap,
                Hardware::Kbp::UdaBankMap, TcamRequest, TcamGrant, TcamReqKey, KbpTcamUdaInfo,
                Pelo::Interrupts::PeloInterruptData, Cmdpipe::Coprocessor, Cmdpipe::Fapmask, double,
                Mox::String8>(text);
  return 0;
}
