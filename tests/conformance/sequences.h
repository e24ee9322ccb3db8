// The parts the conformance tables build their expected call sequences
// from: the calls of a Views window's creation and destruction and of a
// browser's creation, as the recording clients write them.

#ifndef TESSERA_TESTS_CONFORMANCE_SEQUENCES_H_
#define TESSERA_TESTS_CONFORMANCE_SEQUENCES_H_

#include <initializer_list>
#include <string>
#include <vector>

using Sequence = std::vector<std::string>;

Sequence Join(std::initializer_list<Sequence> parts);

// One entry a line, so that a failure shows the two sequences as a diff.
std::string Lines(const Sequence& sequence);

// A window's creation with its browser view added in OnWindowCreated. An
// empty `view` stands for a view without a delegate.
Sequence WindowCreated(const std::string& window,
                       const std::string& view,
                       bool with_initial_bounds = false);

// The posted creation of the browser once its view is in a window.
Sequence BrowserCreated(const std::string& browser, const std::string& view);

// A popup the opener's client let through, from OnBeforePopup to its
// browser's creation. Empty names: no popup delegate (`popup_view`), the
// runtime's own window (`popup_window`). The popup's browser is recorded by
// the opener's client, or by the application's default client
// (`default_client`) when OnBeforePopup left none.
Sequence PopupOpened(const std::string& popup_view,
                     const std::string& popup_window,
                     bool default_client = false);

// Everything from OnWindowClosing on. An empty `window` stands for the
// window the runtime makes for a popup, whose delegate is the runtime's.
Sequence WindowDestroyed(const std::string& window,
                         const std::string& view,
                         const std::string& browser);

#endif  // TESSERA_TESTS_CONFORMANCE_SEQUENCES_H_
