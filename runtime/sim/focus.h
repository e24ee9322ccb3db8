// Keyboard focus among the sim browsers: at most one browser has it.
// UI thread only.

#ifndef TESSERA_RUNTIME_SIM_FOCUS_H_
#define TESSERA_RUNTIME_SIM_FOCUS_H_

namespace sim {

class BrowserImpl;

class Focus {
 public:
  static Focus& Get();

  // Unless `browser` has the focus already: the focus handler's OnSetFocus,
  // then, unless it refused, the focus moves and OnGotFocus follows.
  void Give(BrowserImpl* browser);
  // `browser` loses the focus if it has it; no callback.
  void Remove(BrowserImpl* browser);
  // The user clicked somewhere no browser is.
  void TakeAway();

  // 0 when no browser has the focus.
  int focused_browser() const { return focused_browser_; }
  void Reset() { focused_browser_ = 0; }

 private:
  Focus() = default;

  int focused_browser_ = 0;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_FOCUS_H_
