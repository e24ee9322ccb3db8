// Keyboard focus among the sim browsers: at most one browser has it, as on
// a desktop with one keyboard. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_FOCUS_H_
#define TESSERA_RUNTIME_SIM_FOCUS_H_

namespace sim {

class BrowserImpl;

class Focus {
 public:
  static Focus& Get();

  // `browser` gained the focus: whichever browser had it loses it.
  void MovedTo(BrowserImpl* browser);
  // `browser` lost the focus.
  void LeftFrom(BrowserImpl* browser);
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
